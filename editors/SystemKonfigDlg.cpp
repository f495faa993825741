/*
 * Runs two dialogs over one settings-record copy held by SystemSettingsModel. The main dialog
 * binds every control to the model through validators built from getter and setter lambdas or from
 * pointers to model fields. Spin, check and choice events copy each changed control into the model
 * at once, so the copy is current whenever Alt+E opens the extended dialog. The extended dialog
 * edits the record's raw bytes through one ExtFieldValidator per field. After the extended
 * dialog's OK, the model folds the change in and the listed controls are refilled. The main
 * dialog's OK takes every control and commits the model to the document.
 */
#include "editors/SystemKonfigDlg.h"

#include <algorithm>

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
#include "ui/ChoiceValidator.h"
#include "ui/RadioValueValidator.h"
#include "ui/WxText.h"

namespace {

// A list of the panel interface, showing the index of its item.
wxChoice* NewList(wxWindow* parent, int id, const std::vector<SystemSettingsModel::Item>& items,
                  const ChoiceValidator& validator)
{
    // The validator is passed to the wxChoice constructor. Items are appended in model order, so a
    // choice index equals the item index the validator exchanges with the model.
    auto* choice = new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, validator);
    for (const auto& item : items)
        choice->Append(FromCp1252(item.text));
    return choice;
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
        // Only a wxTextCtrl is handled; on any other window the transfer does nothing and still
        // reports success.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow()))
            edit->ChangeValue(FromCp1252(ExtFieldText(m_block, *m_field)));
        return true;
    }
    bool TransferFromWindow() override
    {
        // The text is converted to Windows-1252 before StoreExtField parses it back into the
        // block.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow()))
            StoreExtField(m_block, *m_field, ToCp1252(edit->GetValue()));
        return true;
    }

private:
    // Points into the caller's block, which must outlive the dialog; here the block is the model's
    // record.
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
    // There are eight columns with one label and one edit per field, so four fields share each
    // row.
    auto* grid = new wxFlexGridSizer(0, 8, 3, 6);
    for (const ExtSystemField& field : ExtSystemFields()) {
        grid->Add(new wxStaticText(this, wxID_ANY, field.label), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(this, field.controlId, wxEmptyString, wxDefaultPosition, wxSize(64, -1),
                                    0, ExtFieldValidator(block, &field));
        // A maxChars of 0 or less sets no length limit on the edit.
        if (field.maxChars > 0)
            edit->SetMaxLength(static_cast<unsigned long>(field.maxChars));
        grid->Add(edit);
    }
    all->Add(grid, 0, wxLEFT | wxRIGHT, 8);
    FitWithButtons(all, wxOK | wxCANCEL);
}

// ---------------------------------------------------------------------------

CSystemKonfigDlg::CSystemKonfigDlg(CKestrelDoc& doc, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "System settings"), m_doc(doc)
{
    CreateControls();
    // Spin, check and choice events are command events, so they propagate from any child up to
    // this handler. The char hook sees keys before the focused control, so Alt+E works whichever
    // control has focus.
    Bind(wxEVT_SPINCTRL, &CSystemKonfigDlg::OnControlChanged, this);
    Bind(wxEVT_CHECKBOX, &CSystemKonfigDlg::OnControlChanged, this);
    Bind(wxEVT_CHOICE, &CSystemKonfigDlg::OnControlChanged, this);
    Bind(wxEVT_CHAR_HOOK, &CSystemKonfigDlg::OnCharHook, this);
}

