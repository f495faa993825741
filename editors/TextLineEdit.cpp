/*
 * Edits of a display line drop each character that FitsTextLine refuses for that line.
 */
#include "editors/TextLineEdit.h"

#include <wx/textctrl.h>

namespace {

Cp1252TextValidator::Drops UnfitChars(DisplayLine line)
{
    return [line](char c) { return !FitsTextLine(c, line); };
}

}  // namespace

void DropUnfitChars(wxTextCtrl* edit, DisplayLine line)
{
    DropCharsOnChange(edit, UnfitChars(line), true);
}

Cp1252TextValidator TextLineValidator(std::string* value, DisplayLine line)
{
    return Cp1252TextValidator(value).Dropping(UnfitChars(line), true);
}
