// Receiving records and record streams from the device.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "link/IHex.h"

using namespace IHexResult;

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

int CIHex::ReceiveData(uint8_t* buffer, size_t& length, uint16_t areaStart, RecordAddressing* addressing)
{
    const size_t wanted = length;
    m_progressTotal = static_cast<int32_t>(wanted);
    m_progressPosition = 0;
    // A device sends each record after the one before it was acknowledged:
    // its stream begins at the start of the area and each record continues
    // where the one before it ended, or is that record once more (its
    // acknowledgement was lost). The bytes are taken only as they arrive so.
    std::vector<uint8_t> area(wanted);
    bool begun = false;  // a record with bytes was taken: `origin` is known
    // The record address of the area's first byte: a device counts record
    // addresses from 0 there, or gives the low 16 bits of the device address
    // of each record's first byte. The first record with bytes tells which
    // (where the two differ and the link does not know the device's form).
    uint16_t origin = 0;
    size_t last = 0;  // offset of the record last taken
    size_t next = 0;  // offset at which the next record continues
    bool any = false;
    bool ended = false;
    bool stopped = false;  // ended by the link with the end-of-file command
    int fillRun = 0;
    int naks = 0;
    int surplus = 0;      // records received after every wanted byte was there
    size_t received = 0;  // bytes of the records received before that
    const size_t limit = StreamByteLimit(wanted);
    static const char kAck[] = "\x06\r";
    static const char kNak[] = "\x15\r";
    // Whether a record at `address` can be the first of the stream.
    auto startsArea = [&](uint16_t address) {
        const RecordAddressing form = addressing ? *addressing : RecordAddressing::Unknown;
        const bool fromStart = address == 0 && form != RecordAddressing::DeviceAddress;
        const bool byDevice = address == areaStart && form != RecordAddressing::FromStart;
        return fromStart || byDevice;
    };
    // Places a record at `offset` (within the wanted bytes, clipped to them).
    auto take = [&](size_t offset, const uint8_t* data, size_t size) {
        const size_t n = std::min(size, wanted - offset);
        if (n > 0)
            std::memcpy(area.data() + offset, data, n);
        last = offset;
        next = offset + size;
        m_progressPosition = static_cast<int32_t>(std::min(next, wanted));
    };
    // The first `got` bytes are what the read received.
    auto deliver = [&](size_t got) {
        if (got > 0)  // an empty area has no storage
            std::memcpy(buffer, area.data(), got);
        length = got;
        return Ok;
    };
    // A record out of the stream's order: the device is stopped and the read
    // is incomplete (the read's rounds ask again).
    auto outOfOrder = [&] {
        SendCommand(1, m_addressHigh, 0);
        return ReadError;
    };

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
            const size_t size = record.GetLength();
            const uint16_t address = record.GetAddress();
            const size_t offset = static_cast<uint16_t>(address - origin);
            if (m_fillOn) {
                // The fill ends the stream only where the stream is in order
                // up to it: at a fill record that continues it. The record
                // last taken once more adds none to the run, and a fill
                // record anywhere else follows one that was lost (the bytes
                // between are not known to be fill): the order check below
                // takes it or ends the stream as incomplete.
                const bool fill = size > 0 && std::all_of(data, data + size,
                                                          [this](uint8_t b) { return b == m_fillByte; });
                const bool continues = (begun && next >= wanted) ||
                                       (begun ? offset == next : startsArea(address));
                if (!fill)
                    fillRun = 0;
                else if (continues)
                    ++fillRun;
                if (fill && continues && fillRun >= m_fillCount) {
                    SendCommand(1, m_addressHigh, 0);
                    stopped = true;
                    ended = true;
                    break;
                }
            }
            if (begun && next >= wanted) {
                // Every wanted byte is here; what follows is more than was
                // asked for (a longer block, or 16-bit addresses that wrapped
                // round to the start) and must not replace what was read,
                // unless it is the last record once more. A few such records
                // are taken in case the end-of-file record follows, then the
                // stream is ended as at the fill.
                if (++surplus > kOverrunRecords) {
                    SendCommand(1, m_addressHigh, 0);
                    stopped = true;
                    ended = true;
                    break;
                }
                if (size > 0 && offset == last)
                    take(offset, data, size);
            } else {
                // A device that does not end its stream and never completes
                // the wanted bytes (a record sent again and again) would keep
                // the read going for ever: it is stopped after more bytes
                // than the wanted ones twice over, whatever the records' size.
                // A record without bytes counts as a full one.
                received += size > 0 ? size : CIHexRecord::kMaxData;
                if (received > limit) {
                    SendCommand(1, m_addressHigh, 0);
                    return StreamOverrun;
                }
                if (size == 0) {
                    // No bytes to place.
                } else if (!begun) {
                    if (!startsArea(address))
                        return outOfOrder();
                    origin = address;
                    begun = true;
                    take(0, data, size);
                } else if (offset == last || offset == next) {
                    // The record once more (it replaces the earlier copy), or
                    // the next one.
                    take(offset, data, size);
                } else {
                    return outOfOrder();
                }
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
        const size_t got = std::min(next, wanted);
        if (ended) {
            if (!stopped && SendBytes(kAck, 2) != 0)
                return NoAckNak;
            // The stream ended (by the device, at the fill or after the
            // wanted bytes): what it brought from the start is received. A
            // device that ended it right after the wanted bytes, with its
            // records counted in the form that differs from the other one
            // here, has shown how it counts.
            if (addressing && *addressing == RecordAddressing::Unknown && areaStart != 0 && !stopped &&
                surplus == 0 && got == wanted && begun) {
                *addressing = origin == 0 ? RecordAddressing::FromStart : RecordAddressing::DeviceAddress;
            }
            return deliver(got);
        }
        // The device went quiet in mid-stream: ask it to repeat.
        if (SendBytes(kNak, 2) != 0)
            return NoAckNak;
        if (got >= wanted)
            return deliver(got);
        if (++naks >= kStreamNaks)
            return TooManyRepeats;
    }
}
