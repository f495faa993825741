/*
 * Runs the ESPA settings dialog on an EspaModel copy of the section and moves values between
 * controls and model by hand. Two tables map control ids to flag bits and to numeric fields with
 * their maximums. Init fills the checks, the four number edits and the sample line from the model.
 * Each check toggles its bit and redraws the sample at once. OK requires a number in all four
 * edits, writes them into the model and lets the model name the first out-of-range field. Only
 * then does it store the fields and close with wxID_OK, which RunEspaDialog needs before it hands
 * the copy to the document.
 */
#include "editors/EspaDlg.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/msgdlg.h>
#include <wx/valtext.h>

#include "app/KestrelDoc.h"
#include "editors/DlgHelp.h"
#include "ui/WxText.h"

namespace {

struct CheckBit {
    int id;
    unsigned bit;
};
// Pairs each check box id with the model flag bit it shows. OnInitDialog and OnCheck both walk
// this table.
constexpr CheckBit kChecks[] = {
    {CEspaKonfigDlg::IDC_ACTIVE, EspaModel::Active},
    {CEspaKonfigDlg::IDC_SUPERVISION, EspaModel::Supervision},
    {CEspaKonfigDlg::IDC_HIDE_GROUP, EspaModel::HideGroupInfo},
    {CEspaKonfigDlg::IDC_HIDE_CODE, EspaModel::HideEventCode},
    {CEspaKonfigDlg::IDC_WAIT_TEXT, EspaModel::WaitForText},
};

// A number edit's id and the upper bound quoted in its refusal message.
struct NumberField {
    int id;
    int maximum;
};
// In the order of EspaModel::FirstInvalidField.
constexpr NumberField kNumberFields[] = {
    {CEspaKonfigDlg::IDC_OWN_ADDRESS, 9},
    {CEspaKonfigDlg::IDC_REMOTE, 9},
    {CEspaKonfigDlg::IDC_MAX_WAIT, 30},
    {CEspaKonfigDlg::IDC_MIN_DELAY, 30000},
};

wxTextCtrl* NumberEdit(wxWindow* parent, int id)
{
    // Typed input is limited to digits by the validator.
    return new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(60, -1), 0,
                          wxTextValidator(wxFILTER_DIGITS));
}

// The field's value; -1 when it holds no number.
int ReadNumber(wxWindow* dlg, int id)
{
    // Blanks at both ends are stripped, so " 5 " reads as 5.
    const wxString text = static_cast<wxTextCtrl*>(dlg->FindWindow(id))->GetValue().Strip(wxString::both);
    long value = 0;
    // Empty text, text ToLong rejects, negatives and values above the int range all give -1. For
    // example, "40000000000" fails one of the last two tests.
    if (text.empty() || !text.ToLong(&value) || value < 0 || value > 0x7FFFFFFF)
        return -1;
    return static_cast<int>(value);
}

}

CEspaKonfigDlg::CEspaKonfigDlg(const CEspaKonfig& konfig, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "ESPA"), m_model(konfig)
{
    CreateControls();
    Bind(wxEVT_INIT_DIALOG, &CEspaKonfigDlg::OnInitDialog, this);
    Bind(wxEVT_CHECKBOX, &CEspaKonfigDlg::OnCheck, this);
    // OK is handled here instead of by the default handler, so the dialog closes only when OnOK
    // reaches EndDialog.
    Bind(wxEVT_BUTTON, &CEspaKonfigDlg::OnOK, this, wxID_OK);
    // Help posts the program's help command to the top window and opens nothing itself.
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { RequestProgramHelp(); }, wxID_HELP);
}

