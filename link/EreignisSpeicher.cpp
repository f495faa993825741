/*
 * Computes the event memory's addresses from a base taken from the pointer list and parses a
 * copied ring buffer into records. SetBase must run first because every address adds m_base. The
 * new layout's addresses come from offsets in the state block, which is checked for the magic
 * first; the old layout uses fixed offsets. None of the methods clears m_events, so the events of
 * several parsed buffers accumulate.
 */
#include "link/EreignisSpeicher.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/LocalTime.h"

namespace {

constexpr char kMagic[8] = {'s', 'p', 't', 'r', 'O', 'n', 'y', 'x'};
constexpr size_t kMemPtrOrgOffsetAt = 24;
constexpr size_t kEmemHeaderOffsetAt = 32;
constexpr size_t kReservedEvents = 150;

}

EreignisSpeicher::EreignisSpeicher()
{
    m_events.reserve(kReservedEvents);
}

EreignisSpeicher::~EreignisSpeicher() = default;

uint32_t EreignisSpeicher::SetBase(const PointerList& pointerList)
{
    // The base is read as a little-endian 32-bit value at byte 25 of the list.
    m_base = GetLe32(pointerList.data() + kBaseOffsetInPointerList);
    return m_base;
}

size_t EreignisSpeicher::GetStateMemOrgSize() const
{
    return kStateMemOrgSize;
}

void EreignisSpeicher::CheckMagic(const uint8_t* stateMemOrg)
{
    // A mismatch throws, and callers take that as the old layout.
    if (std::memcmp(stateMemOrg, kMagic, sizeof kMagic) != 0)
        throw OldStateMemOrgException{};
}

uint32_t EreignisSpeicher::GetMemPtrOrgAddress(const uint8_t* stateMemOrg) const
{
    CheckMagic(stateMemOrg);
    return m_base + GetLe32(stateMemOrg + kMemPtrOrgOffsetAt);
}

size_t EreignisSpeicher::GetMemPtrOrgSize() const
{
    return kMemPtrOrgSize;
}

uint32_t EreignisSpeicher::GetEmemHeaderAddress(const uint8_t* stateMemOrg) const
{
    CheckMagic(stateMemOrg);
    return m_base + GetLe32(stateMemOrg + kEmemHeaderOffsetAt);
}

size_t EreignisSpeicher::GetEmemHeaderSize() const
{
    return kEmemHeaderSize;
}

uint32_t EreignisSpeicher::GetEMemBufferAddress(const uint8_t* stateMemOrg) const
{
    // The buffer starts at its header, so its size below includes the header.
    return GetEmemHeaderAddress(stateMemOrg);
}

size_t EreignisSpeicher::GetEMemBufferSize(const uint8_t* ememHeader) const
{
    // The size is the header plus slot size times slot count; for example, 64-byte slots × 100
    // gives 4 + 6400 = 6404.
    return kEmemHeaderSize + size_t(GetLe16(ememHeader)) * GetLe16(ememHeader + 2);
}

// The write index sits at offset 0 and the read index at offset 2.
uint16_t EreignisSpeicher::GetRDIndex(const uint8_t* memPtrOrg) const
{
    return GetLe16(memPtrOrg + 2);
}

uint16_t EreignisSpeicher::GetWRIndex(const uint8_t* memPtrOrg) const
{
    return GetLe16(memPtrOrg);
}

