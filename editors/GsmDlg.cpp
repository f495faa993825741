/*
 * Builds the GSM dialog as a grid of GsmModel::RowCount rows, each with CodesPerRow event-code
 * lists and a number edit, plus the PIN and SMS centre edits, and finds the controls again later
 * by their ids. OnInitDialog loads a GsmModel from the document and fills the controls directly.
 * OnOK reads every control back into the model, runs Check, and either reports the problem and
 * focuses its field or commits the model to the document and ends the dialog. OnNumberText cleans
 * the number fields while they are typed, keeping the caret in place.
 */
#include "editors/GsmDlg.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "app/KestrelDoc.h"
#include "editors/DlgHelp.h"
#include "res/ResString.h"
#include "ui/WxText.h"

namespace {

// Number-edit ids by row. With CodeListId's stride of 3, the code lists of rows 0 to 15 take ids
// 1083 to 1130, so none of these ids collide with them.
constexpr int kNumberIds[GsmModel::RowCount] = {1141, 6004, 1142, 6006, 6007, 6009, 6008, 6010,
                                                1143, 6005, 1144, 6011, 6012, 6013, 6014, 6015};

}

// The row must lie in 0 to RowCount - 1; it indexes the table directly.
int CGsmKonfigDlg::NumberId(int row) { return kNumberIds[row]; }

CGsmKonfigDlg::CGsmKonfigDlg(CKestrelDoc& doc, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "GSM configuration"), m_doc(doc)
{
    CreateControls();
    // OK is handled here instead of by the default handler, so the dialog closes on OK only
    // through EndDialog in OnOK.
    Bind(wxEVT_INIT_DIALOG, &CGsmKonfigDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CGsmKonfigDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { RequestProgramHelp(); }, wxID_HELP);
}

// Assumes the control with this id is a wxChoice; FindWindow gives nullptr when no child has the
// id.
wxChoice* CGsmKonfigDlg::CodeList(int row, int column) const
{
    return static_cast<wxChoice*>(FindWindow(CodeListId(row, column)));
}

wxTextCtrl* CGsmKonfigDlg::NumberEdit(int row) const
{
    return static_cast<wxTextCtrl*>(FindWindow(NumberId(row)));
}

