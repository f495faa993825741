// Event memory: ring parsing, the block sequence over the simulated device,
// trace files, event files and the device's time stamps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LinkFixture.h"
#include "link/EreignisSpeicher.h"
#include "link/EventFile.h"
#include "link/EventMemoryReader.h"
#include "link/EventTrace.h"
#include "platform/File.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// A 62-byte record whose Code identifies it.
EventRecord Event(uint8_t id, bool held = true)
{
    // Zero-initialised, so fields not set here are zero. Flag 0x80 marks a slot that holds an
    // event and 0x00 one that does not, which the ring cases use.
    EventRecord r{};
    r.Flag = held ? 0x80 : 0x00;
    r.Code = id;
    // Time is 1000 times the id, so Event(2) has the Time 2000 checked in the slot-size test.
    r.Time = 1000u * id;
    r.G = 0x01020304;
    r.Text1[0] = 'A';
    // Reserved is byte 61, the last one, so it shows whether a slot's final byte was copied.
    r.Reserved = 0xEE;
    return r;
}

// A buffer in the device's form: header, then `slots` slots of `slotSize`
// bytes; slot i holds Event(i + 1) unless listed in `empty`.
std::vector<uint8_t> RingBuffer(size_t slots, size_t slotSize = 62, std::vector<size_t> empty = {})
{
    // The header is the slot size and then the slot count, both as little-endian 16 bits; slots
    // follow at offset 4.
    std::vector<uint8_t> b(4 + slots * slotSize, 0);
    PutLe16(b.data(), uint16_t(slotSize));
    PutLe16(b.data() + 2, uint16_t(slots));
    for (size_t i = 0; i < slots; ++i) {
        bool held = std::find(empty.begin(), empty.end(), i) == empty.end();
        EventRecord r = Event(uint8_t(i + 1), held);
        // A slot wider than 62 bytes keeps its surplus as zeros; a narrower one gets only the
        // record's first slotSize bytes.
        std::memcpy(b.data() + 4 + i * slotSize, r.Bytes(), std::min<size_t>(slotSize, 62));
    }
    return b;
}

// The event codes in the order the memory holds them, so a test can compare the whole reading
// order at once.
std::vector<int> Codes(const EreignisSpeicher& m)
{
    std::vector<int> v;
    for (size_t i = 0; i < m.GetEventCount(); ++i)
        v.push_back(m.GetEvent(i).Code);
    return v;
}

}

TEST(EventRecordTest, FieldsAreLittleEndianAtTheirOffsets)
{
    // Each byte holds its own offset, so every field's value shows where it lies: Time at 4 to 7,
    // M at 8 and 9, G at 10 to 13, T at 14 and 15, Z at 16, Text2 from 39 and Next at 59 and 60.
    uint8_t bytes[62];
    for (int i = 0; i < 62; ++i)
        bytes[i] = uint8_t(i);
    EventRecord r;
    std::memcpy(r.Bytes(), bytes, 62);
    EXPECT_EQ(uint32_t(r.Time), 0x07060504u);
    EXPECT_EQ(uint16_t(r.M), 0x0908);
    EXPECT_EQ(uint32_t(r.G), 0x0D0C0B0Au);
    EXPECT_EQ(uint16_t(r.T), 0x0F0E);
    EXPECT_EQ(r.Z, 16);
    EXPECT_EQ(r.Text2[0], 39);
    EXPECT_EQ(uint16_t(r.Next), 0x3C3B);
}

// The read and write indices handed to ParseEvents, the slots whose record carries no event flag,
// and the expected success and codes.
struct RingCase {
    const char* name;
    size_t slots;
    size_t slotSize;
    uint16_t read, write;
    std::vector<size_t> empty;
    bool ok;
    std::vector<int> codes;
};

