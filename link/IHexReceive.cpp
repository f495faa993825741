// Receiving records and record streams from the device.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "link/IHex.h"

using namespace IHexResult;

namespace {

// Received records by the offset of their first byte from the start of the
// requested area.
using RecordMap = std::map<uint16_t, std::vector<uint8_t>>;

struct Coverage {
    size_t run = 0;    // bytes from the start covered without a gap
    bool gap = false;  // a record lies beyond the run before it reached `wanted`
};

// How far the records cover the first `wanted` bytes. Bytes that no record
// brought are not data, however many bytes the records hold together; a
// stream whose records do not begin at the start has a gap there.
Coverage Cover(const RecordMap& records, size_t wanted)
{
    Coverage c;
    for (const auto& [offset, bytes] : records) {
        if (c.run >= wanted)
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
    for (const auto& [offset, bytes] : records) {
        if (offset >= run)
            break;
        const size_t n = std::min(bytes.size(), run - offset);
        if (n > 0)  // an empty record has no bytes (and may have no storage)
            std::memcpy(buffer + offset, bytes.data(), n);
    }
    return run;
}

// Records kept by their address while the start of the area was not known,
// by their offset from `origin`, the address of the start.
RecordMap FromOrigin(const RecordMap& byAddress, uint16_t origin)
{
    RecordMap records;
    for (const auto& [address, bytes] : byAddress)
        records.emplace(static_cast<uint16_t>(address - origin), bytes);
    return records;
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

size_t CIHex::StreamByteLimit(size_t wanted)
{
    return 2 * wanted + kStreamByteMargin;
}

int CIHex::ReceiveData(uint8_t* buffer, size_t& length, uint16_t areaStart)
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
    size_t received = 0;  // bytes of the records received before that
    const size_t limit = StreamByteLimit(wanted);
    // The record address of the area's first byte: a device counts record
    // addresses from 0 there, or gives the low 16 bits of the device address
    // of each record's first byte. The first record that brings bytes to
    // either tells which; until then records are kept as counted from 0.
    std::optional<uint16_t> origin;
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
                const uint16_t address = record.GetAddress();
                if (!origin && size > 0 && (address == 0 || address == areaStart)) {
                    origin = address;
                    if (address != 0)
                        records = FromOrigin(records, address);
                }
                const uint16_t offset = static_cast<uint16_t>(address - origin.value_or(0));
                // A device that does not end its stream and never completes
                // the wanted bytes would keep the read going for ever: it is
                // stopped after a few records past the wanted length, or
                // after more bytes than the wanted ones twice over (repeats,
                // addresses that wrap), whatever the records' size and
                // addresses. A record without bytes counts as a full one.
                received += size > 0 ? size : CIHexRecord::kMaxData;
                if ((offset >= wanted && ++overrun > kOverrunRecords) || received > limit) {
                    SendCommand(1, m_addressHigh, 0);
                    return StreamOverrun;
                }
                // A record sent again (its acknowledgement was lost) replaces
                // the earlier copy and is counted once.
                std::vector<uint8_t>& kept = records[offset];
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
