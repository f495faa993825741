/*
 * Simulates the device at the far end of a serial link for tests. Bytes given to Receive are
 * gathered into CR-terminated lines; each line is logged to a transcript and answered with Write
 * items that the test passes back. Colon lines are parsed as records and dispatched by type to
 * acks, NAKs, memory writes, firmware capture or a stream of data records, and ACK or NAK lines
 * from the other side move that stream on one record at a time. A Personality chooses how the
 * device behaves, and queued Faults change single answers or stream records. Memory is kept as 64
 * KiB pages per bank and page, created on first touch.
 */
#include "sim/SimDevice.h"

#include <algorithm>
#include <cstdio>

#include "link/ModeRecord.h"

namespace sim {

namespace {

// Two uppercase hex digits of the low byte only, e.g. 0x1A5 gives "A5".
std::string Hex2(unsigned v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    return buf;
}

// Reads width bytes starting at at as one big-endian number. Bytes past the end of d count as
// zero, so {0x12} read with width 2 gives 0x1200.
uint32_t BigEndian(const std::vector<uint8_t>& d, size_t at, size_t width)
{
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i)
        v = v << 8 | (at + i < d.size() ? d[at + i] : 0);
    return v;
}

// Filler bytes 0x40 + i make each position recognisable; bytes 8 to 11 are then set apart from
// that pattern.
std::vector<uint8_t> DefaultPointerList()
{
    std::vector<uint8_t> pl(50);
    for (size_t i = 0; i < pl.size(); ++i)
        pl[i] = static_cast<uint8_t>(0x40 + i);
    pl[8] = 2;  // firmware version 2.01.00.07
    pl[9] = 1;
    pl[10] = 0;
    pl[11] = 7;
    return pl;
}

const std::string kAck = "\x06\r";

// Data bytes per stream record, held between 1 and 16; a size of 0 would stop the loop in
// StartStream from ever advancing.
size_t RecordSize(const Personality& p)
{
    return std::clamp<size_t>(p.streamRecordSize, 1, 16);
}

// A negative code gives a bare NAK with no digits; 11 gives the NAK byte, "0B" and CR.
std::string NakText(int code)
{
    std::string text = "\x15";
    if (code >= 0)
        text += Hex2(static_cast<unsigned>(code));
    text += '\r';
    return text;
}

}

Personality Personality::CurrentNormal()
{
    Personality p;
    p.pointerList = DefaultPointerList();
    return p;
}

// Answers the probe and the mode query with a bare NAK and refuses the F5 and F7 commands the same
// way.
Personality Personality::CheckResult2()
{
    Personality p = CurrentNormal();
    p.probeAck = false;
    p.modeQueryAnswer = -1;
    p.refusesDownloadCommands = true;
    return p;
}

Personality Personality::BootloaderMode()
{
    Personality p = CurrentNormal();
    p.bootloader = true;
    return p;
}

// Starts from a default Personality rather than CurrentNormal, so the pointer list is not filled;
// a pointer list request gets NAK 05 and firmware lines are taken outside the bootloader.
Personality Personality::Older()
{
    Personality p;
    p.pointerListNak = 5;
    p.probeAck = false;
    p.firmwareInNormalMode = true;
    return p;
}

Personality Personality::ShortPointerList()
{
    Personality p = CurrentNormal();
    p.pointerList.resize(35);
    return p;
}

// A modeQueryAnswer of -2 is the value that makes type 0x43 answer with an ack; a pointer list
// request gets NAK 16.
Personality Personality::Unrecognised()
{
    Personality p;
    p.pointerListNak = 0x16;
    p.probeAck = false;
    p.modeQueryAnswer = -2;
    return p;
}

