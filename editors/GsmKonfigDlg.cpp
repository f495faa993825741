/*
 * Builds the GSM dialog as a grid of GsmModel::RowCount rows of CodesPerRow event-code lists and a
 * number edit, plus the PIN and SMS centre edits, with each control bound by a validator to one
 * member of m_model. EventCodeValidator maps a list's selection to and from an event code, and
 * FieldValidator checks a text against GsmModel::CheckField, so a field the project file cannot
 * read back is refused at OK with its message. TransferDataToWindow loads the model before the
 * validators show it, and TransferDataFromWindow commits the model after they have all filled it.
 */
#include "editors/GsmKonfigDlg.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/KestrelDoc.h"
#include "res/ResString.h"
#include "ui/Cp1252TextValidator.h"
#include "ui/WxText.h"

namespace {

// Number-edit ids by row, chosen so they do not collide with the code-list ids 1083 to 1130 given
// by CodeListId.
constexpr int kNumberIds[GsmModel::RowCount] = {1141, 6004, 1142, 6006, 6007, 6009, 6008, 6010,
                                                1143, 6005, 1144, 6011, 6012, 6013, 6014, 6015};

// An event-code list: the code of the selected item; -1 with no selection.
class EventCodeValidator : public wxValidator {
public:
    // Keeps the address of one code slot in the dialog's model rows.
    explicit EventCodeValidator(int* code) : m_code(code) {}
    EventCodeValidator(const EventCodeValidator& other) = default;
    wxObject* Clone() const override { return new EventCodeValidator(*this); }
    bool Validate(wxWindow*) override { return true; }
    // The code is shown as the list item ItemIndexOfCode gives for it.
    bool TransferToWindow() override
    {
        if (auto* list = dynamic_cast<wxChoice*>(GetWindow()))
            list->SetSelection(GsmModel::ItemIndexOfCode(*m_code));
        return true;
    }
    // Fails the transfer when the window is not a wxChoice; a selection outside the item list
    // stores -1.
    bool TransferFromWindow() override
    {
        auto* list = dynamic_cast<wxChoice*>(GetWindow());
        if (list == nullptr)
            return false;
        const auto& items = GsmModel::EventItems();
        const int sel = list->GetSelection();
        *m_code = sel >= 0 && sel < static_cast<int>(items.size()) ? items[static_cast<size_t>(sel)].code
                                                                   : -1;
        return true;
    }

private:
    int* m_code;
};

// A field of the dialog as the project file must read it back: refused at
// OK with the message that says what it can hold.
Cp1252TextValidator FieldValidator(std::string* value, GsmModel::Field field, int row,
                                   long style = wxFILTER_NONE)
{
    // An empty message accepts the text; any other message refuses it. Only Number messages take
    // the 1-based row, so PIN and centre pass row -1.
    return Cp1252TextValidator(value, style).Checking([field, row](const std::string& text) {
        const std::optional<StrId> messageId = GsmModel::CheckField(field, text);
        if (!messageId)
            return wxString();
        return FromCp1252(field == GsmModel::Field::Number
                              ? FormatNewString(LoadResString(*messageId).c_str(), row + 1)
                              : LoadResString(*messageId));
    });
}

// A telephone number: blanks, hyphens and slashes go as they are typed.
Cp1252TextValidator NumberValidator(std::string* value, GsmModel::Field field, int row)
{
    // Adds dropping of GsmModel::DropsFromNumber characters to the checks of FieldValidator.
    return FieldValidator(value, field, row).Dropping(GsmModel::DropsFromNumber, false);
}

}

int CGsmKonfigDlg::NumberId(int row)
{
    // The row must lie in 0 to RowCount - 1; it indexes the table directly.
    return kNumberIds[row];
}

CGsmKonfigDlg::CGsmKonfigDlg(CKestrelDoc& doc, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "GSM configuration"), m_doc(doc)
{
    CreateControls();
}

wxChoice* CGsmKonfigDlg::CodeList(int row, int column) const
{
    return m_codeLists[row][column];
}

wxTextCtrl* CGsmKonfigDlg::NumberEdit(int row) const
{
    return m_numbers[row];
}

