#pragma once
// The device's own display codes for umlauts, sharp s and a few accented
// letters, with their glyphs, and the character records a download image
// carries for them.

#include <cstddef>
#include <cstdint>
#include <string>

class KdfImage;

struct SpecialCharRow {
    uint8_t pcChar;  // Windows-1252
    uint16_t index;
    uint8_t displayCode;
    uint8_t rows[8];  // top to bottom, bit 4 is the leftmost column
};

constexpr size_t kSpecialCharCount = 11;
extern const SpecialCharRow SpecialCharTable[kSpecialCharCount];

// The PC character of the first row with this display code; a code that no
// row has is returned unchanged.
uint8_t LookupPcChar(uint8_t displayCode);

// 11 character records for language number 7, else 7.
size_t CharacterRecordCount(int languageNumber);

// 7-bit mode from the serial interface entries in order: the first entry
// that is not the panel interface (kind 0x80) decides; on when it has 7 data
// bits. Off when every entry is the panel interface.
struct SioKindBits {
    uint8_t kind;
    uint8_t dataBits;
};
bool IsSevenBitMode(const SioKindBits* entries, size_t count);

// Appends `count` (at most 11) 'Z' records, each followed by its 'V' record.
// In 7-bit mode the 'V' records carry plain letters in place of umlauts and
// accented letters; the 'Z' records keep the PC characters.
void AddCharacterRecords(KdfImage& image, size_t count, bool sevenBit);

// Appends the character-set record from the file at `path` (its first 3075
// bytes, zero-filled). Nothing is added when the file cannot be opened or is
// empty; the result tells whether a record was added.
bool AddCharSetFromFile(KdfImage& image, const std::string& path);
