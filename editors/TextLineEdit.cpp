#include "editors/TextLineEdit.h"

#include <wx/textctrl.h>
#include <wx/utils.h>

bool DropUnfitChars(wxTextCtrl* edit, TextLine line)
{
    if (edit == nullptr)
        return false;
    const wxString value = edit->GetValue();
    const long caret = edit->GetInsertionPoint();
    wxString kept;
    long keptBeforeCaret = 0;
    bool dropped = false;
    long index = 0;
    for (wxString::const_iterator it = value.begin(); it != value.end(); ++it, ++index) {
        const wxUniChar c = *it;
        if (c.IsAscii() && !FitsTextLine(static_cast<char>(c.GetValue()), line)) {
            dropped = true;
            continue;
        }
        kept += c;
        if (index < caret)
            ++keptBeforeCaret;
    }
    if (!dropped)
        return false;
    edit->ChangeValue(kept);
    edit->SetInsertionPoint(keptBeforeCaret);
    wxBell();
    return true;
}

void RefuseUnfitChars(wxTextCtrl* edit, TextLine line)
{
    edit->Bind(wxEVT_TEXT, [edit, line](wxCommandEvent& event) {
        DropUnfitChars(edit, line);
        event.Skip();
    });
}