// Stores base low byte first in pointer list bytes 25 to 28, e.g. 0x00123456 as 56 34 12 00, after
// growing a list shorter than 29 bytes to 50 with zeros. A nonzero base also makes BankServes
// reserve that span for the event memory bank.
void Personality::PlaceEventMemory(uint32_t base)
{
    eventMemoryBase = base;
    if (pointerList.size() < 29)
        pointerList.resize(50, 0);
    for (size_t i = 0; i < 4; ++i)
        pointerList[25 + i] = static_cast<uint8_t>(base >> (8 * i));
}

Device::Device(Personality personality) : m_personality(std::move(personality)) {}

void Device::AddFault(const Fault& fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.push_back(fault);
}

std::vector<Line> Device::Transcript() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transcript;
}

size_t Device::TranscriptSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transcript.size();
}

Device::Memory Device::MemoryPages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pages;
}

void Device::ClearTranscript()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_transcript.clear();
}

// Formats each command line as type and address in hex plus its data bytes, e.g. type 8 at address
// 1 with data 00 01 gives "08 0001 0001". It works on the copy Transcript returns, so the lock is
// not held while formatting.
std::vector<std::string> Device::CommandLog() const
{
    std::vector<std::string> log;
    for (const Line& l : Transcript()) {
        if (l.kind != Line::Command)
            continue;
        char head[16];
        std::snprintf(head, sizeof head, "%02X %04X", l.record.type, l.record.address);
        std::string s = head;
        if (!l.record.data.empty()) {
            s += ' ';
            for (uint8_t b : l.record.data)
                s += Hex2(b);
        }
        log.push_back(s);
    }
    return log;
}

// A range that overlaps a reserved block is served only in that block's bank; a range that touches
// no block is served in any bank. The end is computed in 64 bits so start + length cannot wrap
// past zero and miss an overlap.
bool Device::BankServes(uint8_t bank, uint32_t start, uint32_t length) const
{
    struct Block {
        uint32_t start;
        uint32_t length;
        uint8_t bank;
    };
    std::vector<Block> blocks = {
        {kFirmwareInfoAddress, kFirmwareInfoSize, kSystemBank},
        {ModeRecord::kSearchAddress, ModeRecord::kSearchLength, kSystemBank},
    };
    if (m_personality.eventMemoryBase != 0)
        blocks.push_back({m_personality.eventMemoryBase, kEventMemorySpan, kEventMemoryBank});
    const uint64_t end = uint64_t(start) + length;
    for (const Block& b : blocks)
        if (bank != b.bank && start < uint64_t(b.start) + b.length && end > b.start)
            return false;
    return true;
}

// The high 16 bits of the address pick the page and the low 16 bits the offset; a page is created
// on first touch as 64 KiB of 0xFF.
uint8_t& Device::Byte(uint8_t bank, uint32_t address)
{
    uint16_t page = static_cast<uint16_t>(address >> 16);
    uint16_t offset = static_cast<uint16_t>(address);
    // The system area of page 0 (mode record, information blocks) is the
    // same whatever bank a command names.
    if (page == 0 && offset >= 0x8000 && offset < 0x9000)
        bank = 0;
    // operator[] creates the map entry, so a read reaches this allocation too.
    auto& mem = m_pages[{bank, page}];
    if (mem.empty())
        mem.assign(0x10000, 0xFF);
    return mem[offset];
}

// Goes through Byte, so reads follow the same page mapping and the bank-0 rule for the system
// area.
uint8_t Device::ByteAt(uint8_t bank, uint32_t address) const
{
    return const_cast<Device*>(this)->Byte(bank, address);
}

void Device::Poke(uint8_t bank, uint32_t address, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < bytes.size(); ++i)
        Byte(bank, address + static_cast<uint32_t>(i)) = bytes[i];
}

std::vector<uint8_t> Device::Peek(uint8_t bank, uint32_t address, size_t count) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<uint8_t> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = ByteAt(bank, address + static_cast<uint32_t>(i));
    return out;
}

