/*
 * Carries a native file path between the model string and a text control, converting each way
 * through the native path form; Validate refuses an entry only when a Required message was set.
 */
#include "ui/PathTextValidator.h"

#include <wx/textctrl.h>

#include "ui/KestrelDialog.h"
#include "ui/WxText.h"

wxTextCtrl* PathTextValidator::Edit() const
{
    return dynamic_cast<wxTextCtrl*>(GetWindow());
}

bool PathTextValidator::Validate(wxWindow*)
{
    wxTextCtrl* edit = Edit();
    if (edit == nullptr || m_required.empty() || !edit->IsEnabled())
        return true;
    // The text is judged by its native form, so an entry that converts to nothing is refused as
    // empty.
    if (!ToNativePath(edit->GetValue()).empty())
        return true;
    KestrelDialog::RefuseField(edit, m_required);
    return false;
}

bool PathTextValidator::TransferToWindow()
{
    wxTextCtrl* edit = Edit();
    if (edit == nullptr)
        return false;
    edit->ChangeValue(FromNativePath(*m_path));
    return true;
}

bool PathTextValidator::TransferFromWindow()
{
    wxTextCtrl* edit = Edit();
    if (edit == nullptr)
        return false;
    *m_path = ToNativePath(edit->GetValue());
    return true;
}
