#pragma once
// The fixed memory areas in which an older device (no pointer list) keeps
// its configuration: one area per project section at fixed addresses. The
// download selects the memory type (upper 16 bits of the address) and writes
// at the lower 16 bits; the read-back reads at the 32-bit address.

#include <cstddef>
#include <cstdint>

#include "model/SectionId.h"
#include "res/StrId.h"

// What the status line says while a part is downloaded and read back.
struct LegacyTexts {
    StrId download;
    StrId read;
};

struct LegacyArea {
    SectionId section;     // SectionId 5 (class texts) has no section
    uint16_t memoryType;   // download
    uint16_t address;      // download, within the memory type
    uint32_t length;       // download: capacity for the section's image
    bool zeroWhenEmpty;    // a section without an image still gets `length` cleared bytes
    uint32_t readAddress;  // read-back
    uint32_t readLength;
    bool readFill;  // fill detection (1 record of 0xFF) while reading
    LegacyTexts texts;
};

constexpr SectionId kClassTextArea = static_cast<SectionId>(5);

// In the order of both sequences; the LED list, the text pages and the GSM
// area are handled apart (see LegacyText* and LegacyGsm*).
// clang-format off
constexpr LegacyArea kLegacyHeaderArea{SectionId::Comment, 3, 0x8000, 0x7ED0, false, 0x38000, 0x8000, true,
                                       {StrId::TransferHeaderData, StrId::ReadingHeaderData}};
constexpr LegacyTexts kLegacyLedText{StrId::TransferingLedList, StrId::ReadingLedList};
constexpr LegacyArea kLegacyAreas[] = {
    {SectionId::Permled,  1, 0x0040, 48,     true,  0x10040, 48,     false,
     {StrId::TransferingPermLedData, StrId::ReadingPermLedData}},
    {SectionId::Config,   1, 0x0000, 64,     false, 0x10000, 64,     false,
     {StrId::TransferingConfigData,  StrId::ReadingConfigData}},
    {SectionId::TypClass, 1, 0x0070, 96,     true,  0x10070, 96,     false,
     {StrId::TransferingClassData,   StrId::ReadingClassData}},
    {kClassTextArea,      3, 0x0000, 64,     true,  0x30000, 64,     false,
     {StrId::TransferingClassText,   StrId::ReadingClassTextData}},
    {SectionId::Code,     1, 0x00B0, 96,     true,  0x100B0, 128,    false,
     {StrId::TransferingCodeData,    StrId::ReadingCodeData}},
    {SectionId::Event,    1, 0x0130, 0xFECF, true,  0x10130, 0xFED0, true,
     {StrId::TransferingEventData,   StrId::ReadingEventData}},
};
// clang-format on

// Texts: up to three pages of 0xFFF0 bytes in memory types 2, 5 and 6.
constexpr uint32_t kLegacyTextPage = 0xFFF0;
constexpr uint32_t kLegacyTextPageWithGsm = 0xFED0;  // the third page's read length with GSM
constexpr uint16_t kLegacyTextTypes[3] = {2, 5, 6};
constexpr LegacyTexts kLegacyTextText{StrId::TransferingTextData, StrId::ReadingTextData};
constexpr int32_t kLegacyTextFillRecords = 5;

// GSM (D-NET): memory type 3; 304 bytes at 0xFED0 for up to 8 entries,
// else 560 at 0xFDD0; read back as 545 bytes at 0x3FDD0.
constexpr uint16_t kLegacyGsmType = 3;
constexpr uint16_t kLegacyGsmSmall = 0xFED0;
constexpr uint32_t kLegacyGsmSmallLength = 304;
constexpr uint16_t kLegacyGsmLarge = 0xFDD0;
constexpr uint32_t kLegacyGsmLargeLength = 560;
constexpr uint32_t kLegacyGsmRead = 0x3FDD0;
constexpr uint32_t kLegacyGsmReadLength = 545;
constexpr LegacyTexts kLegacyGsmText{StrId::TransferingDNetData, StrId::ReadingDNetData};

// General settings byte 50 bit 0: a GSM module is present.
constexpr size_t kGsmFlagByte = 50;
inline bool HasGsmModule(const uint8_t* configBytes)
{
    return (configBytes[kGsmFlagByte] & 1) != 0;
}
