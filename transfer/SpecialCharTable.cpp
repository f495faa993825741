/*
 * Holds the table of the device's special characters and builds a download image's character
 * records from it. AddCharacterRecords walks the table from its first row, using LookupPcChar for
 * the 'Z' record and, in 7-bit mode, a plain-letter substitution for the 'V' record.
 * AddCharSetFromFile copies a file's bytes into one character-set record, and CharacterRecordCount
 * and IsSevenBitMode supply the count and mode that callers pass in.
 */
#include "transfer/SpecialCharTable.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/PathText.h"
#include "transfer/KdfImage.h"

const SpecialCharRow SpecialCharTable[kSpecialCharCount] = {
    {0xE4, 1, 0x08, {0x0A, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F, 0x00}},
    {0xC4, 2, 0x09, {0x0A, 0x00, 0x0E, 0x11, 0x1F, 0x11, 0x11, 0x00}},
    {0xF6, 3, 0x0A, {0x0A, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E, 0x00}},
    {0xD6, 4, 0x0B, {0x0A, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E, 0x00}},
    {0xFC, 5, 0x0C, {0x0A, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D, 0x00}},
    {0xDC, 6, 0x0D, {0x0A, 0x00, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00}},
    {0xDF, 7, 0x0E, {0x0E, 0x11, 0x1E, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {0x3F, 8, 0x0F, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {0xE9, 9, 0x01, {0x02, 0x04, 0x0E, 0x11, 0x1F, 0x10, 0x0E, 0x00}},
    {0xE8, 10, 0x02, {0x08, 0x04, 0x0E, 0x11, 0x1F, 0x10, 0x0E, 0x00}},
    {0xF4, 11, 0x03, {0x04, 0x0A, 0x0E, 0x11, 0x11, 0x11, 0x0E, 0x00}},
};

uint8_t LookupPcChar(uint8_t displayCode)
{
    // A linear search over all 11 rows in which the first match wins, so a display code that
    // appeared twice would yield the earlier row's PC character.
    for (const SpecialCharRow& r : SpecialCharTable)
        if (r.displayCode == displayCode)
            return r.pcChar;
    return displayCode;
}

size_t CharacterRecordCount(int languageNumber)
{
    return languageNumber == 7 ? 11 : 7;
}

// Entries {kind 0x80, 7 bits}, {another kind, 8 bits} give false: the panel entry is skipped, the
// second entry decides, and whatever follows is never looked at.
bool IsSevenBitMode(const SioKindBits* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (entries[i].kind != 0x80)
            return entries[i].dataBits == 7;
    return false;
}

namespace {

uint8_t SevenBitLetter(uint8_t c)
{
    switch (c) {
    case 0xC4: return 'A';
    case 0xD6: return 'O';
    case 0xDC: return 'U';
    case 0xDF: return 's';
    case 0xE4: return 'a';
    case 0xE8: return 'e';
    case 0xE9: return 'e';
    case 0xF4: return 'o';
    case 0xF6: return 'o';
    case 0xFC: return 'u';
    default: return c;
    }
}

}

void AddCharacterRecords(KdfImage& image, size_t count, bool sevenBit)
{
    // Clamping keeps the loop inside the table, so a count above 11 adds only 11 pairs; the rows
    // used are always the table's first ones.
    count = std::min(count, kSpecialCharCount);
    for (size_t i = 0; i < count; ++i) {
        const SpecialCharRow& row = SpecialCharTable[i];
        TKDChar& z = image.AddRecord<TKDChar>();
        z.index = row.index;
        z.displayCode = row.displayCode;
        std::copy(std::begin(row.rows), std::end(row.rows), z.rows);
        z.pcChar = LookupPcChar(row.displayCode);
        TKDCharMap& v = image.AddRecord<TKDCharMap>();
        v.displayCode = row.displayCode;
        v.pcChar = sevenBit ? SevenBitLetter(z.pcChar) : z.pcChar;
    }
}

bool AddCharSetFromFile(KdfImage& image, const std::string& path)
{
    std::ifstream in(PathFromString(path), std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> bytes(TKDCharSetBytes::kDataSize);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file shorter than the record sets the stream's fail state, but the bytes already read
    // still count, so only an empty file is refused; the zeroed buffer leaves the rest of the
    // record zero.
    const size_t got = size_t(in.gcount());
    if (got == 0)
        return false;
    image.AddCharSet(bytes.data(), got);
    return true;
}
