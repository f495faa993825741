#pragma once
// The permanent LED section "[PERMLED]": 16 pairs of numbers, carried unchanged.

#include <cstddef>
#include <cstdint>

#include "model/DataPool.h"

struct PermLedEntry {
    uint16_t Value1 = 0;
    uint8_t Value2 = 0;
    uint8_t Unused = 0;
    bool operator==(const PermLedEntry&) const = default;
};
static_assert(sizeof(PermLedEntry) == 4);
static_assert(offsetof(PermLedEntry, Value2) == 2);

class CPermled : public CDataPool {
public:
    static constexpr int EntryCount = 16;

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override;

    // Indexes 0 to 15; outside that range a get gives {0, 0} and a set does nothing.
    PermLedEntry GetPermLedEntry(uint8_t index) const;
    void SetPermLedEntry(uint8_t index, PermLedEntry entry);
    uint8_t GetPermLedCount() const { return EntryCount; }
    void ResetPermLeds();

private:
    PermLedEntry m_entries[EntryCount];
};
