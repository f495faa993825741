/*
 * Checks an integer entry: Parse reads the number, Read adds the range check, Validate explains a
 * refusal through RefuseField, and TransferFromWindow fails without any message.
 */
#include "ui/IntValidator.h"

#include <wx/textctrl.h>

#include "ui/KestrelDialog.h"

bool IntValidator::Parse(const wxString& text, int& value)
{
    wxString t = text;
    t.Trim().Trim(false);
    long long v = 0;
    // Parsing into 64 bits first lets text such as 3000000000 fail the range test instead of
    // wrapping.
    if (t.empty() || !t.ToLongLong(&v) || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool IntValidator::Read(int& value) const
{
    auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow());
    return edit != nullptr && Parse(edit->GetValue(), value) && value >= m_min && value <= m_max;
}

bool IntValidator::Validate(wxWindow* parent)
{
    // The base validator's character filter runs first and shows its own message.
    if (!wxTextValidator::Validate(parent))
        return false;
    auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow());
    int value = 0;
    wxString what;
    if (edit == nullptr || !Parse(edit->GetValue(), value))
        what = "Enter an integer.";
    else if (value < m_min || value > m_max)
        what = wxString::Format("Enter an integer between %d and %d.", m_min, m_max);
    else
        return true;
    KestrelDialog::RefuseField(GetWindow(), m_name.empty() ? what : m_name + ": " + what);
    return false;
}

bool IntValidator::TransferToWindow()
{
    if (auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow()))
        edit->ChangeValue(wxString::Format("%d", *m_value));
    return true;
}

bool IntValidator::TransferFromWindow()
{
    int value = 0;
    if (!Read(value))
        return false;
    *m_value = value;
    return true;
}
