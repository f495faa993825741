#pragma once
// Which characters a display line of a text entry can hold in the project
// file. The text section writes an entry's lines between delimiters
// ("@line 1@line 2 ... #type,address") and reads them back with a pattern
// that stops at those delimiters: line 1 cannot hold "@", line 2 cannot hold
// "#", and neither line can hold "$", a carriage return or a line feed. A
// line holding one of them is cut or lost on the next load. Texts that come
// from outside (the device, a customer-data image, a CSV file) are fitted on
// the way in; the editors refuse such characters.

#include <cstddef>
#include <string>
#include <string_view>

class DatenInterface;
struct TextItem;

enum class DisplayLine { Line1, Line2 };

bool FitsTextLine(char c, DisplayLine line);
// True when every character of `text` fits (a NUL ends the text).
bool FitsTextLine(std::string_view text, DisplayLine line);

// Replaces every character the line cannot hold by "?"; returns how many.
size_t ReplaceUnfitChars(std::string& text, DisplayLine line);
// The same for a fixed-size field, up to its first NUL.
size_t ReplaceUnfitChars(char* field, size_t size, DisplayLine line);
// Both lines of an entry, in its image part and in its record; returns how
// many characters of the record's lines (what the file holds) were replaced.
size_t ReplaceUnfitChars(TextItem& item);
// Every text entry and both idle display lines of a configuration.
size_t ReplaceUnfitTexts(DatenInterface& data);