// Writes the neutral frame in bank 0 at the search address plus offset and remembers that address,
// so Restart can read the frame back later to choose the mode.
void Device::PlaceModeRecord(uint32_t offset)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modeRecordAddress = ModeRecord::kSearchAddress + offset;
    for (int i = 0; i < ModeRecord::kSize; ++i)
        Byte(0, m_modeRecordAddress +
                    static_cast<uint32_t>(i)) = ModeRecord::kNeutralFrame[static_cast<size_t>(i)];
}

void Device::SetPersonality(const Personality& personality)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_personality = personality;
}

bool Device::InBootloader() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_personality.bootloader;
}

void Device::ForgetStart()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
}

int Device::Restarts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_restarts;
}

int Device::XonsReceived() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_xons;
}

std::vector<Record> Device::FirmwareRecords() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firmware;
}

// Takes the first queued fault of this kind whose commandType matches type, or any type when
// commandType is negative, and copies it out to hit. Its times count is used up and it is removed
// at zero; the loop returns right after erasing.
bool Device::TakeFault(Fault::Kind kind, int type, Fault* hit)
{
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (it->kind != kind || (it->commandType >= 0 && it->commandType != type))
            continue;
        if (hit)
            *hit = *it;
        if (--it->times <= 0)
            m_faults.erase(it);
        return true;
    }
    return false;
}

// Like TakeFault, but matches the index of the stream record instead of the command type.
bool Device::TakeStreamFault(Fault::Kind kind, size_t index)
{
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (it->kind != kind || it->recordIndex != index)
            continue;
        if (--it->times <= 0)
            m_faults.erase(it);
        return true;
    }
    return false;
}

// XON and XOFF are dropped wherever they appear and XONs are counted. Bytes before a CR collect in
// m_input, which keeps a partial line from one call to the next.
std::vector<Write> Device::Receive(const uint8_t* bytes, size_t count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Write> out;
    for (size_t i = 0; i < count; ++i) {
        uint8_t b = bytes[i];
        m_xons += b == 0x11;
        if (b == 0x11 || b == 0x13)
            continue;  // flow control of the line, not data
        if (b != '\r') {
            m_input.push_back(static_cast<char>(b));
            continue;
        }
        std::string line;
        // Swapping leaves m_input empty for the next line before this one is handled.
        line.swap(m_input);
        HandleLine(line, out);
    }
    return out;
}

void Device::HandleLine(const std::string& line, std::vector<Write>& out)
{
    // A lone CR gives an empty line, which is neither logged nor answered.
    if (line.empty())
        return;
    Line entry{Line::Junk, line, {}, -1};
    if (line[0] == '\x06') {
        entry.kind = Line::Ack;
        m_transcript.push_back(entry);
        // An ACK outside a stream, or after the stream went silent, is only logged.
        if (!m_stream.active || m_stream.silent)
            return;
        // A pending repeat sends the same record again without advancing next.
        if (m_stream.repeatPending) {
            m_stream.repeatPending = false;
            SendStreamRecord(out);
            return;
        }
        // Before the last record is passed, one more record is appended at the address after it,
        // e.g. a 16-byte record at 0x0010 is followed by one at 0x0020.
        if (m_stream.next + 1 == m_stream.records.size() && m_stream.runOn > 0) {
            // A device that does not stop: the memory after the area, erased.
            --m_stream.runOn;
            const Record& last = m_stream.records.back();
            m_stream.records.push_back(Record{0x00, static_cast<uint16_t>(last.address + last.data.size()),
                                              std::vector<uint8_t>(RecordSize(m_personality), 0xFF)});
        }
        // area equals the original record count, so copying the record that many places back
        // repeats the area in order: with records r0 r1 r2 the copies appended are r0, then r1,
        // and so on.
        if (m_stream.next + 1 == m_stream.records.size() && m_stream.wrapOn > 0 && m_stream.area > 0) {
            // A 16-bit address counter that wraps: the area once more.
            --m_stream.wrapOn;
            m_stream.records.push_back(m_stream.records[m_stream.records.size() - m_stream.area]);
        }
        // After the last record the stream ends if that record is an end record (type 01);
        // otherwise the device goes silent and answers no further ACKs.
        if (++m_stream.next < m_stream.records.size())
            SendStreamRecord(out);
        else if (m_stream.records.back().type != 0x01)
            m_stream.silent = true;
        else
            m_stream.active = false;
        return;
    }
    // A NAK resends the current record unchanged. The text after the NAK byte is read as hex, e.g.
    // "0B" gives 11.
    if (line[0] == '\x15') {
        entry.kind = Line::Nak;
        if (line.size() > 1)
            entry.nakCode = static_cast<int>(std::strtoul(line.c_str() + 1, nullptr, 16));
        m_transcript.push_back(entry);
        if (m_stream.active && !m_stream.silent)
            SendStreamRecord(out);
        return;
    }
    // Any line not starting with ACK, NAK or ':' is logged as junk and not answered.
    if (line[0] != ':') {
        m_transcript.push_back(entry);
        return;
    }
    Record r;
    ParseError e = ParseRecord(line, r);
    entry.kind = Line::Command;
    entry.record = r;
    m_transcript.push_back(entry);
    // The command is logged even when it fails to parse; it is then answered with the NAK code for
    // that error and not executed.
    if (e != ParseError::None) {
        out.push_back({NakText(NakCodeFor(e)), false});
        return;
    }
    HandleCommand(r, out);
}

