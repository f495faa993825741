#pragma once
// The protocol descriptor block that every descriptor plug-in returns. The
// application copies it and hands it unchanged to the text-reader plug-ins, so
// its byte layout is fixed: 636 bytes, little-endian, no header.

#include <cstddef>
#include <cstdint>

struct DlgInfo {
    // One address parameter of a text entry: a run of address bytes of the
    // device text record.
    struct AddressParam {
        uint8_t FirstByte;  // first address byte 1..5; 0 = parameter not used
        uint8_t LastByte;   // last address byte, inclusive
        uint8_t Column;     // 1-based position in the address text and the list
        uint8_t Reserved;   // 0
        int32_t EditId;     // edit control id; 0 = no edit
        int32_t HexPairs;   // 1: two hexadecimal digits per byte; 0: two decimal digits
    };

    // Value range of the address parameter with the same index.
    struct SpinRange {
        int32_t SpinId;  // up-down control id; 0 = edit, spin and label hidden
        int32_t Min;
        int32_t Max;
        uint8_t Radix;        // 10 or 16
        uint8_t Reserved[3];  // 0
        int32_t InitialValue;
    };

    static constexpr int ParamCount = 5;
    static constexpr int TitleCount = 20;
    static constexpr int TitleSize = 21;

    AddressParam AddressParams[ParamCount];
    SpinRange SpinRanges[ParamCount];
    uint8_t ZoneFirstColumn;
    uint8_t ZoneEndColumn;  // exclusive
    uint8_t ProtocolNumber;
    uint8_t Reserved1;  // 0
    int32_t ListId;
    int32_t CodeComboId;
    int32_t NextDetectorCheckId;
    int32_t ZoneDetCheckId;
    int32_t ZoneDetEditId;
    int32_t Text1EditId;
    int32_t Text2EditId;
    int32_t ImportButtonId;
    int32_t SpareId;
    uint8_t Line1TextStart;
    uint8_t CodeColumn;
    uint8_t DetectorColumn;
    uint8_t ZoneDetColumn;
    uint8_t Text1Column;
    uint8_t Text2Column;
    char ColumnTitles[TitleCount][TitleSize];  // NUL-padded, at most 20 characters
    uint8_t Reserved2[2];                      // 0
    int32_t ColumnCount;
    int32_t MaxDetector;
};

static_assert(sizeof(DlgInfo::AddressParam) == 12);
static_assert(offsetof(DlgInfo::AddressParam, FirstByte) == 0);
static_assert(offsetof(DlgInfo::AddressParam, LastByte) == 1);
static_assert(offsetof(DlgInfo::AddressParam, Column) == 2);
static_assert(offsetof(DlgInfo::AddressParam, Reserved) == 3);
static_assert(offsetof(DlgInfo::AddressParam, EditId) == 4);
static_assert(offsetof(DlgInfo::AddressParam, HexPairs) == 8);

static_assert(sizeof(DlgInfo::SpinRange) == 20);
static_assert(offsetof(DlgInfo::SpinRange, SpinId) == 0);
static_assert(offsetof(DlgInfo::SpinRange, Min) == 4);
static_assert(offsetof(DlgInfo::SpinRange, Max) == 8);
static_assert(offsetof(DlgInfo::SpinRange, Radix) == 12);
static_assert(offsetof(DlgInfo::SpinRange, Reserved) == 13);
static_assert(offsetof(DlgInfo::SpinRange, InitialValue) == 16);

static_assert(sizeof(DlgInfo) == 636);
static_assert(offsetof(DlgInfo, AddressParams) == 0x000);
static_assert(offsetof(DlgInfo, SpinRanges) == 0x03C);
static_assert(offsetof(DlgInfo, ZoneFirstColumn) == 0x0A0);
static_assert(offsetof(DlgInfo, ZoneEndColumn) == 0x0A1);
static_assert(offsetof(DlgInfo, ProtocolNumber) == 0x0A2);
static_assert(offsetof(DlgInfo, Reserved1) == 0x0A3);
static_assert(offsetof(DlgInfo, ListId) == 0x0A4);
static_assert(offsetof(DlgInfo, CodeComboId) == 0x0A8);
static_assert(offsetof(DlgInfo, NextDetectorCheckId) == 0x0AC);
static_assert(offsetof(DlgInfo, ZoneDetCheckId) == 0x0B0);
static_assert(offsetof(DlgInfo, ZoneDetEditId) == 0x0B4);
static_assert(offsetof(DlgInfo, Text1EditId) == 0x0B8);
static_assert(offsetof(DlgInfo, Text2EditId) == 0x0BC);
static_assert(offsetof(DlgInfo, ImportButtonId) == 0x0C0);
static_assert(offsetof(DlgInfo, SpareId) == 0x0C4);
static_assert(offsetof(DlgInfo, Line1TextStart) == 0x0C8);
static_assert(offsetof(DlgInfo, CodeColumn) == 0x0C9);
static_assert(offsetof(DlgInfo, DetectorColumn) == 0x0CA);
static_assert(offsetof(DlgInfo, ZoneDetColumn) == 0x0CB);
static_assert(offsetof(DlgInfo, Text1Column) == 0x0CC);
static_assert(offsetof(DlgInfo, Text2Column) == 0x0CD);
static_assert(offsetof(DlgInfo, ColumnTitles) == 0x0CE);
static_assert(offsetof(DlgInfo, Reserved2) == 0x272);
static_assert(offsetof(DlgInfo, ColumnCount) == 0x274);
static_assert(offsetof(DlgInfo, MaxDetector) == 0x278);

// The export of every descriptor plug-in.
extern "C" {
typedef const DlgInfo* (*GetDlgInfoFunc)();
}
