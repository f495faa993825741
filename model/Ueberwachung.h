#pragma once
// The supervision section "[UEBERWACHUNG]": limits and options with which the
// FAT supervises its SIO loop and its supply loop.

#include <cstdint>

#include "model/DataPool.h"

class CUeberwachung : public CDataPool {
public:
    CUeberwachung() = default;
    CUeberwachung(const CUeberwachung&) = default;
    CUeberwachung& operator=(const CUeberwachung&) = default;
    bool operator==(const CUeberwachung& other) const;
    bool operator!=(const CUeberwachung& other) const { return !(*this == other); }

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override;

    void ResetSupervision() { *this = CUeberwachung(); }

    uint8_t AdDrop = 0;
    uint8_t SioAdOff = 0;  // 128 when the SIO AD supervision is off
    uint8_t KeepUbIsolator = 0;
    uint8_t AdCount = 40;
    uint8_t AdInc = 1;
    uint8_t AdDec = 5;
    uint8_t MinimumUb = 0;
    uint32_t Option1 = 0;
    uint32_t Option2 = 0;
    uint16_t LoopWord1 = 0;
    uint16_t LoopWord2 = 0;
    uint16_t LoopWord3 = 0;
    uint16_t LoopWord4 = 0;
    uint16_t GndInOffset = 0;
};