// Faults are checked in a fixed order: a dropped answer comes before a NAK fault, which comes
// before the count of missed starts. Late and junk-before-ack faults only change the answer that
// follows.
void Device::HandleCommand(const Record& r, std::vector<Write>& out)
{
    Fault hit{};
    if (TakeFault(Fault::DropAnswer, r.type))
        return;
    if (TakeFault(Fault::Nak, r.type, &hit)) {
        out.push_back({NakText(hit.nakCode), false});
        return;
    }
    if (r.type == 0x06 && m_startsToMiss > 0) {
        --m_startsToMiss;  // not yet listening
        return;
    }
    const bool late = TakeFault(Fault::LateAnswer, r.type);
    const std::string ack = (TakeFault(Fault::JunkBeforeAck, r.type) ? std::string("\xFE\x42")
                                                                     : std::string()) +
                            kAck;
    const size_t first = out.size();
    auto reply = [&](const std::string& s) { out.push_back({s, false}); };

    // Any command ends a running stream; wasStreaming tells 00 and 01 lines that close a stream
    // apart from firmware lines.
    const bool wasStreaming = m_stream.active;
    m_stream.active = false;
    Personality& p = m_personality;
    // The low byte of the record address names the bank for writes, reads and erases.
    const uint8_t bank = static_cast<uint8_t>(r.address & 0xFF);

    // A start (06) sets m_started. With startRequired set, every other command gets NAK 0B until a
    // start arrives.
    if (r.type == 0x06) {
        m_started = true;
    } else if (p.startRequired && !m_started) {
        reply(NakText(0x0B));  // communication not allowed yet
        for (size_t i = first; i < out.size(); ++i)
            out[i].late = late;
        return;
    }
    // Firmware lines of a device that takes them in normal operation (not
    // a write of memory, not the end of a stream).
    const bool firmwareLine = p.firmwareInNormalMode && !p.bootloader && !m_writing && !wasStreaming;

    switch (r.type) {
    case 0x05:
    case 0x06: reply(ack); break;
    case 0xF5:
    case 0xF7: reply(p.refusesDownloadCommands ? NakText(-1) : ack); break;
    case 0x03:
        // 03 opens a write to the named bank; 07 sets the page for the following 00 lines from its
        // first two data bytes.
        m_writing = true;
        m_writeBank = bank;
        reply(ack);
        break;
    case 0x07:
        m_writePage = static_cast<uint16_t>(BigEndian(r.data, 0, 2));
        reply(ack);
        break;
    case 0x00:
        if (p.bootloader) {
            // The bootloader takes firmware lines; it also keeps the mode record.
            m_firmware.push_back(r);
        }
        if (m_writing || p.bootloader) {
            // Page and record address form the full address, e.g. page 2 and address 0x1234 give
            // 0x00021234 in the write bank.
            uint32_t base = static_cast<uint32_t>(m_writePage) << 16 | r.address;
            for (size_t i = 0; i < r.data.size(); ++i)
                Byte(m_writeBank, base + static_cast<uint32_t>(i)) = r.data[i];
            reply(ack);
        } else if (firmwareLine) {
            m_firmware.push_back(r);
            reply(ack);
        } else {
            reply(NakText(0x0B));
        }
        break;
    case 0x01:
        // 01 ends a write unless it closes a stream.
        if (!wasStreaming)
            m_writing = false;
        if (p.bootloader || firmwareLine)
            m_firmware.push_back(r);
        reply(ack);
        break;
    case 0x08: {
        // Start and length are the two 4-byte big-endian fields of the data; record addresses
        // begin at 0 unless the personality asks for absolute ones, cut to 16 bits.
        uint32_t start = BigEndian(r.data, 0, 4);
        uint32_t length = BigEndian(r.data, 4, 4);
        if (!BankServes(bank, start, length)) {
            reply(NakText(kNakUnknownBank));
            break;
        }
        std::vector<uint8_t> bytes(length);
        for (uint32_t i = 0; i < length; ++i)
            bytes[i] = Byte(bank, start + i);
        StartStream(std::move(bytes), ack, r.type, out,
                    p.absoluteRecordAddresses ? static_cast<uint16_t>(start) : uint16_t(0));
        break;
    }
    case 0x33:
        // A pointerListNak of -1 or more is sent as that NAK, -1 as a bare NAK; any lower value
        // streams the pointer list.
        if (p.bootloader)
            reply(NakText(0x16));
        else if (p.pointerListNak >= -1)
            reply(NakText(p.pointerListNak));
        else
            StartStream(p.pointerList, ack, r.type, out);
        break;
    case 0xF2: reply(!p.bootloader && p.probeAck ? ack : NakText(-1)); break;
    case 0x43:
        if (p.bootloader)
            reply(NakText(0xE1));
        else
            reply(p.modeQueryAnswer == -2 ? ack : NakText(p.modeQueryAnswer));
        break;
    case 0x45: {
        // Up to four version bytes come first, then the device type at byte 4 if the length
        // allows, then zeros.
        std::vector<uint8_t> info(p.bootloaderInfoLength, 0);
        for (size_t i = 0; i < info.size() && i < 4; ++i)
            info[i] = p.bootloaderVersion[i];
        if (info.size() > 4)
            info[4] = p.deviceType;
        StartStream(std::move(info), ack, r.type, out);
        break;
    }
    case 0x0A: {
        // The page is the high half of the 4-byte data field. Page 0 is erased through Byte so
        // that its system area is cleared in bank 0.
        uint16_t page = static_cast<uint16_t>(BigEndian(r.data, 0, 4) >> 16);
        if (page == 0) {
            // Its system area lies in bank 0 whatever the bank named.
            for (uint32_t i = 0; i < 0x10000; ++i)
                Byte(bank, i) = 0xFF;
        } else {
            m_pages[{bank, page}].assign(0x10000, 0xFF);
        }
        reply(ack);
        break;
    }
    case 0x0B:
        // The ack is queued before Restart clears the session state.
        reply(ack);
        Restart();
        break;
    case 0xF8: StartStream({1, 2, 3, 4, 5, 6, 7, 8}, ack, r.type, out); break;
    default: reply(NakText(0x05)); break;
    }
    // The late flag covers every write this command queued.
    for (size_t i = first; i < out.size(); ++i)
        out[i].late = late;
}

