#include "ui/RadioIndexValidator.h"

#include <wx/radiobut.h>

bool RadioIndexValidator::TransferToWindow()
{
    auto* radio = dynamic_cast<wxRadioButton*>(GetWindow());
    if (radio == nullptr)
        return false;
    // Turning one button of the group on turns the others off.
    if (*m_index == m_own)
        radio->SetValue(true);
    return true;
}

bool RadioIndexValidator::TransferFromWindow()
{
    auto* radio = dynamic_cast<wxRadioButton*>(GetWindow());
    if (radio == nullptr)
        return false;
    if (radio->GetValue())
        *m_index = m_own;
    return true;
}
