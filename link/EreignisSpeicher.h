#pragma once
// Where the device's event memory lies and how it is organised, and the
// parser that turns a copy of its ring buffer into event records. The caller
// reads the blocks itself (EventMemoryReader does it over the link).

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "link/DeviceInfo.h"
#include "link/EventRecord.h"

class EreignisSpeicher {
public:
    // Signals that the memory has the old layout (no magic at the base).
    struct OldStateMemOrgException {};

    static constexpr size_t kStateMemOrgSize = 40;
    static constexpr size_t kMemPtrOrgSize = 12;
    static constexpr size_t kEmemHeaderSize = 4;
    static constexpr size_t kBaseOffsetInPointerList = 25;
    static constexpr uint32_t kOldBufferOffset = 0x10000;
    static constexpr size_t kOldBufferSize = 32612;  // 526 slots of 62 bytes
    static constexpr uint32_t kOldRDIndexOffset = 596;
    static constexpr uint32_t kOldWRIndexOffset = 594;

    EreignisSpeicher();
    virtual ~EreignisSpeicher();

    virtual uint32_t SetBase(const PointerList& pointerList);
    virtual size_t GetStateMemOrgSize() const;
    // Throw OldStateMemOrgException when the block lacks the magic.
    virtual uint32_t GetMemPtrOrgAddress(const uint8_t* stateMemOrg) const;
    virtual size_t GetMemPtrOrgSize() const;
    virtual uint32_t GetEmemHeaderAddress(const uint8_t* stateMemOrg) const;
    virtual size_t GetEmemHeaderSize() const;
    virtual uint32_t GetEMemBufferAddress(const uint8_t* stateMemOrg) const;
    virtual size_t GetEMemBufferSize(const uint8_t* ememHeader) const;
    virtual uint16_t GetRDIndex(const uint8_t* memPtrOrg) const;
    virtual uint16_t GetWRIndex(const uint8_t* memPtrOrg) const;
    // Appends the events of slots `readIndex` up to, not including,
    // `writeIndex` (wrapping). False, with nothing added, when the buffer is
    // shorter than its header or cannot hold what the indices name.
    virtual bool ParseEvents(const uint8_t* buffer, size_t length, uint16_t readIndex, uint16_t writeIndex,
                             bool oldLayout);
    virtual size_t GetEventCount() const;
    // Throws std::out_of_range for an index beyond the parsed records.
    virtual const EventRecord& GetEvent(size_t index) const;
    virtual uint32_t GetOldEMemBufferAddress() const;
    virtual size_t GetOldEMemBufferSize() const;
    virtual uint32_t GetOldRDIndexAddress() const;
    virtual uint32_t GetOldWRIndexAddress() const;

    uint32_t GetBase() const { return m_base; }

    // Local time text of an event time stamp ("%d.%m.%y %H:%M:%S", without
    // the year for 2000).
    static std::string EventTimeText(uint32_t seconds);
    // European winter time by calendar: month 0-11, day of month, weekday
    // (Sunday 0), hour.
    static bool IsWinterTime(int month, int day, int weekday, int hour);
    static bool IsWinterTime(const std::tm& local)
    {
        return IsWinterTime(local.tm_mon, local.tm_mday, local.tm_wday, local.tm_hour);
    }

private:
    static void CheckMagic(const uint8_t* stateMemOrg);

    uint32_t m_base = 0;
    std::vector<EventRecord> m_events;
};
