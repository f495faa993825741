#pragma once
// One radio button of a group that stands for one value of an int: it is
// checked when the int holds its value, and puts its value into the int when
// it is the checked one. An int that holds the value of no button of the
// group leaves the group as it is.

#include <wx/validate.h>

class RadioValueValidator : public wxValidator {
public:
    RadioValueValidator(int* value, int own) : m_value(value), m_own(own) {}
    RadioValueValidator(const RadioValueValidator& other) = default;

    wxObject* Clone() const override { return new RadioValueValidator(*this); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    int* m_value;
    int m_own;
};
