/*
 * Each button of a group carries its own validator; only the checked one writes, so after a
 * transfer the int holds its value.
 */
#include "ui/RadioValueValidator.h"

#include <wx/radiobut.h>

bool RadioValueValidator::TransferToWindow()
{
    auto* radio = dynamic_cast<wxRadioButton*>(GetWindow());
    if (radio == nullptr)
        return false;
    if (*m_value == m_own)
        radio->SetValue(true);
    return true;
}

bool RadioValueValidator::TransferFromWindow()
{
    auto* radio = dynamic_cast<wxRadioButton*>(GetWindow());
    if (radio == nullptr)
        return false;
    if (radio->GetValue())
        *m_value = m_own;
    return true;
}
