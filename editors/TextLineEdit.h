#pragma once
// Edits of display texts refuse the characters their line cannot carry in
// the project file ("@" in line 1, "#" in line 2, "$" and line ends in
// either): such a character is dropped as it is typed or pasted, with a bell.

#include <string>

#include "model/TextLineChars.h"
#include "ui/Cp1252TextValidator.h"

class wxTextCtrl;

// Drops the characters the line cannot carry from the edit, keeping the
// caret behind the same character, with a bell; sends no change event. An
// edit with a change handler of its own calls it first.
void DropUnfitChars(wxTextCtrl* edit, DisplayLine line);

// An edit of one display line that moves its text to and from `value`,
// dropping what the line cannot carry.
Cp1252TextValidator TextLineValidator(std::string* value, DisplayLine line);
