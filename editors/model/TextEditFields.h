#pragma once
// The raw fields of one text entry as the single-text editor shows them: the
// first 56 bytes of a TextItem, the entry's image form. The editor reads them
// from the entry, checks what the operator typed and writes them back.

#include <cstdint>
#include <string>

#include "model/FatText.h"

struct TextEditFields {
    uint32_t Type = 0;      // bytes 10..11
    uint8_t Code = 0;       // byte 3, message kind
    uint8_t Panel = 0;      // byte 12, system address
    uint32_t Group = 0;     // bytes 6..9, zone value
    uint32_t Detector = 0;  // bytes 4..5
    uint8_t Index1 = 0;     // byte 13, line-1 mode
    uint8_t Index2 = 0;     // byte 14
    std::string Text1;      // bytes 15..34, up to the first NUL
    std::string Text2;      // bytes 35..54

    static TextEditFields FromItem(const TextItem& item);
    // Writes the fields into the entry's first 56 bytes; the 16-bit fields
    // take the low 16 bits, the texts are cut to 20 and NUL-padded. The
    // check byte and the record part stay as they are.
    void ApplyTo(TextItem& item) const;
};

// The checks of the editor's fields; false with the message to show.
bool ParseByteField(const std::string& text, uint8_t& value, std::string& error);
bool ParseUnsignedField(const std::string& text, uint32_t& value, std::string& error);
