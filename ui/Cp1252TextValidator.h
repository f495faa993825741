#pragma once
// A text control's text as the model keeps its strings: Windows-1252 bytes
// in a std::string. Validating refuses a character that has no
// Windows-1252 form (it would be stored as "?"), then whatever the field's
// own check refuses; a field may also drop characters it never takes as they
// are typed or pasted.

#include <functional>
#include <string>

#include <wx/valtext.h>

class wxTextCtrl;

class Cp1252TextValidator : public wxTextValidator {
public:
    // Empty when the text (Windows-1252) can be taken; else the message that
    // refuses it.
    using Check = std::function<wxString(const std::string& text)>;
    // True for an ASCII character the field never holds.
    using Drops = std::function<bool(char c)>;

    // `style`: the text validator's character classes (wxFILTER_DIGITS, ...),
    // refused as typed and, when pasted, at validation with wx's message.
    explicit Cp1252TextValidator(std::string* value, long style = wxFILTER_NONE);
    Cp1252TextValidator(const Cp1252TextValidator& other);

    Cp1252TextValidator& Checking(Check check);
    // Such characters are dropped as they are typed or pasted, the caret
    // staying behind the same character; with `bell`, the display rings.
    Cp1252TextValidator& Dropping(Drops drops, bool bell);

    wxObject* Clone() const override { return new Cp1252TextValidator(*this); }
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    wxTextCtrl* Edit() const;
    void OnText(wxCommandEvent& event);

    std::string* m_value;
    Check m_check;
    Drops m_drops;
    bool m_bell = false;
};

// Drops from `edit` the ASCII characters `drops` is true for, keeping the
// caret behind the same character; sends no change event. True when anything
// was dropped.
bool DropChars(wxTextCtrl* edit, const Cp1252TextValidator::Drops& drops);

// What a dropping field does on every change of its text: DropChars, and
// with `bell` the display rings when anything was dropped.
void DropCharsOnChange(wxTextCtrl* edit, const Cp1252TextValidator::Drops& drops, bool bell);
