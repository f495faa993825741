#pragma once
// The general settings section "[CONFIG]": one 64-byte record that travels
// unchanged between the project file, the editors and the device.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "model/DataPool.h"

static_assert(std::endian::native == std::endian::little,
              "the settings record keeps its 16-bit values little-endian in place");

#pragma pack(push, 1)
struct ConfigRecord {
    uint8_t ICDeep[2];
    uint16_t ZetaAddress;  // FAP address of the FAT on the panel side
    uint16_t SIObaud;      // panel interface baud rate as a number
    char SIOparity;        // 'n', 'o', 'e', '0', '1'
    uint8_t Protocol;      // the protocol number
    uint8_t ZetaCtrl;      // bit 6 selective mode, bit 7 redundant Dual485
    uint8_t PermLEDNr;
    uint8_t ClassNr;
    uint8_t CodeNr;
    uint16_t EventNr;
    uint8_t OptionFlags1;  // bit 2: three display rows per event
    uint8_t Ctrl1;         // bit 0: transmitter feedback input used
    uint8_t Ctrl2;         // bits 0-4: ESPA flags
    uint8_t Sys[12];       // byte 11: redundant-RT connection bits
    uint8_t Printer;
    uint16_t ExtendWord;
    uint8_t Norvikadr;  // network address of the FAT
    uint8_t IntEventLatches;
    uint8_t IntEventMask[16];
    uint8_t lkgdisp;  // bit 0: GSM module present
    uint8_t LEDIntensity;
    uint8_t SelfChkLen;  // test duration
    uint8_t Impuls;
    uint8_t SIOProtChk;
    uint8_t Special[8];
    uint8_t FileOnly;  // kept in the project file only, not in the device image
};
#pragma pack(pop)

static_assert(sizeof(ConfigRecord) == 64);
static_assert(offsetof(ConfigRecord, ICDeep) == 0);
static_assert(offsetof(ConfigRecord, ZetaAddress) == 2);
static_assert(offsetof(ConfigRecord, SIObaud) == 4);
static_assert(offsetof(ConfigRecord, SIOparity) == 6);
static_assert(offsetof(ConfigRecord, Protocol) == 7);
static_assert(offsetof(ConfigRecord, ZetaCtrl) == 8);
static_assert(offsetof(ConfigRecord, PermLEDNr) == 9);
static_assert(offsetof(ConfigRecord, ClassNr) == 10);
static_assert(offsetof(ConfigRecord, CodeNr) == 11);
static_assert(offsetof(ConfigRecord, EventNr) == 12);
static_assert(offsetof(ConfigRecord, OptionFlags1) == 14);
static_assert(offsetof(ConfigRecord, Ctrl1) == 15);
static_assert(offsetof(ConfigRecord, Ctrl2) == 16);
static_assert(offsetof(ConfigRecord, Sys) == 17);
static_assert(offsetof(ConfigRecord, Printer) == 29);
static_assert(offsetof(ConfigRecord, ExtendWord) == 30);
static_assert(offsetof(ConfigRecord, Norvikadr) == 32);
static_assert(offsetof(ConfigRecord, IntEventLatches) == 33);
static_assert(offsetof(ConfigRecord, IntEventMask) == 34);
static_assert(offsetof(ConfigRecord, lkgdisp) == 50);
static_assert(offsetof(ConfigRecord, LEDIntensity) == 51);
static_assert(offsetof(ConfigRecord, SelfChkLen) == 52);
static_assert(offsetof(ConfigRecord, Impuls) == 53);
static_assert(offsetof(ConfigRecord, SIOProtChk) == 54);
static_assert(offsetof(ConfigRecord, Special) == 55);
static_assert(offsetof(ConfigRecord, FileOnly) == 63);

class CConfig : public CDataPool {
public:
    CConfig();
    CConfig(const CConfig& other);
    CConfig& operator=(const CConfig& other);

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override;
    // The 64 bytes of the record, at most `length` of them.
    void GetDeviceImage(uint8_t* buffer, uint32_t& length) override;

    ConfigRecord* GetConfigRecord() { return &m_record; }
    ConfigRecord* GetConfigRecordForUpdate() { return &m_record; }
    const ConfigRecord& Record() const { return m_record; }
    void ResetConfig() { m_record = m_default; }

private:
    ConfigRecord m_record;
    ConfigRecord m_default;
};
