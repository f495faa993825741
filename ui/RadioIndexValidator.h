#pragma once
// One radio button of a group that stands for a choice among several, kept
// in the model as the index of the chosen one: the button is on when the
// index is its own; taking the data from the window gives the index the
// button's own when it is on (the group's other buttons leave it alone).

#include <wx/validate.h>

class RadioIndexValidator : public wxValidator {
public:
    RadioIndexValidator(int* index, int own) : m_index(index), m_own(own) {}
    RadioIndexValidator(const RadioIndexValidator& other) = default;

    wxObject* Clone() const override { return new RadioIndexValidator(*this); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    int* m_index;
    int m_own;
};