TEST(EreignisSpeicherTest, ParsesTheRingFromReadToWriteIndex)
{
    // Events run from the read index up to, but not including, the write index, wrapping after the
    // last slot. With 6 slots, read 4 and write 2 take slots 4, 5, 0 and 1, which hold codes 5, 6,
    // 1 and 2. A write index may equal the slot count, but a read index may not. Equal indices
    // give no events.
    const RingCase cases[] = {
        {"plain", 6, 62, 1, 4, {}, true, {2, 3, 4}},
        {"wraps", 6, 62, 4, 2, {}, true, {5, 6, 1, 2}},
        {"full ring, read = write + 1", 6, 62, 3, 2, {}, true, {4, 5, 6, 1, 2}},
        {"equal indices", 6, 62, 3, 3, {}, true, {}},
        {"slot without event skipped", 6, 62, 0, 5, {2}, true, {1, 2, 4, 5}},
        {"write index at the slot count", 6, 62, 4, 6, {}, true, {5, 6}},
        {"read index beyond the slots", 6, 62, 6, 2, {}, false, {}},
        {"write index beyond the slots", 6, 62, 1, 7, {}, false, {}},
        {"slot size 0", 0, 0, 0, 1, {}, false, {}},
    };
    for (const auto& c : cases) {
        EreignisSpeicher m;
        auto b = RingBuffer(c.slots, c.slotSize, c.empty);
        if (c.slotSize == 0)
            b = {0, 0, 5, 0, 1, 2, 3};
        EXPECT_EQ(m.ParseEvents(b.data(), b.size(), c.read, c.write, false), c.ok) << c.name;
        EXPECT_EQ(Codes(m), c.codes) << c.name;
    }
}

TEST(EreignisSpeicherTest, SlotSizesOtherThan62AreCutOrZeroFilled)
{
    for (size_t slotSize : {64u, 40u}) {
        EreignisSpeicher m;
        auto b = RingBuffer(3, slotSize);
        // However wide the slots are, each record is cut or zero-padded to 62 bytes, while the
        // header's slot size sets the stride.
        ASSERT_TRUE(m.ParseEvents(b.data(), b.size(), 0, 3, false));
        ASSERT_EQ(Codes(m), (std::vector<int>{1, 2, 3})) << slotSize;
        const EventRecord& r = m.GetEvent(1);
        EXPECT_EQ(uint32_t(r.Time), 2000u);
        // Byte 61 lies within a 64-byte slot and beyond a 40-byte one.
        EXPECT_EQ(r.Reserved, slotSize == 64 ? 0xEE : 0x00) << slotSize;
        EXPECT_EQ(r.Text1[0], 'A');  // byte 19: inside both
    }
}

TEST(EreignisSpeicherTest, SlotCountIsLimitedByTheBytesHeld)
{
    EreignisSpeicher m;
    auto b = RingBuffer(4);
    PutLe16(b.data() + 2, 100);  // header claims more slots than the buffer holds
    // Only 4 slots fit in the bytes given, so read 3 and write 1 wrap at 4 and take slots 3 and 0,
    // which hold codes 4 and 1.
    ASSERT_TRUE(m.ParseEvents(b.data(), b.size(), 3, 1, false));
    EXPECT_EQ(Codes(m), (std::vector<int>{4, 1}));
}

TEST(EreignisSpeicherTest, OldLayoutHasNoHeader)
{
    EreignisSpeicher m;
    auto b = RingBuffer(5);
    // The old layout has no 4-byte header. Slots start at the first byte and are 62 bytes each:
    // 310 bytes hold 5 slots, and read 3 to write 1 takes slots 3, 4 and 0.
    b.erase(b.begin(), b.begin() + 4);
    ASSERT_TRUE(m.ParseEvents(b.data(), b.size(), 3, 1, true));
    EXPECT_EQ(Codes(m), (std::vector<int>{4, 5, 1}));
    // Fewer than 62 bytes hold no old-layout slot, and 3 bytes cannot hold the current layout's
    // 4-byte header, so both parses fail.
    EXPECT_FALSE(m.ParseEvents(b.data(), 61, 0, 1, true));
    EXPECT_FALSE(m.ParseEvents(b.data(), 3, 0, 1, false));
    // The failed parses leave the three events of the first parse in place.
    EXPECT_EQ(m.GetEventCount(), 3u);
    // GetEvent checks its index and throws out_of_range past the last event.
    EXPECT_THROW(m.GetEvent(3), std::out_of_range);
}

