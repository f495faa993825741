/*
 * Binds a text control to a std::string kept in Windows-1252. The transfers convert between the
 * model's bytes and wx strings. Validate runs wx's character-class check, then the Windows-1252
 * check, then the field's own check, stopping at the first refusal. A text-change handler can
 * strip unwanted characters as the operator types.
 */
#include "ui/Cp1252TextValidator.h"

#include <wx/textctrl.h>
#include <wx/utils.h>

#include "ui/KestrelDialog.h"
#include "ui/WxText.h"

Cp1252TextValidator::Cp1252TextValidator(std::string* value, long style)
    : wxTextValidator(style), m_value(value)
{
    // Every copy, including the one Clone makes when wx attaches the validator, binds OnText to
    // itself.
    Bind(wxEVT_TEXT, &Cp1252TextValidator::OnText, this);
}

// The copy binds its own handler: bindings are not copied with the object.
Cp1252TextValidator::Cp1252TextValidator(const Cp1252TextValidator& other)
    : wxTextValidator(other), m_value(other.m_value), m_check(other.m_check), m_drops(other.m_drops),
      m_bell(other.m_bell)
{
    Bind(wxEVT_TEXT, &Cp1252TextValidator::OnText, this);
}

Cp1252TextValidator& Cp1252TextValidator::Checking(Check check)
{
    m_check = std::move(check);
    return *this;
}

Cp1252TextValidator& Cp1252TextValidator::Dropping(Drops drops, bool bell)
{
    m_drops = std::move(drops);
    m_bell = bell;
    return *this;
}

wxTextCtrl* Cp1252TextValidator::Edit() const
{
    return dynamic_cast<wxTextCtrl*>(GetWindow());
}

bool Cp1252TextValidator::Validate(wxWindow* parent)
{
    wxTextCtrl* edit = Edit();
    // As wx's own validators: what the operator cannot change is not refused.
    if (edit == nullptr || !edit->IsEnabled())
        return true;
    if (!wxTextValidator::Validate(parent))
        return false;
    const wxString text = edit->GetValue();
    // Only the first character without a Windows-1252 form is named; later ones show up at the
    // next validation.
    const size_t bad = FirstCharWithoutCp1252(text);
    if (bad != wxString::npos) {
        KestrelDialog::RefuseField(
            edit, wxString::Format("The character \"%s\" is not in the character set (Windows-1252) "
                                   "the program keeps its texts in.",
                                   wxString(text[bad])));
        return false;
    }
    if (m_check) {
        // The check sees the text already converted, as it will be stored.
        const wxString message = m_check(ToCp1252(text));
        if (!message.empty()) {
            KestrelDialog::RefuseField(edit, message);
            return false;
        }
    }
    return true;
}

bool Cp1252TextValidator::TransferToWindow()
{
    if (wxTextCtrl* edit = Edit())
        edit->ChangeValue(FromCp1252(*m_value));
    return true;
}

bool Cp1252TextValidator::TransferFromWindow()
{
    wxTextCtrl* edit = Edit();
    if (edit == nullptr)
        return false;
    *m_value = ToCp1252(edit->GetValue());
    return true;
}

void Cp1252TextValidator::OnText(wxCommandEvent& event)
{
    // Skipping lets other handlers of the text event run as well.
    event.Skip();
    if (m_drops)
        DropCharsOnChange(Edit(), m_drops, m_bell);
}

bool DropChars(wxTextCtrl* edit, const Cp1252TextValidator::Drops& drops)
{
    if (edit == nullptr)
        return false;
    const wxString value = edit->GetValue();
    const long caret = edit->GetInsertionPoint();
    wxString kept;
    long keptBeforeCaret = 0;
    bool dropped = false;
    long index = 0;
    for (wxString::const_iterator it = value.begin(); it != value.end(); ++it, ++index) {
        const wxUniChar c = *it;
        // Non-ASCII characters are never passed to drops, so only ASCII can be dropped.
        if (c.IsAscii() && drops(static_cast<char>(c.GetValue()))) {
            dropped = true;
            continue;
        }
        kept += c;
        // "1-2" with the caret at 3 and '-' dropped gives "12" with the caret at 2, still behind
        // the '2'.
        if (index < caret)
            ++keptBeforeCaret;
    }
    if (!dropped)
        return false;
    // No event is sent, so dropping does not re-enter OnText.
    edit->ChangeValue(kept);
    edit->SetInsertionPoint(keptBeforeCaret);
    return true;
}

void DropCharsOnChange(wxTextCtrl* edit, const Cp1252TextValidator::Drops& drops, bool bell)
{
    if (DropChars(edit, drops) && bell)
        wxBell();
}
