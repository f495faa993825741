/*
 * Reads the device's event memory over the link in stages. First it reads the state block at the
 * base taken from the pointer list. It then reads either the index block and the header (new
 * layout) or the two fixed index addresses (old layout), and finally the ring buffer, which is
 * handed to ParseEvents. Every read goes through ReadRange or ReadGrowing, which split requests at
 * 64 KB page boundaries because one ReadMemoryAt stream carries at most a page. Each block is
 * traced under its own name, and the first link result other than Ok ends the read with it stored
 * in r.linkResult.
 */
#include "link/EventMemoryReader.h"

#include <algorithm>

#include "link/DeviceMemory.h"
#include "link/EventTrace.h"
#include "link/IHex.h"
#include "res/ResString.h"

namespace {

// Size of one address page: no single ReadMemoryAt call crosses a multiple of this.
constexpr uint32_t kPage = 0x10000;

void Trace(EventTrace* trace, const std::string& name, const uint8_t* bytes, size_t length)
{
    if (trace)
        trace->Block(name, bytes, length);
}

void Say(const EventMemoryReader::Progress& progress, StrId step)
{
    if (progress)
        progress(step);
}

}

// A short piece ends the loop, so `length` reports the bytes read up to the first gap. On a link
// error it keeps the bytes of the pieces read before it.
int EventMemoryReader::ReadRange(CIHex& link, uint32_t address, uint8_t* buffer, size_t& length)
{
    size_t wanted = length;
    size_t done = 0;
    length = 0;
    while (done < wanted) {
        uint32_t at = address + static_cast<uint32_t>(done);
        // The piece ends at the wanted length or the next page boundary, whichever is nearer:
        // address 0xFFF0 with 0x30 wanted reads 0x10 bytes, then 0x20 from 0x10000.
        size_t piece = std::min<size_t>(wanted - done, kPage - (at % kPage));
        size_t got = piece;
        int result = link.ReadMemoryAt(at, buffer + done, got);
        if (result != IHexResult::Ok)
            return result;
        done += got;
        length = done;
        // The device gave fewer bytes than asked: the next piece would not follow on from them, so
        // the read stops here.
        if (got < piece)
            break;
    }
    return IHexResult::Ok;
}

namespace {

// As ReadRange, into `buffer`, which grows with the bytes as they arrive: a
// size taken from the device never reserves more than one page ahead of them.
int ReadGrowing(CIHex& link, uint32_t address, size_t size, std::vector<uint8_t>& buffer)
{
    buffer.clear();
    while (buffer.size() < size) {
        const size_t done = buffer.size();
        const uint32_t at = address + static_cast<uint32_t>(done);
        const size_t piece = std::min<size_t>(size - done, kPage - (at % kPage));
        // The buffer grows by one piece before its read and is trimmed after it, so at most one
        // page is allocated beyond the bytes received.
        buffer.resize(done + piece);
        size_t got = piece;
        const int result = link.ReadMemoryAt(at, buffer.data() + done, got);
        // On failure the piece is dropped and the buffer keeps only the earlier pieces; on a short
        // read it keeps the `got` bytes.
        buffer.resize(done + (result == IHexResult::Ok ? got : 0));
        if (result != IHexResult::Ok)
            return result;
        if (got < piece)
            break;
    }
    return IHexResult::Ok;
}

}