TEST(EreignisSpeicherTest, AddressesFollowTheBaseAndTheStateBlock)
{
    EreignisSpeicher m;
    PointerList pl{};
    // The base is a little-endian 32-bit value at byte 25 of the pointer list.
    PutLe32(pl.data() + 25, 0x00123400);
    EXPECT_EQ(m.SetBase(pl), 0x00123400u);
    // A state block with the 8-byte magic. The offsets at bytes 24 and 32 are added to the base:
    // 0x123400 + 0x100 = 0x123500 for the pointer block, and + 0x200 for the header.
    uint8_t state[40] = {'s', 'p', 't', 'r', 'O', 'n', 'y', 'x'};
    PutLe32(state + 24, 0x100);
    PutLe32(state + 32, 0x200);
    EXPECT_EQ(m.GetMemPtrOrgAddress(state), 0x00123500u);
    EXPECT_EQ(m.GetEmemHeaderAddress(state), 0x00123600u);
    // The buffer starts at the header's address, and its size counts the 4 header bytes: 10 slots
    // of 62 bytes plus 4 give 624.
    EXPECT_EQ(m.GetEMemBufferAddress(state), 0x00123600u);
    uint8_t header[4] = {62, 0, 10, 0};
    EXPECT_EQ(m.GetEMemBufferSize(header), 4u + 620u);
    uint8_t ptr[12] = {7, 0, 3, 0};
    // The pointer block holds the write index first and then the read index, each as 16 bits.
    EXPECT_EQ(m.GetWRIndex(ptr), 7);
    EXPECT_EQ(m.GetRDIndex(ptr), 3);
    // Old-layout addresses are fixed offsets from the base: the buffer at +0x10000, the write
    // index at +594 and the read index at +596.
    EXPECT_EQ(m.GetOldEMemBufferAddress(), 0x00133400u);
    EXPECT_EQ(m.GetOldRDIndexAddress(), 0x00123400u + 596);
    EXPECT_EQ(m.GetOldWRIndexAddress(), 0x00123400u + 594);
    // Without the full magic, both getters throw rather than give an address.
    state[7] = 'X';
    EXPECT_THROW(m.GetMemPtrOrgAddress(state), EreignisSpeicher::OldStateMemOrgException);
    EXPECT_THROW(m.GetEmemHeaderAddress(state), EreignisSpeicher::OldStateMemOrgException);
}

// --- Time stamps ---------------------------------------------------------