bool EreignisSpeicher::ParseEvents(const uint8_t* buffer, size_t length, uint16_t readIndex,
                                   uint16_t writeIndex, bool oldLayout)
{
    size_t slotSize, copySize, slots;
    const uint8_t* data;
    if (oldLayout) {
        if (length < kEventRecordSize)
            return false;
        // The old layout has no header: fixed-size slots are packed from the start.
        slotSize = copySize = kEventRecordSize;
        slots = length / kEventRecordSize;
        data = buffer;
    } else {
        if (length < kEmemHeaderSize)
            return false;
        slotSize = GetLe16(buffer);
        // A slot size of 0 would divide by zero; event files come from outside.
        if (slotSize == 0)
            return false;
        // A slot longer than a record is cut to the record size. A shorter one leaves the rest of
        // the zeroed record at zero.
        copySize = std::min(slotSize, kEventRecordSize);
        // The header's count is capped by what the data holds; 100 slots of 64 bytes with 3204
        // bytes after the header give 50.
        slots = std::min<size_t>(GetLe16(buffer + 2), (length - kEmemHeaderSize) / slotSize);
        data = buffer + kEmemHeaderSize;
    }
    // Equal indices mean empty: the call succeeds with nothing added.
    if (readIndex == writeIndex)
        return true;
    // Indices beyond the slots held would read past the buffer. A write index
    // equal to the slot count is harmless: it stops at the last slot.
    if (readIndex >= slots || writeIndex > slots)
        return false;

    // When the indices wrap, the count runs to the end and then from 0. For example, with 10
    // slots, read 8 and write 2 give 4 slots: 8, 9, 0 and 1.
    size_t count = readIndex < writeIndex ? size_t(writeIndex - readIndex) : slots - readIndex + writeIndex;
    size_t i = readIndex;
    for (size_t k = 0; k < count; ++k) {
        EventRecord record{};
        std::memcpy(record.Bytes(), data + i * slotSize, copySize);
        // Empty slots are read but not kept.
        if (record.HoldsEvent())
            m_events.push_back(record);
        if (++i == slots)
            i = 0;
    }
    return true;
}

size_t EreignisSpeicher::GetEventCount() const
{
    return m_events.size();
}

const EventRecord& EreignisSpeicher::GetEvent(size_t index) const
{
    return m_events.at(index);
}

uint32_t EreignisSpeicher::GetOldEMemBufferAddress() const
{
    return m_base + kOldBufferOffset;
}

size_t EreignisSpeicher::GetOldEMemBufferSize() const
{
    return kOldBufferSize;
}

uint32_t EreignisSpeicher::GetOldRDIndexAddress() const
{
    return m_base + kOldRDIndexOffset;
}

uint32_t EreignisSpeicher::GetOldWRIndexAddress() const
{
    return m_base + kOldWRIndexOffset;
}

bool EreignisSpeicher::IsWinterTime(int month, int day, int weekday, int hour)
{
    // Months are 0-based: January, February, November and December are winter, and April to
    // September are summer. Only March and October depend on their last Sunday.
    if (month <= 1 || month >= 10)
        return true;
    if (month >= 3 && month <= 8)
        return false;
    const bool march = month == 2;
    // d is the date of the latest Sunday on or before this day. Since March and October have 31
    // days, d ≥ 25 means it is the last Sunday; for example, Wednesday the 28th gives d = 25.
    int d = day - weekday;
    bool afterLastSunday;
    if (d < 25)
        afterLastSunday = false;
    else if (weekday != 0)
        afterLastSunday = true;
    else
        afterLastSunday = hour >= 2;  // the last Sunday itself switches at 02:00
    // March is winter before its switch and October after its switch.
    return march ? !afterLastSunday : afterLastSunday;
}

std::string EreignisSpeicher::EventTimeText(uint32_t seconds)
{
    // The device counts from 2000-01-01 in standard time.
    std::tm base{};
    base.tm_year = 100;
    base.tm_mon = 0;
    base.tm_mday = 1;
    base.tm_isdst = 0;
    // With tm_isdst 0, the base is 2000-01-01 00:00 in local standard time. Failure throws.
    time_t epoch = std::mktime(&base);
    if (epoch == time_t(-1))
        throw std::invalid_argument("event time base");
    time_t t = epoch + time_t(int64_t(seconds));

    std::tm local{};
    // The device's clock does not follow the PC's summer time: take off the
    // hour that the conversion put on. Only when it did, so that a PC without
    // summer time shows the device's time unchanged.
    if (LocalTime(t, local) && local.tm_isdst > 0 && !IsWinterTime(local)) {
        local.tm_hour -= 1;
        t = std::mktime(&local);
    }
    // Converts once more after any correction; a failed conversion gives empty text.
    if (!LocalTime(t, local))
        return {};
    char text[64];
    const char* format = local.tm_year == 100 ? "%d.%m. %H:%M:%S" : "%d.%m.%y %H:%M:%S";
    size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}
