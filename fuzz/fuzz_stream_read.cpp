// A read through the link from a device of this target's own: the device
// keeps its memory (and a measurement) as a function of the address and
// answers a memory read, or the measurement command, with a record stream in
// its address form, led by the input into what lines and devices do: records
// dropped, sent again, sent out of order, damaged on the line, lost, surplus
// records past the end, streams that go on for ever.
//
// Whatever happened, a read that succeeds returns the device's own bytes of
// the area from its start, and one that the link ended at the fill ends
// where the device's memory holds it: the run of fill records the link waits
// for lies there. The one exception is a stream whose addresses a
// device of the other address form could have sent as well, while the link
// has not yet seen the device's form: its first record (the first that
// arrived whole and with bytes) lay at the other form's start.
//
// Input: byte 0 flags (bit 0: the device gives each record the low 16 bits
// of the device address of its first byte, else counts from 0 at the area's
// start; bit 1: a read of the measurement instead of memory; bit 2: a clean
// memory read before, from which the link learns the form), byte 1 the
// record size (1 to 16), bytes 2-3 the low 16 bits of the area's start,
// bytes 4-5 the length wanted, byte 6 the measurement's length, byte 7 the
// memory's seed; with bit 3 of the flags (fill) bytes 8-9 the offset in the
// area where the fill begins, byte 10 the bytes of fill in each run less one,
// byte 11 the bytes of other data between the runs (0: the fill runs on to
// the memory's end) and byte 12 the fill records the link waits for; the
// rest is the script the device follows as it sends.

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "link/IHex.h"
#include "tests/sim/StubSerialPort.h"

