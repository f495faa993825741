/*
 * Edits one TextItem through a TextEditFields copy made from it. The constructor builds a grid
 * with one row per field (label, edit, and a spin button for numbers), binds each edit by
 * validator to one field of the copy, and fills the edits at once. Apply and
 * TransferDataFromWindow write the copy into the item only after every validator has accepted its
 * field.
 */
#include "editors/ITextEditDlg.h"

#include <algorithm>
#include <climits>

#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editors/TextLineEdit.h"
#include "ui/ParsedTextValidator.h"

namespace {

wxString Number(unsigned long long value)
{
    return wxString::Format("%llu", value);
}

ParsedTextValidator<uint8_t> ByteField(uint8_t* value)
{
    return ParsedTextValidator<uint8_t>(value, ParseByteField);
}

ParsedTextValidator<uint32_t> UnsignedField(uint32_t* value)
{
    return ParsedTextValidator<uint32_t>(value, ParseUnsignedField);
}

}  // namespace

CITextEditDlg::CITextEditDlg(TextItem* item, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "Edit text (FATOnyx only)"), m_item(item),
      m_fields(TextEditFields::FromItem(*item))
{
    // Three columns (label, edit, spin or spacer) with gaps of 4 and 8; the edit column takes the
    // spare width.
    auto* grid = new wxFlexGridSizer(3, 4, 8);
    grid->AddGrowableCol(1);
    // A field: label, edit, and an up-down for the numbers.
    auto add = [&](const char* label, int id, const wxValidator& validator, bool number) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(number ? 100 : 180, -1),
                                    0, validator);
        grid->Add(edit, 1, wxEXPAND);
        if (!number) {
            // Text rows put a spacer in the spin column so the grid stays aligned.
            grid->AddSpacer(0);
            return;
        }
        auto* spin = new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        // The range only lets the button send events; OnSpin takes the number from the edit, not
        // from the button.
        spin->SetRange(0, INT_MAX);
        spin->SetValue(0);
        spin->Bind(wxEVT_SPIN, [this, edit](wxSpinEvent& e) { OnSpin(e, edit); });
        grid->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    };
    add("Type:", IdType, UnsignedField(&m_fields.Type), true);
    add("Code:", IdCode, ByteField(&m_fields.Code), true);
    add("Panel:", IdPanel, ByteField(&m_fields.Panel), true);
    add("Group:", IdGroup, UnsignedField(&m_fields.Group), true);
    add("Detector:", IdDetector, UnsignedField(&m_fields.Detector), true);
    add("Index 1:", IdIndex1, ByteField(&m_fields.Index1), true);
    add("Index 2:", IdIndex2, ByteField(&m_fields.Index2), true);
    add("Text 1:", IdText1, TextLineValidator(&m_fields.Text1, DisplayLine::Line1), false);
    add("Text 2:", IdText2, TextLineValidator(&m_fields.Text2, DisplayLine::Line2), false);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    FitWithButtons(top, wxOK | wxCANCEL);
    TransferDataToWindow();
}

void CITextEditDlg::OnSpin(wxSpinEvent& event, wxTextCtrl* edit)
{
    // The up-down counts from what the edit holds.
    unsigned long long value = 0;
    edit->GetValue().ToULongLong(&value);
    long long next = static_cast<long long>(std::min<unsigned long long>(value, INT_MAX));
    next += event.GetEventType() == wxEVT_SPIN_DOWN ? -1 : 1;
    edit->SetValue(Number(static_cast<unsigned long long>(std::clamp<long long>(next, 0, INT_MAX))));
    event.Veto();
}

bool CITextEditDlg::Apply()
{
    // Validation comes first, so a refused field leaves the entry untouched.
    return Validate() && TransferDataFromWindow();
}

bool CITextEditDlg::TransferDataFromWindow()
{
    // If any validator refuses, the fields are not written into the entry.
    if (!KestrelDialog::TransferDataFromWindow())
        return false;
    m_fields.ApplyTo(*m_item);
    return true;
}