// Splits bytes into type 00 records of RecordSize bytes, e.g. 50 bytes at size 16 give records of
// 16, 16, 16 and 2 bytes at addresses 0, 16, 32 and 48. A skip fault can remove one record; a
// run-on or a wrap fault leaves the stream without an end record, otherwise a type 01 end record
// is appended. The ack and the first record then go out in one write, split over two, or as
// separate writes.
void Device::StartStream(std::vector<uint8_t> bytes, const std::string& ack, int type,
                         std::vector<Write>& out, uint16_t first)
{
    m_stream = Stream{};
    m_stream.active = true;
    const size_t size = RecordSize(m_personality);
    for (size_t at = 0; at < bytes.size(); at += size) {
        Record rec;
        rec.type = 0x00;
        rec.address = static_cast<uint16_t>(first + at);
        rec.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + size, bytes.size())));
        m_stream.records.push_back(std::move(rec));
    }
    Fault hit{};
    if (TakeFault(Fault::SkipRecord, type, &hit) && hit.recordIndex < m_stream.records.size())
        m_stream.records.erase(m_stream.records.begin() + static_cast<std::ptrdiff_t>(hit.recordIndex));
    Fault runOn{};
    Fault wrap{};
    bool endless = true;
    if (TakeFault(Fault::RunOnStream, type, &runOn)) {
        m_stream.runOn = runOn.recordIndex;
    } else if (TakeFault(Fault::WrapStream, type, &wrap)) {
        m_stream.wrapOn = wrap.recordIndex;
        m_stream.area = m_stream.records.size();
    } else {
        endless = false;
    }
    if (!endless || m_stream.records.empty())  // a stream has at least one record
        m_stream.records.push_back(Record{0x01, 0, {}});
    if (TakeFault(Fault::DataInAck, type)) {
        SendStreamRecord(out, ack);
    } else if (TakeFault(Fault::SplitRecord, type)) {
        std::vector<Write> rest;
        SendStreamRecord(rest);
        if (!rest.empty()) {
            const std::string& text = rest.front().bytes;
            // The ack and the first half of the record go in one write and the rest in a second,
            // e.g. a 15-character record is cut after 7.
            size_t cut = text.size() / 2;
            out.push_back({ack + text.substr(0, cut), false});
            out.push_back({text.substr(cut), false});
        } else {
            out.push_back({ack, false});
        }
    } else {
        out.push_back({ack, false});
        SendStreamRecord(out);
    }
}

