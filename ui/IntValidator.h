#pragma once
// An integer entry of a text control, optionally within a range. Validating
// refuses a bad entry with a message and puts the focus on it: an entry that
// holds no number (an empty one, say) is asked for an integer, a number
// outside the range for one within it. Transferring from the window fails
// silently, so that code reading while the user types stays quiet. With
// wxFILTER_DIGITS only digits can be typed, and pasted characters that are
// no digits are refused by the text validator's own message first.

#include <climits>

#include <wx/valtext.h>

class IntValidator : public wxTextValidator {
public:
    explicit IntValidator(int* value, int minimum = INT_MIN, int maximum = INT_MAX,
                          long style = wxFILTER_NONE)
        : wxTextValidator(style), m_value(value), m_min(minimum), m_max(maximum)
    {
    }
    IntValidator(const IntValidator& other) = default;

    wxObject* Clone() const override { return new IntValidator(*this); }
    // Names the field in the refusal ("Own address: Enter an integer.").
    IntValidator& Named(const wxString& name)
    {
        m_name = name;
        return *this;
    }
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

    // The number in `text` (blanks around it allowed); false when it is none.
    static bool Parse(const wxString& text, int& value);

private:
    bool Read(int& value) const;

    int* m_value;
    int m_min;
    int m_max;
    wxString m_name;
};