void CGsmKonfigDlg::CreateControls()
{
    wxArrayString names;
    for (const auto& item : GsmModel::EventItems())
        names.Add(FromCp1252(item.text));

    auto* numbers = new wxStaticBoxSizer(wxVERTICAL, this, "Telefon number assignment");
    wxWindow* nbox = numbers->GetStaticBox();
    auto* grid = new wxFlexGridSizer(GsmModel::CodesPerRow + 1, 3, 4);
    grid->Add(new wxStaticText(nbox, wxID_ANY, "Event codes"));
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(nbox, wxID_ANY, "Telefon number:"));
    for (int row = 0; row < GsmModel::RowCount; ++row) {
        // The validators keep addresses into m_model.rows, so the rows must stay where they are
        // while the dialog lives.
        GsmModel::Row& r = m_model.rows[static_cast<size_t>(row)];
        for (int c = 0; c < GsmModel::CodesPerRow; ++c) {
            m_codeLists[row][c] = new wxChoice(nbox, CodeListId(row, c), wxDefaultPosition, wxDefaultSize,
                                               names, 0,
                                               EventCodeValidator(&r.codes[static_cast<size_t>(c)]));
            grid->Add(m_codeLists[row][c]);
        }
        m_numbers[row] = new wxTextCtrl(nbox, NumberId(row), wxEmptyString, wxDefaultPosition,
                                        wxSize(180, -1), 0,
                                        NumberValidator(&r.number, GsmModel::Field::Number, row));
        m_numbers[row]->SetMaxLength(GsmModel::MaxNumberLength);
        grid->Add(m_numbers[row]);
    }
    numbers->Add(grid, 0, wxALL, 4);

    // The SIM settings stand beside the sixteen rows, not under them: so
    // the dialog fits a 1024 x 768 screen with its buttons whole.
    auto* sim = new wxStaticBoxSizer(wxVERTICAL, this, "SIM settings");
    wxWindow* sbox = sim->GetStaticBox();
    sim->Add(new wxStaticText(sbox, wxID_ANY, "PIN number"), 0, wxLEFT | wxRIGHT | wxTOP, 4);
    auto* pin = new wxTextCtrl(sbox, IdPin, wxEmptyString, wxDefaultPosition, wxSize(90, -1), 0,
                               FieldValidator(&m_model.pin, GsmModel::Field::Pin, -1, wxFILTER_DIGITS));
    pin->SetMaxLength(GsmModel::MaxPinLength);
    sim->Add(pin, 0, wxALL, 4);
    sim->Add(new wxStaticText(sbox, wxID_ANY, "SMS Service center"), 0, wxLEFT | wxRIGHT | wxTOP, 4);
    auto* centre = new wxTextCtrl(sbox, IdSmsCentre, wxEmptyString, wxDefaultPosition, wxSize(180, -1), 0,
                                  NumberValidator(&m_model.smsCentre, GsmModel::Field::SmsCentre, -1));
    centre->SetMaxLength(GsmModel::MaxNumberLength);
    sim->Add(centre, 0, wxALL, 4);

    auto* side = new wxBoxSizer(wxHORIZONTAL);
    side->Add(numbers, 0, wxEXPAND | wxALL, 6);
    side->Add(sim, 0, wxALL, 6);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(side, 1, wxEXPAND);
    FitWithButtons(all, wxOK | wxCANCEL | wxHELP);
}

bool CGsmKonfigDlg::TransferDataToWindow()
{
    // The model must be loaded before the base transfer, because the validators read from it.
    m_model.Load(m_doc.Data());
    return KestrelDialog::TransferDataToWindow();
}

bool CGsmKonfigDlg::TransferDataFromWindow()
{
    // If any validator refuses, nothing is committed and the dialog stays open.
    if (!KestrelDialog::TransferDataFromWindow())
        return false;
    // The document is marked modified only when Commit reports a change.
    if (m_model.Commit(m_doc.Data()))
        m_doc.SetModifiedFlag(true);
    return true;
}

int RunGsmDialog(CKestrelDoc& doc, wxWindow* parent)
{
    // Returns the ShowModal result, wxID_OK when the settings were taken.
    CGsmKonfigDlg dlg(doc, parent);
    return dlg.ShowModal();
}