void CGsmKonfigDlg::CreateControls()
{
    // The names follow the order of EventItems(), so choice index i stands for EventItems()[i];
    // OnOK relies on this to map a selection back to a code.
    wxArrayString names;
    for (const auto& item : GsmModel::EventItems())
        names.Add(FromCp1252(item.text));

    auto* numbers = new wxStaticBoxSizer(wxVERTICAL, this, "Telefon number assignment");
    wxWindow* nbox = numbers->GetStaticBox();
    // CodesPerRow + 1 columns. In the heading row the two spacers fill the middle code columns
    // when there are three, which puts the number heading above the number edits.
    auto* grid = new wxFlexGridSizer(GsmModel::CodesPerRow + 1, 3, 4);
    grid->Add(new wxStaticText(nbox, wxID_ANY, "Event codes"));
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(nbox, wxID_ANY, "Telefon number:"));
    for (int row = 0; row < GsmModel::RowCount; ++row) {
        for (int c = 0; c < GsmModel::CodesPerRow; ++c)
            grid->Add(new wxChoice(nbox, CodeListId(row, c), wxDefaultPosition, wxDefaultSize, names));
        auto* edit = new wxTextCtrl(nbox, NumberId(row), wxEmptyString, wxDefaultPosition, wxSize(180, -1));
        edit->SetMaxLength(GsmModel::MaxNumberLength);
        // Every number edit shares OnNumberText, which finds the edit from the event object.
        edit->Bind(wxEVT_TEXT, &CGsmKonfigDlg::OnNumberText, this);
        grid->Add(edit);
    }
    numbers->Add(grid, 0, wxALL, 4);

    auto* sim = new wxStaticBoxSizer(wxHORIZONTAL, this, "SIM settings");
    wxWindow* sbox = sim->GetStaticBox();
    sim->Add(new wxStaticText(sbox, wxID_ANY, "PIN number"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    // The digits-only validator refuses any other character in the PIN.
    auto* pin = new wxTextCtrl(sbox, IDC_PIN, wxEmptyString, wxDefaultPosition, wxSize(90, -1), 0,
                               wxTextValidator(wxFILTER_DIGITS));
    pin->SetMaxLength(GsmModel::MaxPinLength);
    sim->Add(pin, 0, wxALL, 4);
    sim->Add(new wxStaticText(sbox, wxID_ANY, "SMS Service center"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    auto* centre = new wxTextCtrl(sbox, IDC_SMS_CENTRE, wxEmptyString, wxDefaultPosition, wxSize(180, -1));
    centre->SetMaxLength(GsmModel::MaxNumberLength);
    // The service-centre number is cleaned as typed like the row numbers.
    centre->Bind(wxEVT_TEXT, &CGsmKonfigDlg::OnNumberText, this);
    sim->Add(centre, 0, wxALL, 4);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(numbers, 0, wxEXPAND | wxALL, 6);
    all->Add(sim, 0, wxEXPAND | wxALL, 6);
    all->Add(CreateOkCancelHelp(this), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(all);
}

void CGsmKonfigDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // Skip lets the default init handling still run after the fields are filled here.
    event.Skip();
    m_model.Load(m_doc.Data());
    static_cast<wxTextCtrl*>(FindWindow(IDC_PIN))->ChangeValue(FromCp1252(m_model.pin));
    static_cast<wxTextCtrl*>(FindWindow(IDC_SMS_CENTRE))->ChangeValue(FromCp1252(m_model.smsCentre));
    for (int row = 0; row < GsmModel::RowCount; ++row) {
        const GsmModel::Row& r = m_model.rows[static_cast<size_t>(row)];
        for (int c = 0; c < GsmModel::CodesPerRow; ++c)
            CodeList(row, c)->SetSelection(GsmModel::ItemIndexOfCode(r.codes[static_cast<size_t>(c)]));
        NumberEdit(row)->ChangeValue(FromCp1252(r.number));
    }
}

void CGsmKonfigDlg::OnOK(wxCommandEvent&)
{
    // Validate runs the PIN's digit filter; on failure the dialog stays open.
    if (!Validate() || !TransferDataFromWindow())
        return;
    const auto& items = GsmModel::EventItems();
    for (int row = 0; row < GsmModel::RowCount; ++row) {
        GsmModel::Row& r = m_model.rows[static_cast<size_t>(row)];
        for (int c = 0; c < GsmModel::CodesPerRow; ++c) {
            const int sel = CodeList(row, c)->GetSelection();
            // With no selection (or one outside the item list) the code is stored as -1.
            r.codes[static_cast<size_t>(c)] =
                sel >= 0 && sel < static_cast<int>(items.size()) ? items[static_cast<size_t>(sel)].code : -1;
        }
        r.number = ToCp1252(NumberEdit(row)->GetValue());
    }
    m_model.pin = ToCp1252(static_cast<wxTextCtrl*>(FindWindow(IDC_PIN))->GetValue());
    m_model.smsCentre = ToCp1252(static_cast<wxTextCtrl*>(FindWindow(IDC_SMS_CENTRE))->GetValue());
    // Only what the project file reads back as shown is taken.
    const GsmModel::Problem problem = m_model.Check();
    // Field::None means Check found no problem.
    if (problem.field != GsmModel::Field::None) {
        wxWindow* field = problem.field == GsmModel::Field::Number ? NumberEdit(problem.row)
                          : problem.field == GsmModel::Field::Pin  ? FindWindow(IDC_PIN)
                                                                   : FindWindow(IDC_SMS_CENTRE);
        const std::string message = problem.field == GsmModel::Field::Number
                                        ? FormatNewString(LoadResString(problem.messageId).c_str(), problem.row + 1)
                                        : LoadResString(problem.messageId);
        wxMessageBox(FromCp1252(message), GetTitle(), wxOK | wxICON_EXCLAMATION, this);
        // The dialog stays open on the offending field; the model holds the typed values, but the
        // document is not touched.
        field->SetFocus();
        return;
    }
    // The document is marked modified only when Commit reports a change.
    if (m_model.Commit(m_doc.Data()))
        m_doc.SetModifiedFlag(true);
    EndDialog(wxID_OK);
}

void CGsmKonfigDlg::OnNumberText(wxCommandEvent& event)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (edit == nullptr)
        return;
    const std::string typed = ToCp1252(edit->GetValue());
    const std::string number = GsmModel::CleanNumber(typed);
    // Equal text means nothing was dropped, so the value and caret are left as they are.
    if (number == typed)
        return;
    // The caret stays behind the same character.
    const size_t at = std::min(typed.size(), static_cast<size_t>(std::max(edit->GetInsertionPoint(), 0L)));
    edit->ChangeValue(FromCp1252(number));
    edit->SetInsertionPoint(static_cast<long>(GsmModel::CleanNumber(typed.substr(0, at)).size()));
}

int RunGsmDialog(CKestrelDoc& doc, wxWindow* parent)
{
    // Returns the ShowModal result, wxID_OK when the settings were taken.
    CGsmKonfigDlg dlg(doc, parent);
    return dlg.ShowModal();
}
