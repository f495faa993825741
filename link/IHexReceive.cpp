// Receiving records and record streams from the device.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "link/IHex.h"

using namespace IHexResult;

namespace {

using RecordMap = std::map<uint16_t, std::vector<uint8_t>>;

struct Coverage {
    size_t run = 0;    // bytes from the start covered without a gap
    bool gap = false;  // a record within the wanted bytes lies beyond the run
};

// How far the records, placed at their offset from the lowest address,
// cover the first `wanted` bytes. Bytes that no record brought are not data,
// however many bytes the records hold together.
Coverage Cover(const RecordMap& records, size_t wanted)
{
    Coverage c;
    if (records.empty())
        return c;
    const uint16_t lowest = records.begin()->first;
    for (const auto& [address, bytes] : records) {
        const size_t offset = static_cast<size_t>(address - lowest);
        if (offset >= wanted)
            break;
        if (bytes.empty())
            continue;
        if (offset > c.run) {
            c.gap = true;
            break;
        }
        c.run = std::max(c.run, std::min(offset + bytes.size(), wanted));
    }
    return c;
}

// Places the records' bytes within the first `run` bytes (a run that Cover
// found) into `buffer`; returns the run.
size_t AssembleRecords(const RecordMap& records, uint8_t* buffer, size_t run)
{
    if (!records.empty()) {
        const uint16_t lowest = records.begin()->first;
        for (const auto& [address, bytes] : records) {
            const size_t offset = static_cast<size_t>(address - lowest);
            if (offset >= run)
                break;
            const size_t n = std::min(bytes.size(), run - offset);
            if (n > 0)  // an empty record has no bytes (and may have no storage)
                std::memcpy(buffer + offset, bytes.data(), n);
        }
    }
    return run;
}

}

int CIHex::ReceiveRecord(CIHexRecord& record)
{
    uint8_t collected[kRecordBuffer];
    size_t n = 0;
    if (m_carryLength < kRecordBuffer) {
        std::memcpy(collected, m_carry, m_carryLength);
        n = m_carryLength;
    }
    m_carryLength = 0;
    size_t room = kRecordBuffer - n;
    if (room > 0 && m_port->Read(Channel(), collected + n, room))
        n += room;

    int lastWait = 0;
    for (int round = 0; round < kRecordReads; ++round) {
        if (const void* cr = std::memchr(collected, '\r', n)) {
            size_t lineLength = static_cast<const uint8_t*>(cr) - collected + 1;
            int parsed = record.Parse(reinterpret_cast<const char*>(collected), lineLength);
            if (parsed == Ok)
                return Ok;
            // Rejected with the reason, so that the device repeats it.
            char nak[8];
            int len = std::snprintf(nak, sizeof nak, "\x15%x\r", CIHexRecord::NakCode(parsed));
            SendBytes(nak, static_cast<size_t>(len));
            n = 0;
        }
        if (n == kRecordBuffer)
            n = 0;  // a full buffer without a line end holds no record
        room = kRecordBuffer - n;
        lastWait = WaitChunk(collected + n, room);
        if (lastWait == Cancelled)
            return Cancelled;
        if (lastWait == 0)
            n += room;
    }
    return lastWait != 0 ? lastWait : TooManyRepeats;
}

size_t CIHex::StreamRecordLimit(size_t wanted)
{
    return 2 * ((wanted + CIHexRecord::kMaxData - 1) / CIHexRecord::kMaxData) + kStreamRecordMargin;
}

int CIHex::ReceiveData(uint8_t* buffer, size_t& length)
{
    size_t wanted = length;
    m_progressTotal = static_cast<int32_t>(wanted);
    RecordMap records;
    size_t held = 0;  // data bytes of the records kept, for the progress
    bool any = false;
    bool ended = false;
    bool stopped = false;   // ended by the link with the end-of-file command
    bool complete = false;  // the records kept cover every wanted byte
    int fillRun = 0;
    int naks = 0;
    int overrun = 0;      // records received that lie wholly past the wanted length
    int surplus = 0;      // records received after every wanted byte was there
    size_t received = 0;  // records received before that
    const size_t limit = StreamRecordLimit(wanted);
    static const char kAck[] = "\x06\r";
    static const char kNak[] = "\x15\r";

    for (;;) {
        int result = Ok;
        while (!ended) {
            if (m_cancel)
                break;
            CIHexRecord record;
            result = ReceiveRecord(record);
            if (result != Ok)
                break;
            any = true;
            if (record.GetType() == 0x01) {
                ended = true;
                break;
            }
            const uint8_t* data = record.Data();
            size_t size = record.GetLength();
            if (m_fillOn) {
                bool fill = size > 0 &&
                            std::all_of(data, data + size, [this](uint8_t b) { return b == m_fillByte; });
                fillRun = fill ? fillRun + 1 : 0;
                if (fill && fillRun >= m_fillCount) {
                    SendCommand(1, m_addressHigh, 0);
                    stopped = true;
                    ended = true;
                    break;
                }
            }
            if (complete) {
                // Every wanted byte is here; what follows is more than was
                // asked for (a longer block, or 16-bit addresses that wrapped
                // round to the start) and must not replace what was read. A
                // few such records are taken in case the end-of-file record
                // follows, then the stream is ended as at the fill.
                if (++surplus > kOverrunRecords) {
                    SendCommand(1, m_addressHigh, 0);
                    stopped = true;
                    ended = true;
                    break;
                }
            } else {
                // A device that does not end its stream and never completes
                // the wanted bytes would keep the read going for ever: it is
                // stopped after a few records past the wanted length, or
                // after more records than the wanted bytes need twice over
                // (repeats, addresses that wrap), whatever their addresses.
                const bool past = !records.empty() && record.GetAddress() >= records.begin()->first &&
                                  size_t(record.GetAddress() - records.begin()->first) >= wanted;
                if ((past && ++overrun > kOverrunRecords) || ++received > limit) {
                    SendCommand(1, m_addressHigh, 0);
                    return StreamOverrun;
                }
                // A record sent again (its acknowledgement was lost) replaces
                // the earlier copy and is counted once.
                std::vector<uint8_t>& kept = records[record.GetAddress()];
                const size_t shownBefore = std::min(held, wanted);
                held = held - kept.size() + size;
                kept.assign(data, data + size);
                complete = held >= wanted && Cover(records, wanted).run >= wanted;
                m_progressPosition += static_cast<int32_t>(std::min(held, wanted)) -
                                      static_cast<int32_t>(shownBefore);
            }
            if (SendBytes(kAck, 2) != 0) {
                result = NoAckNak;
                break;
            }
        }

        if (result != Ok && result != Timeout)
            return result;
        if (!any)
            return NoRecord;
        if (m_cancel)
            return Cancelled;
        if (ended) {
            if (!stopped && SendBytes(kAck, 2) != 0)
                return NoAckNak;
            // The stream ended (by the device, at the fill or after the
            // wanted bytes) with a hole in what it sent; without one, what
            // the records cover is received.
            const Coverage c = Cover(records, wanted);
            if (c.gap)
                return ReadError;
            length = AssembleRecords(records, buffer, c.run);
            return Ok;
        }
        // The device went quiet in mid-stream: ask it to repeat.
        if (SendBytes(kNak, 2) != 0)
            return NoAckNak;
        if (Cover(records, wanted).run >= wanted) {
            length = AssembleRecords(records, buffer, wanted);
            return Ok;
        }
        if (++naks >= kStreamNaks)
            return TooManyRepeats;
    }
}
