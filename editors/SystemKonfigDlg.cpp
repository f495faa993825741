#include "editors/SystemKonfigDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "document/KestrelDoc.h"
#include "editors/model/ExtSystemFields.h"
#include "ui/WxText.h"

namespace {

void FillChoice(wxChoice* choice, const std::vector<SystemSettingsModel::Item>& items, int selection)
{
    choice->Clear();
    for (const auto& item : items)
        choice->Append(FromCp1252(item.text));
    if (selection >= 0 && selection < static_cast<int>(choice->GetCount()))
        choice->SetSelection(selection);
}

// One field of the extended dialog: a part of the 64-byte block shown with
// the field's printf form and read back with its scanf form. Nothing is
// refused: a field that holds no number stores 0.
class ExtFieldValidator : public wxValidator {
public:
    ExtFieldValidator(uint8_t* block, const ExtSystemField* field) : m_block(block), m_field(field) {}
    ExtFieldValidator(const ExtFieldValidator& other) = default;
    wxObject* Clone() const override { return new ExtFieldValidator(*this); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override
    {
        if (auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow()))
            edit->ChangeValue(FromCp1252(ExtFieldText(m_block, *m_field)));
        return true;
    }
    bool TransferFromWindow() override
    {
        if (auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow()))
            StoreExtField(m_block, *m_field, ToCp1252(edit->GetValue()));
        return true;
    }

private:
    uint8_t* m_block;
    const ExtSystemField* m_field;
};

}

// ---------------------------------------------------------------------------