TEST(EventTimeTest, WinterTimeByTheLastSundays)
{
    // clang-format off
    struct Case {
        // Months count from 0 and weekdays from Sunday as 0. On the last Sunday of the third
        // month, hour 1 is still winter time and hour 2 is not. On the last Sunday of the tenth
        // month the change goes the other way at the same hour.
        int month, day, weekday, hour;
        bool winter;
    } cases[] = {
        {0, 15, 3, 12, true},  {6, 15, 3, 12, false}, {11, 1, 2, 0, true},
        // 2026: 29 March and 25 October are the last Sundays.
        {2, 29, 0, 1, true},   {2, 29, 0, 2, false},  {2, 22, 0, 5, true},
        {2, 30, 1, 0, false},  {2, 28, 6, 23, true},  {9, 25, 0, 1, false},
        {9, 25, 0, 2, true},   {9, 26, 1, 0, true},   {9, 24, 6, 23, false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(EreignisSpeicher::IsWinterTime(c.month, c.day, c.weekday, c.hour), c.winter)
            << c.month << "/" << c.day << " " << c.hour;
}

// --- Reading the device --------------------------------------------------

namespace {

// The bank and base used for every event memory below; PointerListWithBase puts kBase into the
// list the reader starts from.
constexpr uint8_t kBank = 4;
constexpr uint32_t kBase = 0x20000;

PointerList PointerListWithBase(uint32_t base)
{
    PointerList pl{};
    PutLe32(pl.data() + 25, base);
    return pl;
}

sim::Personality WithEventMemory()
{
    sim::Personality p = sim::Personality::CurrentNormal();
    p.PlaceEventMemory(kBase);
    return p;
}

}

class EventMemoryReadTest : public MemoryLinkTest {
protected:
    EventMemoryReadTest() : MemoryLinkTest(WithEventMemory()) {}
    void SetUp() override
    {
        // As the event history does: the bank first, then the open.
        link.SetAddressHigh(0);
        link.SetAddressLow(kBank);
        MemoryLinkTest::SetUp();
    }
    // Current layout: state block at the base, pointers at +0x40, the
    // buffer at `bufferOffset`.
    void PlaceCurrent(uint16_t read, uint16_t write, const std::vector<uint8_t>& ring,
                      uint32_t bufferOffset = 0x100)
    {
        // State block: the magic, the pointer block offset 0x40 at byte 24 and the buffer offset
        // at byte 32, as the address getters expect.
        std::vector<uint8_t> state(40, 0);
        std::memcpy(state.data(), "sptrOnyx", 8);
        PutLe32(state.data() + 24, 0x40);
        PutLe32(state.data() + 32, bufferOffset);
        device.Poke(kBank, kBase, state);
        // Pointer block: the write index in its first two bytes and the read index in the next
        // two.
        std::vector<uint8_t> ptr(12, 0);
        PutLe16(ptr.data(), write);
        PutLe16(ptr.data() + 2, read);
        device.Poke(kBank, kBase + 0x40, ptr);
        // The ring, header included, goes at the buffer offset, where the reader looks for both
        // header and buffer.
        device.Poke(kBank, kBase + bufferOffset, ring);
    }
    // Counts the logged commands that begin with "08 ", which the tests count as one per block
    // read.
    int ReadCommands() const
    {
        int n = 0;
        for (const auto& c : device.CommandLog())
            n += c.rfind("08 ", 0) == 0;
        return n;
    }
    std::vector<StrId> steps;
    // Records each step the reader reports, in order.
    EventMemoryReader::Progress progress = [this](StrId step) { steps.push_back(step); };
};

TEST_F(EventMemoryReadTest, CurrentLayoutIsReadBlockByBlockAndTraced)
{
    TempDir dir{"kestrel-ev"};
    // Read 5 to write 2 in six 64-byte slots is slots 5, 0 and 1. Slot 0 holds no event, so codes
    // 6 and 2 remain.
    PlaceCurrent(5, 2, RingBuffer(6, 64, {0}));
    EventTrace trace(dir.Path());
    DeviceInfo info;
    info.DeviceName = "FATOnyx";
    info.FirmwareVersion = "V2.01.00.07";
    info.BootloaderVersion = "V1.02.03.04";
    // The time stamp 0x12345678 becomes the first 8 raw bytes, little-endian and widened with
    // zeros.
    trace.Begin(&info, 0x12345678);
    EreignisSpeicher m;
    auto r = EventMemoryReader::Read(link, PointerListWithBase(kBase), m, &trace, progress);
    EXPECT_EQ(r.linkResult, 0);
    EXPECT_FALSE(r.oldLayout);
    EXPECT_TRUE(r.parsed);
    EXPECT_EQ(Codes(m), (std::vector<int>{6, 2}));  // slot 0 holds no event
    EXPECT_EQ(steps, (std::vector<StrId>{StrId::ReadingMemoryIndices, StrId::ReadingTheEventHistory}));
    EXPECT_TRUE(trace.HasCompletedFiles());
    EXPECT_FALSE(trace.IsWriting());

    // Raw blocks: time stamp, state, pointers, both indices, header, buffer.
    std::string raw = ReadAll(trace.GetBufferPath());
    // 8 bytes of time stamp, 40 of state, 12 of pointers, two 2-byte indices, the 4-byte header,
    // and the 388-byte buffer (4 + 6 x 64) with the header again at its start.
    EXPECT_EQ(raw.size(), 8u + 40 + 12 + 2 + 2 + 4 + (4 + 6 * 64));
    EXPECT_EQ(raw.substr(0, 8), std::string("\x78\x56\x34\x12\0\0\0\0", 8));
    EXPECT_EQ(raw.substr(8, 8), "sptrOnyx");

    std::string text = ReadAll(trace.GetTextPath());
    EXPECT_NE(text.find(" | time_t: 0x12345678 (305419896)\r\n"
                        "Geraet: FATOnyx, Firmware: V2.01.00.07, Bootloader: V1.02.03.04\r\n"
                        "\r\nBlock:\ttime_t\r\nOffset: \t0x00 (0)\r\nSize:   \t0x08 (8)\r\n"
                        "\r\nBlock:\tStateMemOrg\r\nOffset: \t0x08 (8)\r\nSize:   \t0x28 (40)\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.rfind("Ereignisspeicher: ", 0), 0u);
    EXPECT_NE(text.find("\r\nBlock:\tRDIndex\r\nOffset: \t0x3C (60)\r\nSize:   \t0x02 (2)\r\n"),
              std::string::npos);
    // A slot size other than 62 is noted in the header block's name rather than refused.
    EXPECT_NE(text.find("\r\nBlock:\tEmemHeader(bytePerEreignis (64) != sizeof(ereignis) (62)!)\r\n"),
              std::string::npos);
    // The buffer's offset, 0x44, is the sum of the blocks before it: 8 + 40 + 12 + 2 + 2 + 4 = 68.
    EXPECT_NE(text.find("\r\nBlock:\tEMemBuffer\r\nOffset: \t0x44 (68)\r\nSize:   \t0x184 (388)\r\n"),
              std::string::npos);
}

TEST_F(EventMemoryReadTest, EqualIndicesLeaveTheBufferUnread)
{
    PlaceCurrent(3, 3, RingBuffer(6));
    EreignisSpeicher m;
    auto r = EventMemoryReader::Read(link, PointerListWithBase(kBase), m, nullptr, progress);
    EXPECT_EQ(r.linkResult, 0);
    // Equal indices leave nothing to read: the buffer is skipped after the header, and no parse
    // runs.
    EXPECT_TRUE(r.empty);
    EXPECT_FALSE(r.parsed);
    EXPECT_EQ(ReadCommands(), 3);  // state, pointers, header
    EXPECT_EQ(steps, (std::vector<StrId>{StrId::ReadingMemoryIndices}));
}

TEST_F(EventMemoryReadTest, OldLayoutWithoutMagic)
{
    TempDir dir{"kestrel-ev"};
    std::vector<uint8_t> idx = {0, 0};
    PutLe16(idx.data(), 1);
    // The indices sit at the fixed old-layout offsets: the write index 1 at +594 and the read
    // index 524 at +596.
    device.Poke(kBank, kBase + 594, idx);  // write index
    PutLe16(idx.data(), 524);
    device.Poke(kBank, kBase + 596, idx);  // read index
    // 526 slots of 62 bytes with the 4-byte header removed, placed at the old buffer offset
    // +0x10000.
    auto ring = RingBuffer(526);
    ring.erase(ring.begin(), ring.begin() + 4);
    device.Poke(kBank, kBase + 0x10000, ring);
    device.Poke(kBank, kBase, std::vector<uint8_t>(8, 0));  // no magic
    EventTrace trace(dir.Path());
    trace.Begin(nullptr, 0);
    EreignisSpeicher m;
    auto r = EventMemoryReader::Read(link, PointerListWithBase(kBase), m, &trace, progress);
    EXPECT_EQ(r.linkResult, 0);
    EXPECT_TRUE(r.oldLayout);
    // Read 524 to write 1 over 526 slots takes slots 524, 525 and 0.
    EXPECT_EQ(r.readIndex, 524);
    EXPECT_EQ(r.writeIndex, 1);
    // Codes are the slot number + 1, cut to a byte.
    EXPECT_EQ(Codes(m), (std::vector<int>{525 & 0xFF, 526 & 0xFF, 1}));
    std::string text = ReadAll(trace.GetTextPath());
    // Without device info the text names the device as unknown, in German, before the first block.
    EXPECT_NE(text.find("Geraet: unbekannt!\r\nBlock:\ttime_t"), std::string::npos);
    EXPECT_NE(text.find("Block:\tOldMem RDIndex\r\n"), std::string::npos);
    EXPECT_NE(text.find("Block:\tOldMem WRIndex\r\n"), std::string::npos);
    // The old buffer size, 0x7F64 or 32612, is 526 x 62.
    EXPECT_NE(text.find("Size:   \t0x7F64 (32612)\r\n"), std::string::npos);
}

TEST_F(EventMemoryReadTest, BufferAcrossAPageBoundaryIsReadInPieces)
{
    // The buffer begins 100 bytes before a 64 KB boundary.
    PlaceCurrent(0, 4, RingBuffer(4), 0x10000 - 100);
    EreignisSpeicher m;
    auto r = EventMemoryReader::Read(link, PointerListWithBase(kBase), m, nullptr);
    EXPECT_EQ(r.linkResult, 0);
    EXPECT_EQ(Codes(m), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ReadCommands(), 5);  // state, pointers, header, buffer in two pieces
}

TEST_F(EventMemoryReadTest, LinkErrorEndsTheSequence)
{
    TempDir dir{"kestrel-ev"};
    PlaceCurrent(0, 2, RingBuffer(4));
    // With this fault the reads are refused, so the reader stops with a link error before any
    // parse.
    device.AddFault({sim::Fault::Nak, -1, 100, 0x22});
    EventTrace trace(dir.Path());
    trace.Begin(nullptr, 0);
    EreignisSpeicher m;
    auto r = EventMemoryReader::Read(link, PointerListWithBase(kBase), m, &trace);
    EXPECT_NE(r.linkResult, 0);
    EXPECT_FALSE(r.parsed);
    // The memory is left with no events rather than a part of the ring.
    EXPECT_EQ(m.GetEventCount(), 0u);
    EXPECT_FALSE(trace.HasCompletedFiles());  // no copy after an unfinished read
}

TEST_F(EventMemoryReadTest, HeaderNamingMemoryTheDeviceCannotHaveIsRefusedUnread)
{
    // Current layout at the base 0x20000: pointers at +0x40, header at the
    // offset given, read index 0 and write index 2 unless the case says.
    struct Case {
        const char* what;
        uint16_t perEvent, slots;
        // headerOffset is added to the 0x20000 base in 32 bits, so 0xFFC10000 names 0xFFC30000.
        uint32_t headerOffset;
        uint16_t read = 0, write = 2;
    };
    const Case cases[] = {
        // An erased header asks for 0xFFFF x 0xFFFF bytes: 4 GB from 0x20100.
        {"erased header", 0xFFFF, 0xFFFF, 0x100},
        // 4 MB of slots from 0xFFC30000 run past the bank's last address.
        {"slots past the end of the bank", 62, 0xFFFF, 0xFFC10000},
        {"slots of no bytes", 0, 6, 0x100},
        {"read index beyond the slots", 62, 6, 0x100, 9, 2},
        {"write index beyond the slots", 62, 6, 0x100, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.ClearTranscript();
        std::vector<uint8_t> header(4);
        PutLe16(header.data(), c.perEvent);
        PutLe16(header.data() + 2, c.slots);
        // Only the 4-byte header is placed. Its numbers alone must get it refused before any
        // buffer read, and the read must not count as a link error.
        PlaceCurrent(c.read, c.write, header, c.headerOffset);
        EreignisSpeicher m;
        steps.clear();
        auto r = EventMemoryReader::Read(link, PointerListWithBase(kBase), m, nullptr, progress);
        EXPECT_EQ(r.linkResult, 0);
        EXPECT_TRUE(r.damagedHeader);
        EXPECT_FALSE(r.parsed);
        EXPECT_EQ(ReadCommands(), 3);  // state, pointers, header: the buffer is not read
        EXPECT_EQ(steps, (std::vector<StrId>{StrId::ReadingMemoryIndices}));
    }

    // An erased device without the magic: indices 0xFFFF in the old layout.
    device.ClearTranscript();
    // 0x300 bytes of 0xFF wipe the magic and both old-layout indices at +594 and +596, so each
    // index reads 0xFFFF.
    device.Poke(kBank, kBase, std::vector<uint8_t>(0x300, 0xFF));
    EreignisSpeicher m;
    auto r = EventMemoryReader::Read(link, PointerListWithBase(kBase), m, nullptr);
    EXPECT_TRUE(r.oldLayout);
    EXPECT_TRUE(r.damagedHeader);
    // Equal 0xFFFF indices count as damage, not as an empty memory.
    EXPECT_FALSE(r.empty);
    EXPECT_EQ(ReadCommands(), 3);  // state and the two indices
}

TEST_F(EventMemoryReadTest, BufferThatEndsAtTheLastAddressOfTheBankIsRead)
{
    // 4 slots of 62 bytes that end exactly at 0xFFFFFFFF.
    const uint32_t offset = uint32_t(0x100000000ull - (4 + 4 * 62) - kBase);
    PlaceCurrent(0, 3, RingBuffer(4), offset);
    EreignisSpeicher m;
    auto r = EventMemoryReader::Read(link, PointerListWithBase(kBase), m, nullptr);
    EXPECT_EQ(r.linkResult, 0);
    // Ending exactly on the last address is not treated as running past the bank.
    EXPECT_FALSE(r.damagedHeader);
    EXPECT_EQ(Codes(m), (std::vector<int>{1, 2, 3}));
}

// --- Files ---------------------------------------------------------------

TEST(EventFileTest, RoundTripKeepsRecordsAndOrder)
{
    TempDir dir{"kestrel-ev"};
    std::vector<EventRecord> records = {Event(7), Event(3), Event(9)};
    std::vector<const EventRecord*> ptrs;
    for (auto& r : records)
        ptrs.push_back(&r);
    std::string path = dir / "history.emf";
    // Records are written in the order of the pointers, not sorted by code.
    EventFile::Write(path, ptrs);
    std::string bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 8u + 3 * 62);
    // File header: the signature ".emf", then the record size 62 (0x3E) and the count 3, each as
    // little-endian 16 bits. The records follow as they are in memory.
    EXPECT_EQ(bytes.substr(0, 8), std::string(".emf\x3E\0\x03\0", 8));
    EXPECT_EQ(bytes.substr(8, 62), std::string(reinterpret_cast<const char*>(records[0].Bytes()), 62));

    EreignisSpeicher m;
    ASSERT_EQ(EventFile::Read(path, m), EventFile::ReadResult::Ok);
    EXPECT_EQ(Codes(m), (std::vector<int>{7, 3, 9}));
    EXPECT_EQ(std::memcmp(m.GetEvent(2).Bytes(), records[2].Bytes(), 62), 0);
}

TEST(EventFileTest, HeaderCasesAndBadFiles)
{
    TempDir dir{"kestrel-ev"};
    auto write = [&](const std::string& bytes) {
        std::ofstream(dir / "f.emf", std::ios::binary) << bytes;
        return dir / "f.emf";
    };
    // A slot-size and count header plus two records, as RingBuffer builds them; after the
    // signature this is a valid file body.
    std::string two(reinterpret_cast<const char*>(RingBuffer(2).data()), 4 + 2 * 62);
    struct Case {
        const char* name;
        std::string bytes;
        EventFile::ReadResult result;
        size_t events;
    } cases[] = {
        {"count 0", std::string(".emf\x3E\0\0\0", 8), EventFile::ReadResult::Ok, 0},
        {"two records", ".emf" + two, EventFile::ReadResult::Ok, 2},
        {"count above the data", ".emf" + std::string("\x3E\0\x09\0", 4) + two.substr(4),
         EventFile::ReadResult::Ok, 2},
        {"slot without event",
         [&] {
             std::string s = ".emf" + two;
             // Clearing the first record's first byte leaves that record without an event, so only
             // one is loaded.
             s[8] = 0;
             return s;
         }(),
         EventFile::ReadResult::Ok, 1},
        {"wrong signature", "EMF." + two, EventFile::ReadResult::Invalid, 0},
        {"too short", ".em", EventFile::ReadResult::Invalid, 0},
        {"header cut", ".emf\x3E", EventFile::ReadResult::Invalid, 0},
        {"slot size 0", std::string(".emf\0\0\x02\0", 8) + two.substr(4), EventFile::ReadResult::Invalid, 0},
    };
    for (const auto& c : cases) {
        EreignisSpeicher m;
        EXPECT_EQ(EventFile::Read(write(c.bytes), m), c.result) << c.name;
        // Files found invalid load no events at all.
        EXPECT_EQ(m.GetEventCount(), c.events) << c.name;
    }
    EreignisSpeicher m;
    // A missing file gives FileError, apart from Invalid. Writing into a missing folder throws
    // FileException instead of returning a result.
    EXPECT_EQ(EventFile::Read(dir / "missing.emf", m), EventFile::ReadResult::FileError);
    EXPECT_THROW(EventFile::Write(dir / "no/such/dir.emf", {}), FileException);
}

TEST(EventFileTest, ReadsOnlyWhatTheHeaderAnnounces)
{
    // A file far larger than its count says (sparse: no disk space taken):
    // the surplus is never read into memory.
    TempDir dir{"kestrel-ev"};
    const auto path = dir / "big.emf";
    std::string bytes(reinterpret_cast<const char*>(RingBuffer(1).data()), 4 + 62);
    std::ofstream(path, std::ios::binary) << ".emf" << bytes;
    std::error_code ec;
    // A 64 GB sparse file; where the file system cannot make one, the test is skipped.
    fs::resize_file(path, uintmax_t(64) << 30, ec);
    if (ec)
        GTEST_SKIP() << "no sparse file: " << ec.message();
    EreignisSpeicher m;
    // The count of 1 bounds the read, so the huge tail is never loaded.
    EXPECT_EQ(EventFile::Read(path, m), EventFile::ReadResult::Ok);
    EXPECT_EQ(m.GetEventCount(), 1u);
}

// A dot counts only in the last path part, after either kind of slash. A dot in a folder name
// stays and ".dab" is appended; a name with several dots loses only its last extension.
TEST(EventTraceTest, ExtensionReplacedInTheFileNameOnly)
{
    // clang-format off
    struct {
        const char* path;
        const char* out;
    } cases[] = {
        {"/a/b/history.emf", "/a/b/history.dab"},
        {"/a/b/history", "/a/b/history.dab"},
        {"/a/b.c/history", "/a/b.c/history.dab"},
        {"x.y.emf", "x.y.dab"},
        {"C:\\a.b\\events", "C:\\a.b\\events.dab"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(EventTrace::ReplaceExtension(c.path, ".dab"), c.out) << c.path;
}

TEST(EventTraceTest, CopiesOnlyAfterACompletedReadAndNeverOverTheSavedFile)
{
    TempDir dir{"kestrel-ev"};
    fs::create_directories(dir / "out");
    EventTrace trace(dir.Path());
    std::string saved = dir / "out/h.emf";
    // Nothing can be copied before any trace has begun.
    EXPECT_FALSE(trace.CopyBeside(saved));
    trace.Begin(nullptr, 0);
    trace.Block("x", "abc", 3);
    EXPECT_FALSE(trace.CopyBeside(saved));  // still being written
    trace.End();
    // The raw buffer file goes beside the saved file as ".dab" and the text file as ".dat".
    ASSERT_TRUE(trace.CopyBeside(saved));
    EXPECT_EQ(ReadAll(dir / "out/h.dab"), ReadAll(trace.GetBufferPath()));
    EXPECT_EQ(ReadAll(dir / "out/h.dat"), ReadAll(trace.GetTextPath()));

    // An event file saved under a ".dat" name keeps its contents.
    std::string asDat = dir / "out/e.dat";
    std::ofstream(asDat, std::ios::binary) << ".emf-data";
    // The text copy would land on the saved file itself, so the copy is refused and that file
    // keeps its contents, although the ".dab" copy is still made.
    EXPECT_FALSE(trace.CopyBeside(asDat));
    EXPECT_EQ(ReadAll(asDat), ".emf-data");
    EXPECT_TRUE(fs::exists(dir / "out/e.dab"));

    // Forget drops the completed files; nothing can be copied afterwards.
    trace.Forget();
    EXPECT_FALSE(trace.HasCompletedFiles());
    EXPECT_FALSE(trace.CopyBeside(saved));
}

TEST(EventTraceTest, NoTraceWhenAFileCannotBeCreated)
{
    // In a folder that does not exist, Begin creates no files, so Block and End run without
    // writing a trace.
    EventTrace trace("/nonexistent-folder/for/trace");
    trace.Begin(nullptr, 0);
    EXPECT_FALSE(trace.IsWriting());
    trace.Block("x", "abc", 3);
    trace.End();
    EXPECT_FALSE(trace.HasCompletedFiles());
}