void CSystemKonfigDlg::CreateControls()
{
    auto* panel = new wxStaticBoxSizer(wxVERTICAL, this, "Panel interface");
    // Two columns: a label, then its list.
    auto* panelGrid = new wxFlexGridSizer(2, 4, 6);
    wxWindow* pbox = panel->GetStaticBox();
    // The controls take only what the operator changed: a stored value a
    // control cannot show stays while the control is left alone.
    auto* baud = NewList(pbox, IdBaud, SystemSettingsModel::BaudItems(),
                         ChoiceValidator([this] { return m_model.BaudIndex(); },
                                         [this](int index) { m_model.SelectBaud(index); }));
    auto* parity = NewList(pbox, IdParity, SystemSettingsModel::ParityItems(),
                           ChoiceValidator([this] { return m_model.ParityIndex(); },
                                           [this](int index) { m_model.SelectParity(index); }));
    auto* dataBits = NewList(pbox, IdDataBits, SystemSettingsModel::DataBitItems(),
                             ChoiceValidator([this] { return m_model.DataBitsIndex(); },
                                             [this](int index) { m_model.SelectDataBits(index); }));
    auto* stopBits = NewList(pbox, IdStopBits, SystemSettingsModel::StopBitItems(),
                             ChoiceValidator([this] { return m_model.StopBitsIndex(); },
                                             [this](int index) { m_model.SelectStopBits(index); }));
    const std::pair<const char*, wxChoice*> lists[] = {
        {"Baud rate", baud}, {"Parity", parity}, {"Data bits", dataBits}, {"Stop bits", stopBits}};
    for (const auto& [label, choice] : lists) {
        panelGrid->Add(new wxStaticText(pbox, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        panelGrid->Add(choice, 0, wxEXPAND);
    }
    panel->Add(panelGrid, 0, wxALL, 4);

    auto* fat = new wxStaticBoxSizer(wxVERTICAL, this, "FAT settings");
    wxWindow* fbox = fat->GetStaticBox();
    auto* fatGrid = new wxFlexGridSizer(2, 4, 6);
    // Each spin runs from 0 to the given maximum and starts at 0 until its validator fills it.
    auto newSpin = [fbox](int id, int maximum, const SpinValidator& validator) {
        auto* spin = new wxSpinCtrl(fbox, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxSP_ARROW_KEYS, 0, maximum, 0);
        spin->SetValidator(validator);
        return spin;
    };
    // A spin shows a stored value beyond its maximum as the maximum.
    auto* testDuration = newSpin(IdTestDuration, 99,
                                 SpinValidator([this] { return std::min(m_model.TestDuration(), 99); },
                                               [this](int value) { m_model.SetTestDuration(value); }));
    auto* fapAddress = newSpin(wxID_ANY, 255,
                               SpinValidator([this] { return std::min(m_model.FapAddress(), 255); },
                                             [this](int value) { m_model.SetFapAddress(value); }));
    auto* networkAddress = newSpin(wxID_ANY, 255,
                                   SpinValidator([this] { return m_model.NetworkAddress(); },
                                                 [this](int value) { m_model.SetNetworkAddress(value); }));
    const std::pair<const char*, wxSpinCtrl*> spins[] = {
        {"Test duration", testDuration}, {"FAP addr.", fapAddress}, {"Network adr.", networkAddress}};
    for (const auto& [label, spin] : spins) {
        fatGrid->Add(new wxStaticText(fbox, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        fatGrid->Add(spin);
    }
    fat->Add(fatGrid, 0, wxALL, 4);
    auto check = [](wxWindow* parent, int id, const wxString& label, const wxValidator& validator) {
        return new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, validator);
    };
    // Dual485 and the GSM check read the record copy through their setters, so both are refilled
    // after the extended dialog. The long-idents check below is not.
    auto* dual485 = check(
        fbox, wxID_ANY, "redundant version with Dual485 module",
        CheckValidator([this] { return m_model.Dual485(); }, [this](bool on) { m_model.SetDual485(on); }));
    fat->Add(dual485, 0, wxALL, 4);
    auto* gsm = check(fbox, IdGsm, "VUD uvuvue (GSM module available)",
                      CheckValidator([this] { return m_model.GsmModule(); },
                                     [this](bool on) { m_model.SetGsmModule(on); }));
    fat->Add(gsm, 0, wxALL, 4);
    // The choices that only OK folds into the record.
    fat->Add(check(fbox, wxID_ANY, "Use Long Idents", wxGenericValidator(&m_model.longIdents)), 0, wxALL, 4);

    auto* selective = new wxStaticBoxSizer(wxVERTICAL, this, "Selective mode");
    wxWindow* sbox = selective->GetStaticBox();
    // Selective mode goes through SetSelectiveMode. The two event checks below hold plain model
    // fields through wxGenericValidator, and OnControlChanged still transfers them on each click.
    selective->Add(check(sbox, IdSelective, "Active\n(configured events only)",
                         CheckValidator([this] { return m_model.selective; },
                                        [this](bool on) { m_model.SetSelectiveMode(on); })),
                   0, wxALL, 4);
    selective->Add(check(sbox, IdPanelEvents, "Still show system events from the panel",
                         wxGenericValidator(&m_model.panelEvents)),
                   0, wxALL, 4);
    selective->Add(check(sbox, IdFatEvents, "Still show internal system events from the FAT",
                         wxGenericValidator(&m_model.fatEvents)),
                   0, wxALL, 4);

    auto* display = new wxStaticBoxSizer(wxVERTICAL, this, "FAT display");
    wxWindow* dbox = display->GetStaticBox();
    // The two radios form one group, and displayRows is 0 for two rows and 1 for three. Radio
    // buttons send wxEVT_RADIOBUTTON, which is not bound, so displayRows is taken only when the
    // dialog transfers on OK.
    display->Add(new wxRadioButton(dbox, IdTwoRows, "2 rows per event (standard)", wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP, RadioValueValidator(&m_model.displayRows, 0)),
                 0, wxALL, 4);
    display->Add(new wxRadioButton(dbox, IdThreeRows, "3 rows per event", wxDefaultPosition, wxDefaultSize, 0,
                                   RadioValueValidator(&m_model.displayRows, 1)),
                 0, wxALL, 4);
    // These nine controls are the ones HandleSysChar refreshes after the extended dialog's OK.
    m_refilled = {baud, parity, dataBits, stopBits, testDuration, fapAddress, networkAddress, dual485, gsm};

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
    // The dialog gets OK, Cancel and Help buttons.
    FitWithButtons(all, wxOK | wxCANCEL | wxHELP);
}

bool CSystemKonfigDlg::TransferDataToWindow()
{
    // The model is reloaded from the document before the base runs the validators that read it.
    m_model.Load(m_doc.Data());
    return KestrelDialog::TransferDataToWindow();
}

void CSystemKonfigDlg::OnControlChanged(wxCommandEvent& event)
{
    // The event object is the control that changed, and its validator copies the new value into
    // the model at once. A control without a validator is skipped.
    if (auto* control = dynamic_cast<wxWindow*>(event.GetEventObject()))
        if (wxValidator* validator = control->GetValidator())
            validator->TransferFromWindow();
}

bool CSystemKonfigDlg::HandleSysChar(int keyCode, int modifiers)
{
    // The modifiers must equal wxMOD_ALT exactly, so Alt+Shift or Ctrl+Alt with E are passed on.
    // Both the 'E' and the 'e' key codes are accepted.
    if (modifiers != wxMOD_ALT || (keyCode != 'E' && keyCode != 'e'))
        return false;
    // The extended dialog edits the model's record in place through a byte pointer, so its changes
    // are already in the copy when ExtendedDialogAccepted runs.
    CExtSysDialog ext(reinterpret_cast<uint8_t*>(&m_model.Record()), this);
    if (ext.ShowModal() == wxID_OK) {
        m_model.ExtendedDialogAccepted(m_doc.Data().GetSio());
        // The spins, the two option checks and the lists show the copy
        // again; the display and selective-mode choices keep what they show.
        for (wxWindow* control : m_refilled)
            control->GetValidator()->TransferToWindow();
    }
    // Returns true even when the extended dialog is cancelled, so the key is consumed either way.
    return true;
}

void CSystemKonfigDlg::OnCharHook(wxKeyEvent& event)
{
    // Keys that are not handled are skipped on, so navigation and accelerators still work.
    if (!HandleSysChar(event.GetKeyCode(), event.GetModifiers()))
        event.Skip();
}

bool CSystemKonfigDlg::TransferDataFromWindow()
{
    // The spins may hold typed values not yet reported.
    if (!KestrelDialog::TransferDataFromWindow())
        return false;
    // Commit reports whether the document changed. The modified flag is set only then, so an OK
    // with no change leaves the flag untouched.
    if (m_model.Commit(m_doc.Data()))
        m_doc.SetModifiedFlag(true);
    return true;
}

int RunSystemSettingsDialog(CKestrelDoc& doc, wxWindow* parent)
{
    CSystemKonfigDlg dlg(doc, parent);
    return dlg.ShowModal();
}
