/*
 * Implements the shown/take validator for three control types: overloads of ShowIn and ReadFrom
 * adapt each control, the template picks them by control type, and the three pairs are
 * instantiated explicitly at the end.
 */
#include "ui/ChoiceValidator.h"

#include <optional>
#include <utility>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>

namespace {

void ShowIn(wxChoice& choice, int entry)
{
    // An index outside the list's entries clears the selection rather than selecting anything.
    choice.SetSelection(entry >= 0 && entry < static_cast<int>(choice.GetCount()) ? entry : wxNOT_FOUND);
}

std::optional<int> ReadFrom(const wxChoice& choice)
{
    const int chosen = choice.GetSelection();
    // Only a list can show nothing; then no value comes back and the bound value is left alone.
    return chosen != wxNOT_FOUND ? std::optional<int>(chosen) : std::nullopt;
}

void ShowIn(wxSpinCtrl& spin, int value)
{
    spin.SetValue(value);
}

std::optional<int> ReadFrom(const wxSpinCtrl& spin)
{
    return spin.GetValue();
}

void ShowIn(wxCheckBox& check, bool on)
{
    check.SetValue(on);
}

std::optional<bool> ReadFrom(const wxCheckBox& check)
{
    return check.GetValue();
}

}

template <class Control, class T>
ShownValueValidator<Control, T>::ShownValueValidator(Shown shown, Take take)
    : m_shown(std::move(shown)), m_take(std::move(take))
{
}

template <class Control, class T>
bool ShownValueValidator<Control, T>::TransferToWindow()
{
    // A validator attached to another control type fails the transfer.
    auto* control = dynamic_cast<Control*>(GetWindow());
    if (control == nullptr)
        return false;
    ShowIn(*control, m_shown());
    return true;
}

template <class Control, class T>
bool ShownValueValidator<Control, T>::TransferFromWindow()
{
    auto* control = dynamic_cast<Control*>(GetWindow());
    if (control == nullptr)
        return false;
    const std::optional<T> value = ReadFrom(*control);
    // take runs only on a difference, so a control the operator left as shown writes nothing back.
    if (value && *value != m_shown())
        m_take(*value);
    return true;
}

template class ShownValueValidator<wxChoice, int>;
template class ShownValueValidator<wxSpinCtrl, int>;
template class ShownValueValidator<wxCheckBox, bool>;
