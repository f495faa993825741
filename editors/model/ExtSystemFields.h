#pragma once
// The fields of the extended system settings: each shows one part of bytes
// 0 to 62 of the settings record with a printf form and reads it back with a
// scanf form.

#include <cstdint>
#include <string>
#include <vector>

struct ExtSystemField {
    std::string label;  // "Sys[12] (->hex)[3]" style for array members
    int controlId;
    int offset;              // byte offset in the record
    int width;               // 1 or 2 bytes (16-bit values little-endian)
    const char* showFormat;  // "%d", "%c", "%x", "%#.2x", "%#.4x"
    const char* readFormat;  // "%d", "%c", "%x"
    int maxChars;            // input limit of the edit; 0 for none
};

// The fields in the order the dialog shows them.
const std::vector<ExtSystemField>& ExtSystemFields();

// The text of the field in the 64-byte block.
std::string ExtFieldText(const uint8_t* block, const ExtSystemField& field);
// Reads at most 9 characters of `text` with the field's read form into an
// integer that starts at 0, and stores its low 8 or 16 bits.
void StoreExtField(uint8_t* block, const ExtSystemField& field, const std::string& text);