// Sends record next after prefix. A stop fault at this index silences the stream and sends only
// the prefix; repeat and corrupt faults are checked independently, so both can apply to one
// record.
void Device::SendStreamRecord(std::vector<Write>& out, std::string prefix)
{
    size_t index = m_stream.next;
    if (TakeStreamFault(Fault::StopStream, index)) {
        m_stream.silent = true;
        if (!prefix.empty())
            out.push_back({prefix, false});
        return;
    }
    if (TakeStreamFault(Fault::RepeatRecord, index))
        m_stream.repeatPending = true;
    uint8_t corrupt = TakeStreamFault(Fault::CorruptRecord, index) ? 1 : 0;
    out.push_back({prefix + FormatRecord(m_stream.records[index], corrupt), false});
}

// Clears the session state and counts the restart. When canSwitchMode is set and a mode record was
// placed, the frame now in memory selects bootloader or normal mode; any other frame leaves the
// mode unchanged.
void Device::Restart()
{
    ++m_restarts;
    m_writing = false;
    m_started = false;
    m_startsToMiss = m_personality.startsMissedAfterRestart;
    m_stream = Stream{};
    if (!m_personality.canSwitchMode || m_modeRecordAddress == 0)
        return;
    ModeRecord::Frame now{};
    for (int i = 0; i < ModeRecord::kSize; ++i)
        now[static_cast<size_t>(i)] = Byte(0, m_modeRecordAddress + static_cast<uint32_t>(i));
    if (now == ModeRecord::BootRequestFrame(m_personality.deviceType))
        m_personality.bootloader = true;
    else if (now == ModeRecord::kNeutralFrame)
        m_personality.bootloader = false;
}

}