namespace {

constexpr uint32_t kPage = 0x50000;
constexpr uint8_t kMeasure = 248;
// Records a device that goes on for ever sends at most (far more than the
// link may take before it ends the stream).
constexpr size_t kEndless = 40000;

// The device's memory: a byte for every 32-bit address; the measurement's
// bytes by their offset.
uint8_t MemoryByte(uint32_t address, uint8_t seed)
{
    uint32_t x = (address + seed) * 0x9E3779B1u;
    x ^= x >> 15;
    x *= 0x85EBCA77u;
    return static_cast<uint8_t>(x >> 24);
}

uint8_t MeasureByte(size_t offset, uint8_t seed)
{
    return static_cast<uint8_t>(MemoryByte(static_cast<uint32_t>(offset) + 0x7000000u, seed) ^ 0x5A);
}

char Hex(unsigned v)
{
    return "0123456789ABCDEF"[v & 0x0F];
}

// One record as the device writes it.
std::string Line(uint8_t type, uint16_t address, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                                  static_cast<uint8_t>(address), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    std::string text = ":";
    for (uint8_t b : bytes) {
        sum += b;
        text += Hex(b >> 4);
        text += Hex(b);
    }
    const uint8_t check = static_cast<uint8_t>(0x100 - (sum & 0xFF));
    text += Hex(check >> 4);
    text += Hex(check);
    return text + "\r";
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A command record from the host: false when it is not well formed.
bool ParseCommand(const std::string& text, uint8_t& type, uint16_t& address, std::vector<uint8_t>& data)
{
    if (text.size() < 12 || text[0] != ':' || text.back() != '\r' || (text.size() - 12) % 2 != 0)
        return false;
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i + 1 < text.size() - 1; i += 2) {
        const int hi = HexValue(text[i]);
        const int lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    if ((sum & 0xFF) != 0 || bytes[0] != bytes.size() - 5)
        return false;
    address = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
    type = bytes[3];
    data.assign(bytes.begin() + 4, bytes.end() - 1);
    return true;
}

uint32_t BigEndian32(const std::vector<uint8_t>& d, size_t at)
{
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

constexpr uint8_t kFill = 0xFF;

struct Config {
    bool absolute = false;
    bool measure = false;
    size_t recordSize = 16;
    size_t measureLength = 16;  // bytes the device has for the measurement
    uint8_t seed = 0;
    // Runs of fill in the area read (and past it), by their offset from the
    // area's start.
    bool fill = false;
    uint32_t area = 0;  // device address of the area (a memory read)
    size_t fillAt = 0;
    size_t fillRun = 1;
    size_t fillGap = 0;  // 0: the fill runs on
    int fillRecords = 0;

    bool IsFill(size_t offset) const
    {
        if (!fill || offset < fillAt)
            return false;
        return fillGap == 0 || (offset - fillAt) % (fillRun + fillGap) < fillRun;
    }
    uint8_t Memory(uint32_t address) const
    {
        const uint32_t offset = address - area;
        return offset < 0x20000 && IsFill(offset) ? kFill : MemoryByte(address, seed);
    }
    uint8_t Measure(size_t offset) const { return IsFill(offset) ? kFill : MeasureByte(offset, seed); }
    // Bytes of the area the device's stream carries.
    size_t StreamLength(size_t wanted) const { return measure ? measureLength : wanted; }
    // Whether the device's bytes [from, to) of the area are all fill.
    bool AllFill(size_t from, size_t to) const
    {
        for (size_t i = from; i < to; ++i)
            if ((measure ? Measure(i) : Memory(area + static_cast<uint32_t>(i))) != kFill)
                return false;
        return true;
    }
    // The offset of record `i` of the device's stream of `length` bytes:
    // the area's records (the last may be shorter), then whole records past
    // it.
    size_t RecordStart(size_t i, size_t length) const
    {
        const size_t areaRecords = (length + recordSize - 1) / recordSize;
        return i < areaRecords ? i * recordSize : length + (i - areaRecords) * recordSize;
    }
    // Whether the read's end `at` is where the device's memory holds the run
    // of fill records that ends the read: its last record begins at `at`.
    bool FillRunAt(size_t at, size_t wanted) const
    {
        const size_t length = StreamLength(wanted);
        size_t i = 0;
        while (RecordStart(i, length) < at)
            ++i;
        const size_t count = static_cast<size_t>(std::max(fillRecords, 1));
        if (RecordStart(i, length) != at || i + 1 < count)
            return false;
        for (size_t k = i + 1 - count; k <= i; ++k)
            if (!AllFill(RecordStart(k, length), RecordStart(k + 1, length)))
                return false;
        return true;
    }
    // What a faithful device's stream gives a link that stops at the fill.
    size_t FaithfulLength(size_t wanted) const
    {
        const size_t length = StreamLength(wanted);
        const int count = std::max(fillRecords, 1);
        int run = 0;
        for (size_t at = 0; fill && at < std::min(length, wanted); at += recordSize) {
            run = AllFill(at, std::min(at + recordSize, length)) ? run + 1 : 0;
            if (run >= count)
                return at;
        }
        return std::min(length, wanted);
    }
};

// The device and the line to it, as the link's port. What the device writes
// waits in a queue of chunks; the host's writes are its input.
class DevicePort : public StubSerialPort {
public:
    DevicePort(const Config& config, fuzz::Input& script) : m_config(config), m_script(script) {}

    int Purge(int) override
    {
        m_out.clear();
        return 0;
    }
    int Write(int, const uint8_t* bytes, size_t count) override
    {
        const std::string text(reinterpret_cast<const char*>(bytes), count);
        FUZZ_CHECK(!text.empty() && text.back() == '\r');
        if (text[0] == '\x06') {
            FUZZ_CHECK(text == "\x06\r");
            if (m_stream.active)
                Acknowledged();
        } else if (text[0] == '\x15') {
            if (m_stream.active)
                SendNext();  // the record once more
        } else {
            Command(text);
        }
        return 0;
    }
    bool Read(int, uint8_t* buffer, size_t& capacity) override { return Take(buffer, capacity) == 0; }
    int ReadWait(int, uint8_t* buffer, size_t& capacity, int) override { return Take(buffer, capacity); }

    // Whether a faithful device of the other address form could have sent
    // the last stream as it came: its first whole record with bytes lay at
    // that form's start.
    bool OtherFormCouldHaveSentIt() const
    {
        if (!m_stream.firstKnown || m_stream.areaStart == 0)
            return false;
        return m_stream.firstAddress == (m_config.absolute ? 0 : m_stream.areaStart);
    }
    bool AnyFault() const { return m_faults > 0; }
    // Whether the host ended the last stream with the end-of-file command
    // while the device was still sending it.
    bool EndedByHost() const { return m_stream.endedByHost; }
    uint32_t ByteStart() const { return m_stream.start; }

    // The faults the script may choose; the script's end leaves the device
    // faithful.
    bool faultsOn = true;

private:
    struct Rec {
        uint16_t address;
        std::vector<uint8_t> data;
    };
    struct Stream {
        bool active = false;
        uint32_t start = 0;       // device address of the area (memory read)
        uint16_t areaStart = 0;   // the area's start as the host named it
        size_t length = 0;        // bytes of the area
        size_t index = 0;         // record (of the area and beyond) to send next
        size_t sent = 0;          // records sent
        bool eofPending = false;  // the end-of-file record went out, awaiting its ACK
        bool repeatPending = false;
        bool stray = false;  // the record last sent was out of its place
        size_t strayIndex = 0;
        enum End { Eof, Surplus, SurplusSilent, Wrap, RepeatLast, Silent } end = Eof;
        size_t surplus = 0;  // records past the end (Surplus, SurplusSilent)
        bool endChosen = false;
        bool firstKnown = false;
        uint16_t firstAddress = 0;
        bool endedByHost = false;
    };

    uint8_t ScriptByte() { return faultsOn && m_script.Remaining() > 0 ? m_script.Byte() : 0; }

    int Take(uint8_t* buffer, size_t& capacity)
    {
        if (m_out.empty())
            return IHexResult::Timeout;
        std::string chunk = std::move(m_out.front());
        m_out.pop_front();
        if (chunk.size() > capacity) {
            m_out.push_front(chunk.substr(capacity));
            chunk.resize(capacity);
        }
        std::copy(chunk.begin(), chunk.end(), buffer);
        capacity = chunk.size();
        return 0;
    }

    // Record `i` of the stream: the area's records, then what lies past it
    // (in the device's address form, 16-bit addresses wrapping).
    Rec Record(size_t i) const
    {
        const size_t size = m_config.recordSize;
        const size_t areaRecords = (m_stream.length + size - 1) / size;
        size_t offset = i * size;
        size_t n = size;
        if (i < areaRecords) {
            n = std::min(size, m_stream.length - offset);
        } else {
            // Past the area the device goes on in whole records.
            offset = m_stream.length + (i - areaRecords) * size;
        }
        Rec r;
        const size_t first = m_config.absolute ? m_stream.areaStart : 0;
        r.address = static_cast<uint16_t>(first + offset);
        for (size_t k = 0; k < n; ++k) {
            r.data.push_back(m_config.measure
                                 ? m_config.Measure(offset + k)
                                 : m_config.Memory(m_stream.start + static_cast<uint32_t>(offset + k)));
        }
        return r;
    }

    size_t AreaRecords() const { return (m_stream.length + m_config.recordSize - 1) / m_config.recordSize; }

    void Emit(const Rec& r, bool damaged)
    {
        std::string text = Line(0x00, r.address, r.data);
        if (damaged) {
            // One hex digit changed: the sum no longer holds.
            const uint8_t b = ScriptByte();
            const size_t at = 1 + b % (text.size() - 2);
            const int v = HexValue(text[at]);
            text[at] = Hex(static_cast<unsigned>(v + 1 + (b >> 4) % 15));
        } else if (!r.data.empty() && !m_stream.firstKnown) {
            m_stream.firstKnown = true;
            m_stream.firstAddress = r.address;
        }
        ++m_stream.sent;
        const uint8_t split = ScriptByte();
        if (split % 7 == 1 && text.size() > 2) {
            const size_t cut = 1 + split % (text.size() - 1);
            m_out.push_back(text.substr(0, cut));
            m_out.push_back(text.substr(cut));
        } else {
            m_out.push_back(text);
        }
    }

    void Command(const std::string& text)
    {
        uint8_t type = 0;
        uint16_t address = 0;
        std::vector<uint8_t> data;
        if (!ParseCommand(text, type, address, data)) {
            m_out.push_back("\x15"
                            "4\r");
            return;
        }
        if (type == 0x01 && m_stream.active && !m_stream.eofPending)
            m_stream.endedByHost = true;
        m_stream.active = false;
        if (type == 0x08 && !m_config.measure && data.size() == 8) {
            StartStream(BigEndian32(data, 0), static_cast<uint16_t>(BigEndian32(data, 0)),
                        BigEndian32(data, 4));
        } else if (type == kMeasure && m_config.measure && data.empty()) {
            StartStream(0, address, m_config.measureLength);
        } else if (type == 0x01 || type == 0x06) {
            m_out.push_back("\x06\r");
        } else {
            m_out.push_back("\x15"
                            "5\r");
        }
    }

    void StartStream(uint32_t start, uint16_t areaStart, size_t length)
    {
        m_stream = Stream{};
        m_stream.active = true;
        m_stream.start = start;
        m_stream.areaStart = areaStart;
        m_stream.length = length;
        m_out.push_back("\x06\r");
        SendNext();
    }

    void Acknowledged()
    {
        if (m_stream.eofPending) {
            m_stream.active = false;
            return;
        }
        if (m_stream.stray) {
            m_stream.stray = false;  // back to the record in its place
        } else if (m_stream.repeatPending) {
            m_stream.repeatPending = false;
        } else {
            ++m_stream.index;
        }
        SendNext();
    }

    // Sends the record due (or, as the script says, something else).
    void SendNext()
    {
        m_stream.stray = false;
        if (m_stream.sent > kEndless)
            return;  // the device gives up at last
        const size_t area = AreaRecords();
        if (m_stream.index >= area) {
            if (!m_stream.endChosen) {
                m_stream.endChosen = true;
                const uint8_t e = ScriptByte();
                m_stream.end = static_cast<Stream::End>(e % 16 < 10 ? 0 : e % 16 - 10);
                if (m_stream.end != Stream::Eof)
                    ++m_faults;
                m_stream.surplus = ScriptByte() % 40;
                if (m_stream.end == Stream::Silent)
                    return;
            }
            const size_t past = m_stream.index - area;
            switch (m_stream.end) {
            case Stream::Eof: break;
            case Stream::Surplus:
            case Stream::SurplusSilent:
                if (past < m_stream.surplus) {
                    Emit(Record(m_stream.index), false);
                    return;
                }
                if (m_stream.end == Stream::SurplusSilent)
                    return;
                break;
            case Stream::Wrap:
                if (area > 0) {
                    Emit(Record(past % area), false);
                    return;
                }
                break;
            case Stream::RepeatLast:
                if (area > 0) {
                    m_stream.repeatPending = true;
                    Emit(Record(area - 1), false);
                    return;
                }
                break;
            case Stream::Silent: return;
            }
            m_stream.eofPending = true;
            m_out.push_back(Line(0x01, 0, {}));
            return;
        }
        const uint8_t op = ScriptByte();
        switch (op % 12) {
        case 6:  // the device skips the record
            ++m_faults;
            ++m_stream.index;
            SendNext();
            return;
        case 7:  // sent again after its acknowledgement
            ++m_faults;
            m_stream.repeatPending = true;
            break;
        case 8: {  // a record out of its place first (within the area and a little past it)
            ++m_faults;
            m_stream.stray = true;
            Emit(Record(ScriptByte() % (area + 8)), false);
            return;
        }
        case 9:  // damaged on the line
            ++m_faults;
            Emit(Record(m_stream.index), true);
            return;
        case 10:  // lost on the line
            ++m_faults;
            return;
        default: break;
        }
        Emit(Record(m_stream.index), false);
    }

    const Config& m_config;
    fuzz::Input& m_script;
    std::deque<std::string> m_out;
    Stream m_stream;
    int m_faults = 0;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t flags = in.Byte();
    Config config;
    config.absolute = (flags & 1) != 0;
    config.measure = (flags & 2) != 0;
    const bool teach = (flags & 4) != 0 && !config.measure;
    config.recordSize = 1 + in.Byte() % 16;
    const uint16_t areaStart = in.Le16();
    const size_t wanted = 1 + in.Le16() % 2048;
    config.measureLength = 1 + in.Byte() % 64;
    config.seed = in.Byte();
    const uint32_t start = kPage | areaStart;
    if ((flags & 8) != 0) {
        config.fill = true;
        config.area = config.measure ? 0 : start;
        config.fillAt = in.Le16() % (wanted + 64);
        config.fillRun = 1 + in.Byte();
        config.fillGap = in.Byte();
        config.fillRecords = in.Byte() % 8;
    }

    DevicePort port(config, in);
    CIHex link(&port);
    FUZZ_CHECK(link.Open() == 0);
    link.SetTimeout(1);

    if (teach) {
        // A clean read elsewhere on the page shows the device's form.
        port.faultsOn = false;
        std::vector<uint8_t> buffer(32);
        size_t length = buffer.size();
        FUZZ_CHECK(link.ReadMemoryAt(kPage | 0x1230, buffer.data(), length) == 0);
        FUZZ_CHECK(length == buffer.size());
        for (size_t i = 0; i < length; ++i)
            FUZZ_CHECK(buffer[i] == config.Memory(kPage + 0x1230 + static_cast<uint32_t>(i)));
        FUZZ_CHECK(
            link.GetMemoryRecordAddressing() ==
            (config.absolute ? CIHex::RecordAddressing::DeviceAddress : CIHex::RecordAddressing::FromStart));
        port.faultsOn = true;
    }

    if (config.fill)
        link.SetFillDetection(true, config.fillRecords, kFill);

    std::vector<uint8_t> buffer(wanted, 0xA5);
    size_t length = wanted;
    const int result = config.measure ? link.ReadWithCommand(kMeasure, areaStart, buffer.data(), length)
                                      : link.ReadMemoryAt(start, buffer.data(), length);
    if (result != 0) {
        // A faithful device reads.
        FUZZ_CHECK(port.AnyFault());
        FUZZ_CHECK(length == wanted);
        return 0;
    }
    FUZZ_CHECK(length <= wanted);
    bool exact = true;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t want = config.measure ? config.Measure(i)
                                            : config.Memory(start + static_cast<uint32_t>(i));
        exact = exact && buffer[i] == want;
    }
    if (!exact) {
        std::fprintf(stderr, "wrong bytes: form %s, start %04x, %zu of %zu bytes\n",
                     config.absolute ? "absolute" : "relative", areaStart, length, wanted);
        FUZZ_CHECK(!teach && port.OtherFormCouldHaveSentIt());
    }
    if (config.fill && port.EndedByHost() && length < wanted) {
        // Ended at the fill: the run of fill records the link waits for
        // ends with the record at `length`.
        const bool atFill = config.FillRunAt(length, wanted);
        if (!atFill) {
            std::fprintf(stderr,
                         "ended away from the fill: %zu of %zu bytes, records of %zu, fill from %zu\n",
                         length, wanted, config.recordSize, config.fillAt);
            FUZZ_CHECK(!teach && port.OtherFormCouldHaveSentIt());
        }
    }
    // A faithful device gives the whole area (the measurement: what it has)
    // up to the fill.
    if (!port.AnyFault())
        FUZZ_CHECK(length == config.FaithfulLength(wanted));
    return 0;
}
