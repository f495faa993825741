#pragma once
// The LED section "[LED]": 3000 entries of two panel code bytes and a colour.

#include <cstddef>
#include <cstdint>

#include "model/DataPool.h"

struct LedEntry {
    uint8_t CodeByte0;
    uint8_t CodeByte1;
    char Colour;  // 'r', 'y', 'b', 'g', 'w', 'o'
    bool IsEmpty() const { return CodeByte0 == 0xFF && CodeByte1 == 0xFF; }
    bool operator==(const LedEntry&) const = default;
};
static_assert(sizeof(LedEntry) == 3);
static_assert(offsetof(LedEntry, CodeByte1) == 1);
static_assert(offsetof(LedEntry, Colour) == 2);

// One LED line read as sscanf(line, "%u %u %u %u %u %u %u %u %u %u %u %3s",
// ...) reads it, with its result: quickly for the plain lines this program
// writes, by sscanf itself for any other.
int ScanLedLine(const char* line, unsigned (&numbers)[11], char (&word)[4]);

class CLed : public CDataPool {
public:
    static constexpr int EntryCount = 3000;
    static constexpr uint32_t ImageSize = 2999 * 3;
    static constexpr LedEntry SpareEntry = {0xFF, 0xFF, 0};

    CLed();

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override;
    // Entries 1 to 2999, three bytes each, at most `length` bytes.
    void GetDeviceImage(uint8_t* buffer, uint32_t& length) override;
    bool SetDeviceImage(const uint8_t* buffer, uint32_t length) override;

    // Numbers 1 to 2999; any other gives the spare entry, or changes nothing.
    LedEntry GetLedEntry(uint16_t number) const;
    void SetLedEntry(uint16_t number, LedEntry entry);
    // The next used entry from base + step, moving away from base; see the
    // data access interface.
    int32_t FindUsedLed(uint16_t base, int32_t* step) const;
    uint16_t FindLed(uint8_t code1, uint8_t code2) const;
    uint32_t CountUsedLeds() const;
    void ResetLeds();
    uint32_t GetUsedLines() const { return m_usedLines; }
    // Entry 0 too, for the file form.
    const LedEntry& RawEntry(int index) const { return m_entries[index]; }

private:
    LedEntry m_entries[EntryCount];
    uint32_t m_usedLines = 0;
};
