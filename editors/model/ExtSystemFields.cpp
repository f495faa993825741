/*
 * Describes each byte of the extended settings record as a field with a label, control id, offset,
 * width and the printf and scanf forms that show and read it. ExtSystemFields builds this list
 * once, and the dialog uses it with ExtFieldText to fill its edits and with StoreExtField to write
 * them back. Both work on a block of bytes and read or write little-endian 16-bit values at the
 * field's offset.
 */
#include "editors/model/ExtSystemFields.h"

#include <cstdio>
#include <cstring>

namespace {

// Each entry lists label, control id, offset, width, show form, read form and input limit. The
// offsets run without gaps from byte 0 to byte 62.
std::vector<ExtSystemField> BuildFields()
{
    // clang-format off
    std::vector<ExtSystemField> f = {
        {"ICDeep[0]", 1046, 0, 1, "%d", "%d", 0},
        {"ICDeep[1]", 1047, 1, 1, "%d", "%d", 0},
        {"ZetaAddress", 1048, 2, 2, "%d", "%d", 0},
        {"SIObaud", 1049, 4, 2, "%d", "%d", 0},
        {"SIOparity", 1063, 6, 1, "%c", "%c", 0},
        {"Protocol", 1050, 7, 1, "%d", "%d", 0},
        {"ZetaCtrl (0x)", 1051, 8, 1, "%#.2x", "%x", 0},
        {"PermLEDNr", 1052, 9, 1, "%d", "%d", 0},
        {"ClassNr", 1053, 10, 1, "%d", "%d", 0},
        {"CodeNr", 1054, 11, 1, "%d", "%d", 0},
        {"EventNr", 1055, 12, 2, "%d", "%d", 0},
        {"OptionFlags1", 1056, 14, 1, "%#.2x", "%x", 0},
        {"Ctrl 1 (0x)", 1057, 15, 1, "%#.2x", "%x", 0},
        {"Ctrl 2 (0x)", 1058, 16, 1, "%#.2x", "%x", 0},
    };
    // clang-format on
    const int sysIds[12] = {1059, 1060, 1061, 1062, 1097, 1098, 1099, 1100, 1101, 1102, 1103, 1104};
    // The twelve Sys bytes take offsets 17 to 28, but their control ids are split into two runs.
    // Each has a two-character input limit.
    for (int i = 0; i < 12; ++i)
        f.push_back({"Sys[12] (->hex)[" + std::to_string(i) + "]", sysIds[i], 17 + i, 1, "%x", "%x", 2});
    f.push_back({"Printer", 1064, 29, 1, "%d", "%d", 0});
    f.push_back({"ExtendWord (0x)", 1065, 30, 2, "%#.4x", "%x", 0});
    f.push_back({"Norvikadr", 1066, 32, 1, "%d", "%d", 0});
    f.push_back({"IntEventLatches", 1067, 33, 1, "%d", "%d", 0});
    // Sixteen mask bytes at offsets 34 to 49, with control ids 1068 to 1083.
    for (int i = 0; i < 16; ++i)
        f.push_back({"IntEventMask (0x)[" + std::to_string(i) + "]", 1068 + i, 34 + i, 1, "%x", "%x", 0});
    f.push_back({"lkgdisp", 1084, 50, 1, "%d", "%d", 0});
    f.push_back({"LEDIntensity", 1085, 51, 1, "%d", "%d", 0});
    f.push_back({"SelfChkLen", 1086, 52, 1, "%d", "%d", 0});
    f.push_back({"Impuls", 1087, 53, 1, "%d", "%d", 0});
    f.push_back({"SIOProtChk", 1088, 54, 1, "%d", "%d", 0});
    // The last eight bytes, offsets 55 to 62, with control ids 1089 to 1096.
    for (int i = 0; i < 8; ++i)
        f.push_back({"Special (0x)[" + std::to_string(i) + "]", 1089 + i, 55 + i, 1, "%x", "%x", 0});
    return f;
}

unsigned ReadValue(const uint8_t* block, const ExtSystemField& field)
{
    unsigned v = block[field.offset];
    if (field.width == 2)
        v |= static_cast<unsigned>(block[field.offset + 1]) << 8;
    return v;
}

}

const std::vector<ExtSystemField>& ExtSystemFields()
{
    // Built on the first call and kept for the rest of the program.
    static const std::vector<ExtSystemField> fields = BuildFields();
    return fields;
}

std::string ExtFieldText(const uint8_t* block, const ExtSystemField& field)
{
    const unsigned value = ReadValue(block, field);
    char buf[32];
    // "%c" and "%d" get the value converted to the type they print; the hex forms take the
    // unsigned value directly. "%#.2x" shows 5 as "0x05" but 0 as "00", because '#' adds no prefix
    // to zero.
    if (std::strcmp(field.showFormat, "%c") == 0)
        std::snprintf(buf, sizeof buf, "%c", static_cast<char>(value));
    else if (std::strcmp(field.showFormat, "%d") == 0)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
    else
        std::snprintf(buf, sizeof buf, field.showFormat, value);
    // A NUL parity letter shows as an empty field.
    return std::string(buf, std::strlen(buf));
}

void StoreExtField(uint8_t* block, const ExtSystemField& field, const std::string& text)
{
    const std::string head = text.substr(0, 9);
    unsigned value = 0;
    if (std::strcmp(field.readFormat, "%c") == 0) {
        // Only the first character is stored; an empty edit stores 0.
        value = head.empty() ? 0u : static_cast<unsigned char>(head[0]);
    } else if (std::strcmp(field.readFormat, "%d") == 0) {
        int v = 0;
        // A text that does not read as a number leaves v at 0. A negative number wraps, so "-5" in
        // a one-byte field stores 0xFB.
        std::sscanf(head.c_str(), "%d", &v);
        value = static_cast<unsigned>(v);
    } else {
        // "%x" accepts a leading "0x", so the texts shown with "%#.2x" read back unchanged.
        std::sscanf(head.c_str(), "%x", &value);
    }
    // Higher bits are dropped: "300" in a one-byte field stores 44.
    block[field.offset] = static_cast<uint8_t>(value & 0xFF);
    if (field.width == 2)
        block[field.offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
