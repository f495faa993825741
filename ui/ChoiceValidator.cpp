#include "ui/ChoiceValidator.h"

#include <utility>

#include <wx/choice.h>

ChoiceValidator::ChoiceValidator(Shown shown, Take take) : m_shown(std::move(shown)), m_take(std::move(take))
{
}

wxChoice* ChoiceValidator::Choice() const
{
    return dynamic_cast<wxChoice*>(GetWindow());
}

bool ChoiceValidator::TransferToWindow()
{
    wxChoice* choice = Choice();
    if (choice == nullptr)
        return false;
    const int shown = m_shown();
    choice->SetSelection(shown >= 0 && shown < static_cast<int>(choice->GetCount()) ? shown : wxNOT_FOUND);
    return true;
}

bool ChoiceValidator::TransferFromWindow()
{
    wxChoice* choice = Choice();
    if (choice == nullptr)
        return false;
    const int chosen = choice->GetSelection();
    if (chosen != wxNOT_FOUND && chosen != m_shown())
        m_take(chosen);
    return true;
}