EventMemoryReader::Result EventMemoryReader::Read(CIHex& link, const PointerList& pointerList,
                                                  EreignisSpeicher& memory, EventTrace* trace,
                                                  const Progress& progress)
{
    Result r;
    // The state block lies at the base that SetBase derives from the pointer list.
    const uint32_t base = memory.SetBase(pointerList);

    uint8_t stateMemOrg[EreignisSpeicher::kStateMemOrgSize] = {};
    size_t length = sizeof stateMemOrg;
    if ((r.linkResult = ReadRange(link, base, stateMemOrg, length)) != IHexResult::Ok)
        return r;
    Trace(trace, "StateMemOrg", stateMemOrg, length);

    Say(progress, StrId::ReadingMemoryIndices);
    uint32_t bufferAddress = 0;
    size_t bufferSize = 0;
    // Old-layout defaults: the slot count comes from the fixed old buffer size and the record size
    // is taken as the record struct's.
    size_t slots = EreignisSpeicher::kOldBufferSize / kEventRecordSize;
    unsigned perEvent = kEventRecordSize;
    uint32_t memPtrOrgAddress = 0;
    try {
        // The old layout is recognised by GetMemPtrOrgAddress throwing, not by a failed read; the
        // read goes on by the old branch.
        memPtrOrgAddress = memory.GetMemPtrOrgAddress(stateMemOrg);
    } catch (const EreignisSpeicher::OldStateMemOrgException&) {
        r.oldLayout = true;
    }

    if (!r.oldLayout) {
        uint8_t memPtrOrg[EreignisSpeicher::kMemPtrOrgSize] = {};
        length = sizeof memPtrOrg;
        if ((r.linkResult = ReadRange(link, memPtrOrgAddress, memPtrOrg, length)) != IHexResult::Ok)
            return r;
        Trace(trace, "MemPtrOrg", memPtrOrg, length);
        r.readIndex = memory.GetRDIndex(memPtrOrg);
        r.writeIndex = memory.GetWRIndex(memPtrOrg);
        // The indices come from the parsed block, not from a read of their own; they are traced as
        // two little-endian bytes each so the trace shows what was used.
        uint8_t index[2];
        PutLe16(index, r.readIndex);
        Trace(trace, "RDIndex", index, sizeof index);
        PutLe16(index, r.writeIndex);
        Trace(trace, "WRIndex", index, sizeof index);

        uint8_t header[EreignisSpeicher::kEmemHeaderSize] = {};
        length = sizeof header;
        const uint32_t headerAddress = memory.GetEmemHeaderAddress(stateMemOrg);
        if ((r.linkResult = ReadRange(link, headerAddress, header, length)) != IHexResult::Ok)
            return r;
        // The header holds two little-endian 16-bit values: bytes per event, then the slot count.
        // A size that differs from the record struct is only flagged in the block name; the read
        // goes on.
        perEvent = GetLe16(header);
        slots = GetLe16(header + 2);
        std::string name = "EmemHeader";
        if (perEvent != kEventRecordSize)
            name += FormatNewString("(bytePerEreignis (%d) != sizeof(ereignis) (%d)!)",
                                    static_cast<int>(perEvent), static_cast<int>(kEventRecordSize));
        Trace(trace, name, header, length);
        bufferAddress = memory.GetEMemBufferAddress(stateMemOrg);
        bufferSize = memory.GetEMemBufferSize(header);
    } else {
        uint8_t index[2] = {};
        length = sizeof index;
        if ((r.linkResult = ReadRange(link, memory.GetOldRDIndexAddress(), index, length)) != IHexResult::Ok)
            return r;
        r.readIndex = GetLe16(index);
        Trace(trace, "OldMem RDIndex", index, length);
        // Cleared so that a short second read leaves zero bytes, not the read index, in the write
        // index.
        index[0] = index[1] = 0;
        length = sizeof index;
        if ((r.linkResult = ReadRange(link, memory.GetOldWRIndexAddress(), index, length)) != IHexResult::Ok)
            return r;
        r.writeIndex = GetLe16(index);
        Trace(trace, "OldMem WRIndex", index, length);
        bufferAddress = memory.GetOldEMemBufferAddress();
        bufferSize = memory.GetOldEMemBufferSize();
    }

    // An erased or damaged device names slots of no bytes, indices beyond its
    // slots or a buffer that runs past the end of its bank (an erased header
    // of 0xFFFF x 0xFFFF bytes asks for 4 GB). Refused before anything is
    // allocated or read.
    if (perEvent == 0 || r.readIndex >= slots || r.writeIndex > slots ||
        !FitsInBank(bufferAddress, bufferSize)) {
        // The read index must name an existing slot; the write index may equal the slot count.
        r.damagedHeader = true;
        return r;
    }
    // Equal indices mean no events: the buffer is not read and `parsed` stays false.
    if (r.readIndex == r.writeIndex) {
        r.empty = true;
        return r;
    }

    Say(progress, StrId::ReadingTheEventHistory);
    std::vector<uint8_t> buffer;
    if ((r.linkResult = ReadGrowing(link, bufferAddress, bufferSize, buffer)) != IHexResult::Ok)
        return r;
    Trace(trace, "EMemBuffer", buffer.data(), buffer.size());
    // The indices are passed on so the parser can walk the ring from read to write index.
    r.parsed = memory.ParseEvents(buffer.data(), buffer.size(), r.readIndex, r.writeIndex, r.oldLayout);
    // Only a read that reaches parsing ends the trace; every earlier return leaves it open for the
    // caller.
    if (trace)
        trace->End();
    return r;
}