CExtSysDialog::CExtSysDialog(uint8_t* block, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "Extended system settings")
{
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(new wxStaticText(this, wxID_ANY, "Settings are partially specific to the FAP!"), 0, wxALL, 8);
    auto* grid = new wxFlexGridSizer(0, 8, 3, 6);
    for (const ExtSystemField& field : ExtSystemFields()) {
        grid->Add(new wxStaticText(this, wxID_ANY, field.label), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(this, field.controlId, wxEmptyString, wxDefaultPosition, wxSize(64, -1), 0,
                                    ExtFieldValidator(block, &field));
        if (field.maxChars > 0)
            edit->SetMaxLength(static_cast<unsigned long>(field.maxChars));
        grid->Add(edit);
    }
    all->Add(grid, 0, wxLEFT | wxRIGHT, 8);
    all->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    FitToSizer(all);
}

// ---------------------------------------------------------------------------

CSystemKonfigDlg::CSystemKonfigDlg(CKestrelDoc& doc, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "System settings"), m_doc(doc)
{
    CreateControls();
    Bind(wxEVT_SPINCTRL, &CSystemKonfigDlg::OnSpin, this);
    Bind(wxEVT_CHECKBOX, &CSystemKonfigDlg::OnCheck, this);
    Bind(wxEVT_CHOICE, &CSystemKonfigDlg::OnChoice, this);
    Bind(wxEVT_CHAR_HOOK, &CSystemKonfigDlg::OnCharHook, this);
}

void CSystemKonfigDlg::CreateControls()
{
    auto* panel = new wxStaticBoxSizer(wxVERTICAL, this, "Panel interface");
    auto* panelGrid = new wxFlexGridSizer(2, 4, 6);
    wxWindow* pbox = panel->GetStaticBox();
    m_baud = new wxChoice(pbox, IDC_BAUD);
    m_parity = new wxChoice(pbox, IDC_PARITY);
    m_dataBits = new wxChoice(pbox, IDC_DATABITS);
    m_stopBits = new wxChoice(pbox, IDC_STOPBITS);
    const std::pair<const char*, wxChoice*> lists[] = {
        {"Baud rate", m_baud}, {"Parity", m_parity}, {"Data bits", m_dataBits}, {"Stop bits", m_stopBits}};
    for (const auto& [label, choice] : lists) {
        panelGrid->Add(new wxStaticText(pbox, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        panelGrid->Add(choice, 0, wxEXPAND);
    }
    panel->Add(panelGrid, 0, wxALL, 4);

    auto* fat = new wxStaticBoxSizer(wxVERTICAL, this, "FAT settings");
    wxWindow* fbox = fat->GetStaticBox();
    auto* fatGrid = new wxFlexGridSizer(2, 4, 6);
    m_testDuration = new wxSpinCtrl(fbox, IDC_TEST_DURATION, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxSP_ARROW_KEYS, 0, 99, 0);
    m_fapAddress = new wxSpinCtrl(fbox, IDC_FAP_ADDRESS, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxSP_ARROW_KEYS, 0, 255, 0);
    m_networkAddress = new wxSpinCtrl(fbox, IDC_NETWORK_ADDRESS, wxEmptyString, wxDefaultPosition,
                                      wxDefaultSize, wxSP_ARROW_KEYS, 0, 255, 0);
    const std::pair<const char*, wxSpinCtrl*> spins[] = {
        {"Test duration", m_testDuration}, {"FAP addr.", m_fapAddress}, {"Network adr.", m_networkAddress}};
    for (const auto& [label, spin] : spins) {
        fatGrid->Add(new wxStaticText(fbox, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        fatGrid->Add(spin);
    }
    fat->Add(fatGrid, 0, wxALL, 4);
    // The choices that only OK folds into the record.
    auto choiceCheck = [](wxWindow* parent, int id, const wxString& label, bool* value) {
        return new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(value));
    };
    m_dual485 = new wxCheckBox(fbox, IDC_DUAL485, "redundant version with Dual485 module");
    fat->Add(m_dual485, 0, wxALL, 4);
    m_gsm = new wxCheckBox(fbox, IDC_GSM, "VUD uvuvue (GSM module available)");
    fat->Add(m_gsm, 0, wxALL, 4);
    fat->Add(choiceCheck(fbox, IDC_LONG_IDENTS, "Use Long Idents", &m_model.longIdents), 0, wxALL, 4);

    auto* selective = new wxStaticBoxSizer(wxVERTICAL, this, "Selective mode");
    wxWindow* sbox = selective->GetStaticBox();
    selective->Add(choiceCheck(sbox, IDC_SELECTIVE, "Active\n(configured events only)", &m_model.selective), 0,
                   wxALL, 4);
    selective->Add(choiceCheck(sbox, IDC_PANEL_EVENTS, "Still show system events from the panel",
                               &m_model.panelEvents),
                   0, wxALL, 4);
    selective->Add(choiceCheck(sbox, IDC_FAT_EVENTS, "Still show internal system events from the FAT",
                               &m_model.fatEvents),
                   0, wxALL, 4);

    auto* display = new wxStaticBoxSizer(wxVERTICAL, this, "FAT display");
    wxWindow* dbox = display->GetStaticBox();
    m_rows2 = new wxRadioButton(dbox, IDC_ROWS2, "2 rows per event (standard)", wxDefaultPosition, wxDefaultSize,
                                wxRB_GROUP);
    display->Add(m_rows2, 0, wxALL, 4);
    m_rows3 = new wxRadioButton(dbox, IDC_ROWS3, "3 rows per event");
    display->Add(m_rows3, 0, wxALL, 4);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(panel, 0, wxEXPAND | wxALL, 4);
    left->Add(display, 0, wxEXPAND | wxALL, 4);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(fat, 0, wxEXPAND | wxALL, 4);
    right->Add(selective, 0, wxEXPAND | wxALL, 4);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 0, wxEXPAND);
    columns->Add(right, 0, wxEXPAND);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(columns, 0, wxALL, 4);
    FitWithOkCancelHelp(all);
}

bool CSystemKonfigDlg::TransferDataToWindow()
{
    m_model.Load(m_doc.Data());
    (m_model.displayRows == 1 ? m_rows3 : m_rows2)->SetValue(true);
    const bool shown = KestrelDialog::TransferDataToWindow();
    Refill();
    return shown;
}

void CSystemKonfigDlg::Refill()
{
    m_testDuration->SetValue(std::min(m_model.TestDuration(), 99));
    m_fapAddress->SetValue(std::min(m_model.FapAddress(), 255));
    m_networkAddress->SetValue(m_model.NetworkAddress());
    m_dual485->SetValue(m_model.Dual485());
    m_gsm->SetValue(m_model.GsmModule());
    FillChoice(m_baud, SystemSettingsModel::BaudItems(), m_model.BaudIndex());
    FillChoice(m_parity, SystemSettingsModel::ParityItems(), m_model.ParityIndex());
    FillChoice(m_dataBits, SystemSettingsModel::DataBitItems(), m_model.DataBitsIndex());
    FillChoice(m_stopBits, SystemSettingsModel::StopBitItems(), m_model.StopBitsIndex());
}

void CSystemKonfigDlg::OnSpin(wxSpinEvent& event)
{
    switch (event.GetId()) {
    case IDC_TEST_DURATION: m_model.SetTestDuration(event.GetPosition()); break;
    case IDC_FAP_ADDRESS: m_model.SetFapAddress(event.GetPosition()); break;
    case IDC_NETWORK_ADDRESS: m_model.SetNetworkAddress(event.GetPosition()); break;
    default: break;
    }
}

void CSystemKonfigDlg::OnCheck(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case IDC_DUAL485: m_model.SetDual485(event.IsChecked()); break;
    case IDC_SELECTIVE: m_model.SetSelectiveMode(event.IsChecked()); break;
    case IDC_GSM: m_model.SetGsmModule(event.IsChecked()); break;
    default: break;
    }
}

void CSystemKonfigDlg::OnChoice(wxCommandEvent& event)
{
    const int index = event.GetSelection();
    switch (event.GetId()) {
    case IDC_BAUD: m_model.SelectBaud(index); break;
    case IDC_PARITY: m_model.SelectParity(index); break;
    case IDC_DATABITS: m_model.SelectDataBits(index); break;
    case IDC_STOPBITS: m_model.SelectStopBits(index); break;
    default: break;
    }
}

bool CSystemKonfigDlg::HandleSysChar(int keyCode, int modifiers)
{
    if (modifiers != wxMOD_ALT || (keyCode != 'E' && keyCode != 'e'))
        return false;
    CExtSysDialog ext(reinterpret_cast<uint8_t*>(&m_model.Record()), this);
    if (ext.ShowModal() == wxID_OK) {
        m_model.ExtendedDialogAccepted(m_doc.Data().GetSio());
        Refill();
    }
    return true;
}

void CSystemKonfigDlg::OnCharHook(wxKeyEvent& event)
{
    if (!HandleSysChar(event.GetKeyCode(), event.GetModifiers()))
        event.Skip();
}

bool CSystemKonfigDlg::TransferDataFromWindow()
{
    if (!KestrelDialog::TransferDataFromWindow())
        return false;
    // The spins may hold typed values not yet reported; a stored value the
    // spin cannot show stays unless the operator changed the spin.
    if (m_testDuration->GetValue() != std::min(m_model.TestDuration(), 99))
        m_model.SetTestDuration(m_testDuration->GetValue());
    if (m_fapAddress->GetValue() != std::min(m_model.FapAddress(), 255))
        m_model.SetFapAddress(m_fapAddress->GetValue());
    if (m_networkAddress->GetValue() != m_model.NetworkAddress())
        m_model.SetNetworkAddress(m_networkAddress->GetValue());
    m_model.displayRows = m_rows3->GetValue() ? 1 : 0;
    if (m_model.Commit(m_doc.Data()))
        m_doc.SetModifiedFlag(true);
    return true;
}

int RunSystemSettingsDialog(CKestrelDoc& doc, wxWindow* parent)
{
    CSystemKonfigDlg dlg(doc, parent);
    return dlg.ShowModal();
}
