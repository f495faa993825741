#pragma once
// The serial interface section "[Sio]": the FAT's two serial interfaces, one
// of which is normally the panel interface.

#include <cstdint>

#include "model/DataPool.h"
#include "model/StaticArray.h"

// Parity codes of an entry. The general settings keep the panel interface's
// as a letter: 'n', 'o', 'e', '0' (space), '1' (mark).
namespace SioEntryParity {
constexpr uint8_t None = 0;
constexpr uint8_t Odd = 1;
constexpr uint8_t Even = 2;
constexpr uint8_t Space = 3;  // parity bit always 0
constexpr uint8_t Mark = 4;   // parity bit always 1
}

struct SioEntry {
    uint8_t Kind = 1;  // 0x80 panel interface, 3 GSM module
    uint32_t Baud = 1200;
    uint8_t DataBits = 7;
    uint8_t Parity = SioEntryParity::Even;
    uint8_t StopBits = 2;
    uint8_t SioReserved = 0;
    uint32_t Port = 0;
    uint32_t SioExtra = 0;
    bool operator==(const SioEntry&) const = default;
};

class CSio : public CDataPool {
public:
    static constexpr size_t EntryCount = 2;
    static constexpr uint8_t PanelInterfaceKind = 0x80;
    static constexpr uint8_t GsmModuleKind = 3;

    CSio() = default;
    CSio(const CSio&) = default;
    CSio& operator=(const CSio&) = default;
    bool operator==(const CSio& other) const { return m_entries == other.m_entries; }

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override;

    // Entries 0 and 1; other indexes throw std::out_of_range.
    SioEntry GetSioEntry(size_t index) const { return m_entries[index]; }
    SioEntry* GetSioEntryPtr(size_t index) { return &m_entries[index]; }
    void SetSioEntry(size_t index, const SioEntry& entry) { m_entries[index] = entry; }
    void ResetSio() { m_entries = static_array<SioEntry, EntryCount>(); }

private:
    static_array<SioEntry, EntryCount> m_entries;
};