void CEspaKonfigDlg::CreateControls()
{
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(new wxCheckBox(this, IDC_ACTIVE, "Activate ESPA (FAT Vela)"), 0, wxALL, 6);
    all->Add(new wxCheckBox(this, IDC_SUPERVISION, "Switch on ESPA supervision"), 0, wxALL, 6);

    auto* transfer = new wxStaticBoxSizer(wxVERTICAL, this, "Transfer of default text information");
    wxWindow* tbox = transfer->GetStaticBox();
    transfer->Add(new wxCheckBox(tbox, IDC_HIDE_GROUP, "Hide group/detector information"), 0, wxALL, 4);
    transfer->Add(new wxCheckBox(tbox, IDC_HIDE_CODE, "Hide event code"), 0, wxALL, 4);
    transfer->Add(new wxStaticText(tbox, wxID_ANY,
                                   "Sample: event fire, group 4, detector 1, text floor 1 storeroom"),
                  0, wxALL, 4);
    m_sample = new wxTextCtrl(tbox, IDC_SAMPLE, wxEmptyString, wxDefaultPosition, wxSize(300, -1),
                              wxTE_READONLY);
    transfer->Add(m_sample, 0, wxEXPAND | wxALL, 4);
    all->Add(transfer, 0, wxEXPAND | wxALL, 6);

    auto* expert = new wxStaticBoxSizer(wxVERTICAL, this, "Expert settings");
    wxWindow* ebox = expert->GetStaticBox();
    auto* addresses = new wxFlexGridSizer(2, 4, 6);
    addresses->Add(new wxStaticText(ebox, wxID_ANY, "Own address:"), 0, wxALIGN_CENTER_VERTICAL);
    addresses->Add(NumberEdit(ebox, IDC_OWN_ADDRESS));
    addresses->Add(new wxStaticText(ebox, wxID_ANY, "ESPA remote station:"), 0, wxALIGN_CENTER_VERTICAL);
    addresses->Add(NumberEdit(ebox, IDC_REMOTE));
    expert->Add(addresses, 0, wxALL, 4);
    expert->Add(new wxCheckBox(ebox, IDC_WAIT_TEXT,
                               "Wait until the panel text is available. The maximum delay is:"),
                0, wxALL, 4);
    auto* wait = new wxBoxSizer(wxHORIZONTAL);
    wait->Add(NumberEdit(ebox, IDC_MAX_WAIT));
    wait->Add(new wxStaticText(ebox, wxID_ANY, "seconds"), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
    expert->Add(wait, 0, wxLEFT | wxBOTTOM, 24);
    expert->Add(new wxStaticText(ebox, wxID_ANY, "The minimum delay between transmitted ESPA messages is:"),
                0, wxALL, 4);
    auto* delay = new wxBoxSizer(wxHORIZONTAL);
    delay->Add(NumberEdit(ebox, IDC_MIN_DELAY));
    delay->Add(new wxStaticText(ebox, wxID_ANY, "milliseconds"), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
    expert->Add(delay, 0, wxLEFT | wxBOTTOM, 24);
    all->Add(expert, 0, wxEXPAND | wxALL, 6);

    all->Add(CreateOkCancelHelp(this), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(all);
}

void CEspaKonfigDlg::OnInitDialog(wxInitDialogEvent& event)
{
    for (const CheckBit& c : kChecks)
        static_cast<wxCheckBox*>(FindWindow(c.id))->SetValue(m_model.Flag(c.bit));
    m_sample->ChangeValue(FromCp1252(m_model.SampleLine()));
    // Listed in kNumberFields order, so values[i] lands in the edit with kNumberFields[i].id.
    const int values[] = {m_model.ownAddress, m_model.remoteStation, m_model.maxWaitSeconds, m_model.minDelay};
    for (size_t i = 0; i < 4; ++i)
        static_cast<wxTextCtrl*>(FindWindow(kNumberFields[i].id))->ChangeValue(wxString::Format("%d", values[i]));
    // Skip lets the dialog's default init handling run as well.
    event.Skip();
}

void CEspaKonfigDlg::OnCheck(wxCommandEvent& event)
{
    // Only the entry whose id matches the sender changes its bit; the sample is redrawn either
    // way.
    for (const CheckBit& c : kChecks)
        if (c.id == event.GetId())
            m_model.SetFlag(c.bit, event.IsChecked());
    m_sample->ChangeValue(FromCp1252(m_model.SampleLine()));
}

void CEspaKonfigDlg::OnOK(wxCommandEvent&)
{
    // If either step fails, the dialog stays open and this handler shows no message of its own.
    if (!Validate() || !TransferDataFromWindow())
        return;
    // Refuses the field with the framework's message; the dialog stays open
    // on that field.
    auto refuse = [this](int id, const wxString& message) {
        wxMessageBox(message, GetTitle(), wxOK | wxICON_EXCLAMATION, this);
        // If the id finds no window, only the message is shown.
        if (auto* edit = static_cast<wxTextCtrl*>(FindWindow(id))) {
            edit->SetFocus();
            edit->SelectAll();
        }
    };
    // An empty field holds no number: that is refused before any range.
    for (const NumberField& field : kNumberFields) {
        // The first field without a number ends the check, so the fields after it are not looked
        // at.
        if (ReadNumber(this, field.id) < 0) {
            refuse(field.id, "Enter an integer.");
            return;
        }
    }
    // The four values reach the model only once all of them have parsed.
    m_model.ownAddress = ReadNumber(this, IDC_OWN_ADDRESS);
    m_model.remoteStation = ReadNumber(this, IDC_REMOTE);
    m_model.maxWaitSeconds = ReadNumber(this, IDC_MAX_WAIT);
    m_model.minDelay = ReadNumber(this, IDC_MIN_DELAY);
    // bad indexes kNumberFields. If the model reports 2 for a max wait of 45, the message reads
    // "between 0 and 30" and focus goes to the max wait edit.
    const int bad = m_model.FirstInvalidField();
    if (bad >= 0) {
        const NumberField& field = kNumberFields[bad];
        refuse(field.id, wxString::Format("Enter an integer between 0 and %d.", field.maximum));
        return;
    }
    // Fields are stored only after the range check passes. After a refusal the model members still
    // hold the entered numbers, but they are not stored.
    m_model.StoreFields();
    EndDialog(wxID_OK);
}

int RunEspaDialog(CKestrelDoc& doc, wxWindow* parent)
{
    // The dialog edits the document's copy; the document changes only on OK, through
    // ApplyEspaResult.
    CEspaKonfigDlg dlg(doc.EspaCopyForDialog(), parent);
    const int result = dlg.ShowModal();
    if (result == wxID_OK)
        doc.ApplyEspaResult(dlg.GetKonfig());
    return result;
}
