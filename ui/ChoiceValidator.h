#pragma once
// A control bound to a value of its dialog through two functions: `shown`
// gives what the control is to show of the value, `take` stores what the
// control shows. Transferring to the window shows `shown()`; transferring
// from it calls `take` only when the control shows something other than
// `shown()`. So a value the control cannot show exactly (one beyond a
// spin's range, one that no entry of a list stands for exactly, one kept in
// another form) stays as it is until the operator changes the control.

#include <functional>

#include <wx/validate.h>

class wxCheckBox;
class wxChoice;
class wxSpinCtrl;

template <class Control, class T>
class ShownValueValidator : public wxValidator {
public:
    using Shown = std::function<T()>;
    using Take = std::function<void(T value)>;

    ShownValueValidator(Shown shown, Take take);
    ShownValueValidator(const ShownValueValidator& other) = default;

    wxObject* Clone() const override { return new ShownValueValidator(*this); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    Shown m_shown;
    Take m_take;
};

// A list: `shown` names the entry that shows the value (wxNOT_FOUND, or an
// index past the entries: none is selected); while no entry is chosen the
// value stays as it is.
using ChoiceValidator = ShownValueValidator<wxChoice, int>;
// A spin control's number.
using SpinValidator = ShownValueValidator<wxSpinCtrl, int>;
// A check box's state.
using CheckValidator = ShownValueValidator<wxCheckBox, bool>;

extern template class ShownValueValidator<wxChoice, int>;
extern template class ShownValueValidator<wxSpinCtrl, int>;
extern template class ShownValueValidator<wxCheckBox, bool>;
