/*
 * Checks single characters and whole texts against the delimiter rule of a display line, and
 * repairs texts in place by turning each unfit character into "?". The per-character test decides
 * everything. The string and field forms stop at the first NUL, the entry form fits both copies of
 * both lines, and ReplaceUnfitTexts walks a whole configuration.
 */
#include "model/TextLineChars.h"

#include "model/DatenInterface.h"
#include "model/FatText.h"

bool FitsTextLine(char c, DisplayLine line)
{
    switch (c) {
    case '$':
    case '\r':
    case '\n': return false;
    case '@': return line != DisplayLine::Line1;
    case '#': return line != DisplayLine::Line2;
    default: return true;
    }
}

bool FitsTextLine(std::string_view text, DisplayLine line)
{
    for (char c : text) {
        if (c == '\0')
            break;
        if (!FitsTextLine(c, line))
            return false;
    }
    return true;
}

size_t ReplaceUnfitChars(char* field, size_t size, DisplayLine line)
{
    size_t replaced = 0;
    for (size_t i = 0; i < size && field[i] != '\0'; ++i) {
        if (!FitsTextLine(field[i], line)) {
            field[i] = '?';
            ++replaced;
        }
    }
    return replaced;
}

size_t ReplaceUnfitChars(std::string& text, DisplayLine line)
{
    return ReplaceUnfitChars(text.data(), text.size(), line);
}

size_t ReplaceUnfitChars(TextItem& item)
{
    ReplaceUnfitChars(item.Line1, sizeof item.Line1, DisplayLine::Line1);
    ReplaceUnfitChars(item.Line2, sizeof item.Line2, DisplayLine::Line2);
    // The image lines' counts are dropped, so the result counts only the record's replacements.
    return ReplaceUnfitChars(item.Record.Line1, sizeof item.Record.Line1, DisplayLine::Line1) +
           ReplaceUnfitChars(item.Record.Line2, sizeof item.Record.Line2, DisplayLine::Line2);
}

size_t ReplaceUnfitTexts(DatenInterface& data)
{
    size_t replaced = 0;
    for (uint32_t i = 0; i < data.GetTextCount(); ++i)
        if (TextItem* item = data.GetTextItemPtr(i))
            replaced += ReplaceUnfitChars(*item);
    if (std::string* idle = data.GetIdleLine1Ptr())
        replaced += ReplaceUnfitChars(*idle, DisplayLine::Line1);
    if (std::string* idle = data.GetIdleLine2Ptr())
        replaced += ReplaceUnfitChars(*idle, DisplayLine::Line2);
    return replaced;
}
