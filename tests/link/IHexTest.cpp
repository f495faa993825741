/*
 * Tests CIHex, the serial link that sends command records, reads the ACK or NAK answers and
 * collects streams of data records into memory reads. Small hand-written ports hand out canned
 * chunks per read: ScriptedPort answers nothing by itself, and CannedStreamPort answers each read
 * command with a fixed stream. The larger tests run the link against sim::Device through
 * MemoryLinkTest or LinkToDevice. That device logs each command as text such as "08 0005" and
 * injects Faults into its answers. The tests cover stream order, fill detection, bounds on endless
 * streams, writes, firmware lines, cancel, retries, opening and closing, and error texts.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "LinkFixture.h"
#include "link/DeviceIdentifier.h"
#include "res/ResString.h"
#include "sim/StubSerialPort.h"

using sim::Fault;
using sim::Line;

namespace {

// A port that answers every write with the next canned chunk.
class ScriptedPort : public StubSerialPort {
public:
    // ReadWait hands out the front chunk, so a test decides exactly how the answers are split
    // across reads.
    std::deque<std::string> chunks;
    // One string per Write call. Writes never produce an answer; answers come only from chunks.
    std::vector<std::string> written;
    int Write(int, const uint8_t* b, size_t n) override
    {
        written.emplace_back(reinterpret_cast<const char*>(b), n);
        return 0;
    }
    int ReadWait(int, uint8_t* buf, size_t& cap, int) override
    {
        // With no chunk left it returns 7, the code that ErrorText names "time out!".
        if (chunks.empty())
            return 7;
        std::string c = chunks.front();
        chunks.pop_front();
        // cap goes in as the buffer size and comes back clipped to the chunk. Any part of a chunk
        // beyond cap is lost, not kept for the next read.
        cap = std::min(cap, c.size());
        std::copy(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(cap), buf);
        return 0;
    }
};

}

// SendCommand returns 0 on ACK, 37 on NAK and 250 on anything else. GetLastNakCode stays 0xFF
// unless a NAK came, is 0 for a bare NAK, and otherwise holds the hex digits after the NAK byte.
TEST(IHexAnswer, AckNakAndJunk)
{
    // clang-format off
    struct Case {
        std::string chunk;
        int result;
        int nakCode;
    } cases[] = {
        {"\x06\r", 0, 0xFF},
        {"xy\x06\r", 0, 0xFF},          // other bytes before the ACK
        {"\x15\r", 37, 0},              // NAK without code
        {"\x15" "21\r", 37, 0x21},
        {"\x15" "e1\r", 37, 0xE1},
        {"\x15" + std::string(40, 'f') + "\r", 37, 0x7FFFFFFF},  // saturates
        {"hello\r", 250, 0xFF},         // neither ACK nor NAK
    };
    // clang-format on
    for (const Case& c : cases) {
        ScriptedPort port;
        CIHex link(&port);
        ASSERT_EQ(link.Open(), 0);
        port.chunks.push_back(c.chunk);
        EXPECT_EQ(link.SendCommand(6, 0, 0), c.result) << c.chunk;
        EXPECT_EQ(link.GetLastNakCode(), c.nakCode) << c.chunk;
    }
}

// The ACK and the first data record arrive in one chunk, so the bytes after "\x06\r" must be kept
// as the start of the stream. Record checksum: 04+00+00+00+11+22+33+44 = 0xAE, and 0x100 - 0xAE =
// 0x52.
TEST(IHexAnswer, RecordAfterTheAckInTheSameChunkStartsTheStream)
{
    ScriptedPort port;
    CIHex link(&port);
    ASSERT_EQ(link.Open(), 0);
    port.chunks.push_back("\x06\r:0400000011223344"
                          "52\r");
    // The end-of-file record in the next chunk ends the stream with all 4 wanted bytes.
    port.chunks.push_back(":00000001ff\r");
    uint8_t buf[4];
    size_t len = 4;
    EXPECT_EQ(link.ReadMemoryAt(0, buf, len), 0);
    EXPECT_EQ(len, 4u);
    EXPECT_EQ(buf[0], 0x11);
    EXPECT_EQ(buf[3], 0x44);
}

TEST(IHexAnswer, UnknownCommandCodesAreNotSent)
{
    ScriptedPort port;
    CIHex link(&port);
    ASSERT_EQ(link.Open(), 0);
    // These codes are refused with 254 before anything reaches the port. GetRecordType still maps
    // some of them, such as 15 and 27, to record types.
    for (int code : {0, 4, 15, 27, 31, 300})
        EXPECT_EQ(link.SendCommand(code, 0, 0), 254) << code;
    EXPECT_TRUE(port.written.empty());
    EXPECT_EQ(CIHex::GetRecordType(0), 0x00);
    EXPECT_EQ(CIHex::GetRecordType(30), 0x00);
    EXPECT_EQ(CIHex::GetRecordType(15), 0x0E);
    EXPECT_EQ(CIHex::GetRecordType(20), 0x33);
    EXPECT_EQ(CIHex::GetRecordType(27), 0x01);
}

// Worked case, code 8: length 08, address AB CD from the high and low arguments, type 08, then v1
// = 0x80028 as 00080028 and v2 = 46 as 0000002E. Other codes take only part of the values, or
// fixed ones: 242 sends four zero bytes, and 248 ignores high and low.
TEST(IHexAnswer, CommandRecordsFollowTheTable)
{
    ScriptedPort port;
    CIHex link(&port);
    ASSERT_EQ(link.Open(), 0);
    // clang-format off
    struct Case {
        int code;
        uint32_t v1, v2, v3;
        const char* text;  // without checksum and CR
    } cases[] = {
        {6, 0, 0, 0, ":00AB0006"},        // given high, low 0
        {7, 0x00FF, 0, 0, ":02AB000700FF"},
        {8, 0x80028, 46, 0, ":08ABCD08000800280000002E"},
        {21, 0x1234, 0x5678, 0x9A, ":05AB01351234" "56789A"},
        {242, 5, 6, 0, ":04AB00F200000000"},
        {18, 1, 2, 0, ":09ABCD320100000001" "00000002"},
        {248, 0, 0, 0, ":000001F8"},
    };
    // clang-format on
    for (const Case& c : cases) {
        port.written.clear();
        // One ACK per case, so SendCommand returns after a single write.
        port.chunks.push_back("\x06\r");
        EXPECT_EQ(link.SendCommand(c.code, 0xAB, 0xCD, c.v1, c.v2, c.v3), 0);
        ASSERT_EQ(port.written.size(), 1u);
        std::string w = port.written[0];
        // Dropping the last 3 characters removes the two checksum digits and the CR.
        EXPECT_EQ(w.substr(0, w.size() - 3), c.text) << c.code;
    }
}

namespace {

// One data record as a device sends it.
std::string DeviceRecord(uint16_t address, const std::vector<uint8_t>& data)
{
    // A type 0x00 data record at a 16-bit address, formatted the way the simulated device formats
    // its own.
    return sim::FormatRecord({0x00, address, data});
}

}

namespace {

// A device that answers every read command with the same records and the
// end-of-file record, and acknowledges the end-of-file command. What it has
// not sent when a command comes is dropped (the link clears the line before
// each command).
class CannedStreamPort : public StubSerialPort {
public:
    // Sent in this order after the ACK to each read command, followed by an end-of-file record.
    std::vector<std::string> records;
    // Counts read commands, that is, each command record whose type field is not "01".
    int reads = 0;
    int Purge(int) override
    {
        // Emptying the queue on Purge means a new command never sees the rest of an earlier
        // answer.
        m_chunks.clear();
        return 0;
    }
    int Write(int, const uint8_t* b, size_t n) override
    {
        const std::string text(reinterpret_cast<const char*>(b), n);
        if (text.empty() || text[0] != ':')
            return 0;  // an acknowledgement: the records are all on their way
        // Every command resets the queue to a single ACK. The end-of-file command gets only that
        // ACK.
        m_chunks.assign(1, "\x06\r");
        // Characters 7 and 8 are the type field, after the colon, two length digits and four
        // address digits.
        if (text.substr(7, 2) != "01") {
            ++reads;
            m_chunks.insert(m_chunks.end(), records.begin(), records.end());
            m_chunks.push_back(":00000001FF\r");
        }
        return 0;
    }
    int ReadWait(int, uint8_t* buf, size_t& cap, int) override
    {
        if (m_chunks.empty())
            return 7;
        const std::string c = m_chunks.front();
        m_chunks.pop_front();
        cap = std::min(cap, c.size());
        std::copy(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(cap), buf);
        return 0;
    }

private:
    std::deque<std::string> m_chunks;
};

}

// A read takes only records that continue exactly where the previous one ended, starting at the
// area's start. A record at an earlier address counts as sent again, and the later copy wins. Any
// other order fails the round. After kReadRounds failed rounds, the read returns 248.
TEST(IHexAnswer, OnlyBytesThatRecordsCoverFromTheStartAreReceived)
{
    const std::vector<uint8_t> a = Pattern(16, 0x10);
    const std::vector<uint8_t> b = Pattern(16, 0x80);
    const std::vector<uint8_t> b2 = Pattern(16, 0x40);
    struct Case {
        const char* what;
        std::vector<std::string> records;
        size_t wanted;
        int result;
        std::vector<uint8_t> received;  // on success
        bool fillStop = false;          // a record of 0xFF ends the stream
    };
    auto join = [](std::vector<uint8_t> x, const std::vector<uint8_t>& y) {
        x.insert(x.end(), y.begin(), y.end());
        return x;
    };
    // clang-format off
    const Case cases[] = {
        // A device sends its records one after the other: a record that
        // begins inside the one before it, lies past it or before it is not
        // of the stream, and the read is incomplete in every round.
        {"overlap", {DeviceRecord(0, a), DeviceRecord(8, b)}, 24, 248, {}},
        // Bytes 16 to 31 never came: the read failed.
        {"gap", {DeviceRecord(0, a), DeviceRecord(32, b)}, 48, 248, {}},
        {"records in reverse order", {DeviceRecord(16, b), DeviceRecord(0, a)}, 32, 248, {}},
        {"the first record again after the second", {DeviceRecord(0, a), DeviceRecord(16, b), DeviceRecord(0, a)},
         48, 248, {}},
        // A record without data bytes adds nothing.
        {"empty record", {DeviceRecord(0, Pattern(4)), DeviceRecord(4, {})}, 8, 0, Pattern(4)},
        // A record sent again replaces the earlier copy, also once every
        // wanted byte is there.
        {"a record sent again", {DeviceRecord(0, b), DeviceRecord(0, a), DeviceRecord(16, b)}, 32, 0, join(a, b)},
        {"the last record sent again after the area", {DeviceRecord(0, a), DeviceRecord(16, b), DeviceRecord(16, b2)},
         32, 0, join(a, b2)},
        // The fill ends the stream, but bytes 16 to 31 before it never came.
        {"gap before the fill",
         {DeviceRecord(0, a), DeviceRecord(32, b), DeviceRecord(48, std::vector<uint8_t>(16, 0xFF))},
         64, 248, {}, true},
        {"fill after whole records",
         {DeviceRecord(0, a), DeviceRecord(16, std::vector<uint8_t>(16, 0xFF))}, 64, 0, a, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CannedStreamPort port;
        port.records = c.records;
        CIHex link(&port);
        ASSERT_EQ(link.Open(), 0);
        if (c.fillStop)
            link.SetFillDetection(true, 1, 0xFF);
        // 0xEE marks bytes the link never wrote.
        std::vector<uint8_t> buf(c.wanted, 0xEE);
        size_t len = buf.size();
        EXPECT_EQ(link.ReadMemoryAt(0, buf.data(), len), c.result);
        if (c.result != 0) {
            // A failed read spent every round, each with its own read command, and len is left at
            // the wanted size.
            EXPECT_EQ(port.reads, CIHex::kReadRounds);
            EXPECT_EQ(len, c.wanted);
            continue;
        }
        // On success len is the number of bytes received, which is 16 of 64 when the fill record
        // ends the stream.
        ASSERT_EQ(len, c.received.size());
        EXPECT_TRUE(std::equal(c.received.begin(), c.received.end(), buf.begin()));
    }
}

// ReadWithCommand accepts records counted from 0 or from the command's address (2 here). Once the
// first record has fixed the form, the rest must keep it: after (2, head) the tail is expected at
// 10, not 8.
TEST(IHexAnswer, AReadWithACommandTakesRecordsFromItsAddressInEitherForm)
{
    // The measurement: command 248 to address 2, answered with 16 bytes.
    const std::vector<uint8_t> sample = Pattern(16, 0x31);
    const std::vector<uint8_t> head(sample.begin(), sample.begin() + 8);
    const std::vector<uint8_t> tail(sample.begin() + 8, sample.end());
    struct Case {
        const char* what;
        std::vector<std::string> records;
        int result;
    };
    // clang-format off
    const Case cases[] = {
        {"counted from 0", {DeviceRecord(0, sample)}, 0},
        {"from the address", {DeviceRecord(2, sample)}, 0},
        {"8-byte records from the address", {DeviceRecord(2, head), DeviceRecord(10, tail)}, 0},
        {"8-byte records counted from 0", {DeviceRecord(0, head), DeviceRecord(8, tail)}, 0},
        // Neither the address nor 0, or one form and then the other.
        {"from elsewhere", {DeviceRecord(1, sample)}, 248},
        {"from the address, then counted from 0", {DeviceRecord(2, head), DeviceRecord(8, tail)}, 248},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CannedStreamPort port;
        port.records = c.records;
        CIHex link(&port);
        ASSERT_EQ(link.Open(), 0);
        uint8_t buf[32] = {};
        size_t len = sizeof buf;
        // buf has room for 32 bytes, but only the 16 the device sends are expected in len.
        EXPECT_EQ(link.ReadWithCommand(248, 2, buf, len), c.result);
        if (c.result == 0) {
            ASSERT_EQ(len, sample.size());
            EXPECT_TRUE(std::equal(sample.begin(), sample.end(), buf));
        }
    }
}

class IHexStream : public MemoryLinkTest {};

TEST_F(IHexStream, ClipsTheLastRecordToTheWantedLength)
{
    // 48 bytes come as three 16-byte records. The third is clipped to the 8 bytes still wanted,
    // and its last 8 bytes are dropped.
    device.GetPersonality().pointerList = Pattern(48);
    uint8_t buf[40] = {};
    size_t len = sizeof buf;
    EXPECT_EQ(link.FetchPointerList(buf, len), 0);
    EXPECT_EQ(len, 40u);
    auto expected = Pattern(48);
    EXPECT_TRUE(std::equal(buf, buf + 40, expected.begin()));
    EXPECT_EQ(Count(Line::Ack), 4);  // three records and the end-of-file record
}

TEST_F(IHexStream, SurvivesFaultsOfTheLine)
{
    const auto memory = Pattern(200, 3);
    // The first argument of Poke is the bank that SetAddressLow selects before the read.
    device.Poke(2, 0x10000, memory);
    struct Case {
        const char* name;
        Fault fault;
    } cases[] = {
        {"junk before ACK", {Fault::JunkBeforeAck, 0x08}},
        {"record inside the ACK chunk", {Fault::DataInAck, 0x08}},
        {"record split over two chunks", {Fault::SplitRecord, 0x08}},
        {"corrupted record", {Fault::CorruptRecord, -1, 1, -1, 5}},
        {"record sent twice", {Fault::RepeatRecord, -1, 1, -1, 2}},
        {"late answer", {Fault::LateAnswer, 0x08}},
        {"dropped answer", {Fault::DropAnswer, 0x08}},
        {"NAK with code", {Fault::Nak, 0x08, 1, 0x21}},
        {"NAK without code", {Fault::Nak, 0x08, 1, -1}},
    };
    // Each case adds one more fault, and the read must still return all 200 bytes in order.
    for (const auto& c : cases) {
        device.AddFault(c.fault);
        link.SetAddressLow(2);
        std::vector<uint8_t> buf(200);
        size_t len = buf.size();
        EXPECT_EQ(link.ReadMemoryAt(0x10000, buf.data(), len), 0) << c.name;
        EXPECT_EQ(len, 200u) << c.name;
        EXPECT_EQ(buf, memory) << c.name;
    }
}

TEST_F(IHexStream, ABadRecordIsRejectedWithItsReason)
{
    // Record 0 arrives corrupted. The link answers with NAK code 0x04, the code NakCode gives for
    // a checksum failure (252), and the read still completes.
    device.AddFault({Fault::CorruptRecord, -1, 1, -1, 0});
    device.GetPersonality().pointerList = Pattern(20);
    uint8_t buf[20];
    size_t len = sizeof buf;
    EXPECT_EQ(link.FetchPointerList(buf, len), 0);
    bool sawChecksumNak = false;
    for (const auto& l : device.Transcript())
        sawChecksumNak |= l.kind == Line::Nak && l.nakCode == 0x04;
    EXPECT_TRUE(sawChecksumNak);
}

TEST_F(IHexStream, ARepeatedRecordIsCountedOnce)
{
    // With the repeat counted twice the stream would look complete one
    // record early and the last record would be cut away.
    const auto memory = Pattern(48, 9);
    device.Poke(0, 0x20000, memory);
    device.AddFault({Fault::RepeatRecord, -1, 1, -1, 1});
    std::vector<uint8_t> buf(48);
    size_t len = buf.size();
    EXPECT_EQ(link.ReadMemoryAt(0x20000, buf.data(), len), 0);
    EXPECT_EQ(len, 48u);
    EXPECT_EQ(buf, memory);
    // Progress counts each byte once, so the repeat does not push it past 48.
    EXPECT_EQ(link.GetProgressPosition(), 48);
}

TEST_F(IHexStream, AStreamThatStopsAfterTheWholeLengthIsComplete)
{
    const auto memory = Pattern(32);
    device.Poke(0, 0x30000, memory);
    // Record index 2 would be the end-of-file record, since 32 bytes make two records.
    device.AddFault({Fault::StopStream, -1, 1, -1, 2});  // no end-of-file record
    std::vector<uint8_t> buf(32);
    size_t len = buf.size();
    EXPECT_EQ(link.ReadMemoryAt(0x30000, buf.data(), len), 0);
    EXPECT_EQ(buf, memory);
    // The silence after the last wanted byte costs one NAK and no failure, because every byte is
    // already in.
    EXPECT_EQ(Count(Line::Nak), 1);
}

TEST_F(IHexStream, AStreamThatStopsEarlyEndsAfterSevenNaks)
{
    // The fault acts in each of the six rounds.
    device.AddFault({Fault::StopStream, -1, 6, -1, 1});  // in every round
    std::vector<uint8_t> buf(48);
    size_t len = buf.size();
    EXPECT_EQ(link.ReadMemoryAt(0x30000, buf.data(), len), 238);
    // Each of the six rounds ends after seven NAKs, and the read returns 238.
    EXPECT_EQ(Count(Line::Nak), 6 * 7);
    EXPECT_EQ(len, 48u);  // nothing placed
}

namespace {

// Records a device sends at most in the tests below that make it go on for
// ever; the link must have ended the stream long before.
constexpr size_t kEndlessCap = 20000;

// The commands after the read command: only the end-of-file command.
void ExpectEndedWithEndOfFile(const sim::Device& device)
{
    // Commands are logged as "TT AAAA ..." strings. Exactly two means the read command and then
    // "01 0000", the end-of-file command, with nothing after it.
    const std::vector<std::string> commands = device.CommandLog();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands.back(), "01 0000");
}

size_t Records(size_t bytes)
{
    // Rounds up to whole 16-byte records: 50 bytes give 4.
    return (bytes + 15) / 16;
}

}

// The device keeps sending past the wanted bytes, either a longer pointer list or memory that runs
// on. The link must return success, take at most kOverrunRecords extra records and end the stream
// itself with the end-of-file command.
TEST(IHexEndlessStream, AReadThatGotEveryWantedByteSucceedsAndEndsTheStream)
{
    const size_t page = 0x10000;
    struct Case {
        const char* what;
        size_t pointerList;  // bytes of the pointer list the device sends (0: a memory read)
        size_t wanted;
        std::vector<Fault> faults;
    };
    // clang-format off
    const Case cases[] = {
        {"pointer list of 144 bytes, 50 wanted", 144, 50, {}},
        {"pointer list of 256 bytes, 50 wanted", 256, 50, {}},
        {"five records after a complete 48-byte read", 0, 48, {{Fault::RunOnStream, 0x08, 1, -1, 5}}},
        // The 16-bit record addresses wrap round to the start of the page:
        // the records that follow must not replace the page's bytes.
        {"a whole page, then on round its start", 0, page, {{Fault::RunOnStream, 0x08, 1, -1, kEndlessCap}}},
        {"60 bytes short of a page, then on round its start", 0, page - 60,
         {{Fault::RunOnStream, 0x08, 1, -1, kEndlessCap}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkToDevice d;
        // A pointer-list case fills the list; a memory case pokes just the wanted bytes.
        const std::vector<uint8_t> memory = Pattern(c.pointerList > 0 ? c.pointerList : c.wanted, 5);
        d.device.GetPersonality().pointerList = memory;
        d.device.Poke(0, 0x60000, memory);
        for (const Fault& f : c.faults)
            d.device.AddFault(f);
        ASSERT_EQ(d.link.Open(), 0);
        std::vector<uint8_t> buf(c.wanted, 0xEE);
        size_t len = buf.size();
        const int result = c.pointerList > 0 ? d.link.FetchPointerList(buf.data(), len)
                                             : d.link.ReadMemoryAt(0x60000, buf.data(), len);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(len, c.wanted);
        EXPECT_TRUE(std::equal(buf.begin(), buf.end(), memory.begin()));
        // The records that bring the wanted bytes, a few more, then the end.
        EXPECT_LE(size_t(d.Count(Line::Ack)), Records(c.wanted) + CIHex::kOverrunRecords);
        ExpectEndedWithEndOfFile(d.device);
    }
}

// Record 1 repeats without end, so the 48 bytes never complete. The read must fail with
// StreamOverrun once the stream passes StreamByteLimit(48), and still send the end-of-file
// command.
TEST(IHexEndlessStream, AStreamThatNeverBringsTheWantedBytesEndsAndFails)
{
    struct Case {
        const char* what;
        size_t wanted;
        std::vector<Fault> faults;
        size_t recordSize = 16;
    };
    // clang-format off
    const Case cases[] = {
        {"record 1 of 48 bytes sent again and again", 48, {{Fault::RepeatRecord, -1, int(kEndlessCap), -1, 1}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Personality p = sim::Personality::CurrentNormal();
        p.streamRecordSize = c.recordSize;
        LinkToDevice d(p);
        d.device.Poke(0, 0x60000, Pattern(c.wanted, 5));
        for (const Fault& f : c.faults)
            d.device.AddFault(f);
        ASSERT_EQ(d.link.Open(), 0);
        std::vector<uint8_t> buf(c.wanted);
        size_t len = buf.size();
        EXPECT_EQ(d.link.ReadMemoryAt(0x60000, buf.data(), len), IHexResult::StreamOverrun);
        // Ended after a number of bytes that the wanted length bounds, far
        // below what the device would have sent.
        EXPECT_LE(d.Count(Line::Ack) * c.recordSize, CIHex::StreamByteLimit(c.wanted));
        // This keeps the test meaningful: the limit must lie well below what the endless device
        // would send.
        EXPECT_LT(CIHex::StreamByteLimit(c.wanted) / c.recordSize, kEndlessCap / 2);
        ExpectEndedWithEndOfFile(d.device);
    }
    EXPECT_EQ(CIHex::ErrorText(IHexResult::StreamOverrun), LoadResString(StrId::TheDeviceWentOnSendingPast));
}

namespace {

// The memory a test reads: bytes that differ from those of any other place.
std::vector<uint8_t> Distinct(size_t n, uint32_t at)
{
    // Each byte is a hash of its absolute address, so a record placed at the wrong address shows
    // up as a mismatch.
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t x = (at + static_cast<uint32_t>(i)) * 0x9E3779B1u;
        v[i] = static_cast<uint8_t>((x ^ x >> 16) >> 8);
    }
    return v;
}

}

// Each case runs twice. With the faults in one round, the next round must read the area cleanly.
// With faults in every round, the read must fail with ReadError. In no case may a record be
// written to a place other than its own.
TEST(IHexStreamOrder, AStreamThatDoesNotArriveInOrderIsReadAgainAndNeverPlacedElsewhere)
{
    const size_t page = 0x10000;
    const int all = CIHex::kReadRounds;
    struct Case {
        const char* what;
        bool absolute;  // record addresses: the low 16 bits of the device address
        size_t recordSize;
        uint32_t address;
        size_t wanted;
        std::vector<Fault> faults;
        // A clean read of another area before, from which the link knows how
        // the device counts its records.
        bool known = false;
    };
    // clang-format off
    const Case cases[] = {
        // Records below the area's start in the other form arrive first.
        {"counted from the start, without record 0, runs on", false, 16, 0x60040, 256,
         {{Fault::SkipRecord, 0x08, 1, -1, 0}, {Fault::RunOnStream, 0x08, 1, -1, 8}}},
        {"counted from the start, without record 1, runs on", false, 16, 0x60040, 256,
         {{Fault::SkipRecord, 0x08, 1, -1, 1}, {Fault::RunOnStream, 0x08, 1, -1, 8}}},
        // The 16-bit record addresses wrap round to the start of the page and
        // the records after the page would fill the hole.
        {"a page without record 100, then the memory after it", false, 16, 0x60000, page,
         {{Fault::SkipRecord, 0x08, 1, -1, 100}, {Fault::RunOnStream, 0x08, 1, -1, kEndlessCap}}},
        {"a page without record 100, round and round", false, 16, 0x60000, page,
         {{Fault::SkipRecord, 0x08, 1, -1, 100}, {Fault::WrapStream, 0x08, 1, -1, kEndlessCap}}},
        {"48 bytes without record 1, round and round", false, 16, 0x60000, 48,
         {{Fault::SkipRecord, 0x08, 1, -1, 1}, {Fault::WrapStream, 0x08, 1, -1, kEndlessCap}}},
        {"2-byte records, 48 bytes without record 1, round and round", false, 2, 0x60000, 48,
         {{Fault::SkipRecord, 0x08, 1, -1, 1}, {Fault::WrapStream, 0x08, 1, -1, kEndlessCap}}},
        {"48 bytes without record 1, then the memory after them", false, 16, 0x60000, 48,
         {{Fault::SkipRecord, 0x08, 1, -1, 1}, {Fault::RunOnStream, 0x08, 1, -1, kEndlessCap}}},
        {"absolute addresses, 4-byte records, without record 5, runs on", true, 4, 0x60040, 256,
         {{Fault::SkipRecord, 0x08, 1, -1, 5}, {Fault::RunOnStream, 0x08, 1, -1, 40}}},
        // Streams that a device of the other form could send as they come:
        // the link knows the device's form from the read before.
        {"absolute addresses across a page end, without record 0", true, 16, 0x6FFF0, 48,
         {{Fault::SkipRecord, 0x08, 1, -1, 0}}, true},
        {"counted from the start, without the records below the start's low 16 bits, runs on", false, 16, 0x60010,
         256, {{Fault::SkipRecord, 0x08, 1, -1, 0}, {Fault::RunOnStream, 0x08, 1, -1, 8}}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Once: the next round reads the area. In every round: the read fails.
        for (const int rounds : {1, all}) {
            SCOPED_TRACE(testing::Message() << c.what << ", faults in " << rounds << " round(s)");
            sim::Personality p = sim::Personality::CurrentNormal();
            p.streamRecordSize = c.recordSize;
            p.absoluteRecordAddresses = c.absolute;
            LinkToDevice d(p);
            const std::vector<uint8_t> memory = Distinct(c.wanted, c.address);
            d.device.Poke(0, c.address, memory);
            // The memory after the area is also distinct, so any record taken from past the area
            // would corrupt buf visibly.
            d.device.Poke(0, c.address + uint32_t(c.wanted), Distinct(page, c.address + uint32_t(c.wanted)));
            ASSERT_EQ(d.link.Open(), 0);
            // A clean read at 0x51230 first shows the link how this device addresses its records.
            // The transcript is then cleared so that CommandLog holds only the read under test.
            if (c.known) {
                std::vector<uint8_t> other(32);
                size_t n = other.size();
                d.device.Poke(0, 0x51230, Pattern(32));
                ASSERT_EQ(d.link.ReadMemoryAt(0x51230, other.data(), n), 0);
                ASSERT_EQ(other, Pattern(32));
                d.device.ClearTranscript();
            }
            for (Fault f : c.faults) {
                // The fault's times field is set to the run's round count.
                f.times = rounds;
                d.device.AddFault(f);
            }
            std::vector<uint8_t> buf(c.wanted, 0xEE);
            size_t len = buf.size();
            const int result = d.link.ReadMemoryAt(c.address, buf.data(), len);
            const std::vector<std::string> commands = d.device.CommandLog();
            if (rounds < all) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(len, c.wanted);
                EXPECT_TRUE(buf == memory);
                // The first stream was ended at the record out of its order.
                EXPECT_GE(commands.size(), 3u);
                if (commands.size() >= 3) {
                    // Command 1 is the end-of-file command that ended the first stream, and
                    // command 2 is the next round's read.
                    EXPECT_EQ(commands[1], "01 0000");
                    EXPECT_EQ(commands[2].substr(0, 2), "08");
                }
            } else {
                EXPECT_EQ(result, IHexResult::ReadError);
                EXPECT_EQ(len, c.wanted);
                // Every round's stream ended at its first record out of order.
                EXPECT_EQ(commands.size(), size_t(2 * all));
                for (size_t i = 0; i + 1 < commands.size(); i += 2) {
                    EXPECT_EQ(commands[i].substr(0, 2), "08");
                    EXPECT_EQ(commands[i + 1], "01 0000");
                }
                // Each round takes at most one record more than the area holds before it ends the
                // stream.
                EXPECT_LE(size_t(d.Count(Line::Ack)), all * (c.wanted / c.recordSize + 1));
            }
        }
    }
}

// Every one of the 4096 records of a page comes twice, so 2 × 4096 + 1 = 8193 records including
// end-of-file. The stream bound must allow this.
TEST_F(IHexStream, AWholePageWithEveryRecordSentTwiceIsRead)
{
    // As on a line that loses every acknowledgement once: the bound on
    // records must not cut the longest read.
    const size_t page = 0x10000;
    const auto memory = Pattern(page, 11);
    device.Poke(0, 0x60000, memory);
    for (size_t i = 0; i < Records(page); ++i)
        device.AddFault({Fault::RepeatRecord, -1, 1, -1, i});
    std::vector<uint8_t> buf(page);
    size_t len = buf.size();
    EXPECT_EQ(link.ReadMemoryAt(0x60000, buf.data(), len), 0);
    EXPECT_EQ(len, page);
    EXPECT_EQ(buf, memory);
    EXPECT_EQ(size_t(Count(Line::Ack)), 2 * Records(page) + 1);  // and the end-of-file record
}

TEST(IHexStreamOrder, AfterTheDeviceIsIdentifiedItsOwnFormIsTheOnlyOneTaken)
{
    // Streams that a device of the other form could send as they come: the
    // identification's read of the firmware information showed the form.
    struct Case {
        const char* what;
        bool absolute;
        uint32_t address;
        size_t wanted;
        std::vector<Fault> faults;
    };
    // clang-format off
    const Case cases[] = {
        {"absolute addresses across a page end, without record 0", true, 0x9FFF0, 48,
         {{Fault::SkipRecord, 0x08, 1, -1, 0}}},
        {"counted from the start, without the records below the start's low 16 bits, runs on", false, 0x90010,
         256, {{Fault::SkipRecord, 0x08, 1, -1, 0}, {Fault::RunOnStream, 0x08, 1, -1, 8}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Personality p = sim::Personality::CurrentNormal();
        p.absoluteRecordAddresses = c.absolute;
        LinkToDevice d(p);
        // The bank is set before Open, which keeps the address bytes.
        d.link.SetAddressLow(5);
        ASSERT_EQ(d.link.Open(), 0);
        // 46 spaces of firmware information at 0x80028 in bank 5 let the identification succeed
        // and show the device's address form.
        d.device.Poke(5, 0x80028, std::vector<uint8_t>(46, ' '));
        DeviceIdentifier id(d.link);
        PointerList list;
        ASSERT_EQ(id.IdentifyDevice(list).CheckResult, DeviceCheckResult::Normal);
        const std::vector<uint8_t> memory = Distinct(c.wanted, c.address);
        d.device.Poke(5, c.address, memory);
        for (const Fault& f : c.faults)
            d.device.AddFault(f);
        std::vector<uint8_t> buf(c.wanted, 0xEE);
        size_t len = buf.size();
        EXPECT_EQ(d.link.ReadMemoryAt(c.address, buf.data(), len), 0);
        EXPECT_EQ(len, c.wanted);
        EXPECT_TRUE(buf == memory);
    }
}

TEST(IHexStreamOrder, TheFillEndsAReadOnlyWhereTheStreamIsInOrderUpToIt)
{
    // 16-byte records; the memory holds other bytes and runs of fill (0xFF).
    struct Run {
        size_t bytes;
        bool fill;
    };
    struct Case {
        const char* what;
        int fillRecords;  // fill records in a row that end the read
        std::vector<Run> memory;
        Fault fault;
        size_t received;  // what a read without the fault gives: up to the fill record that ends it
        bool inOrder;     // the fault leaves the stream in order
    };
    // Wanted length of every case, 32 records of 16 bytes.
    const size_t wanted = 512;
    // clang-format off
    const Case cases[] = {
        {"the record before the fill lost", 1, {{64, false}, {wanted - 64, true}},
         {Fault::SkipRecord, 0x08, 1, -1, 3}, 64, false},
        {"four fill records in the text, then the record after them lost", 5,
         {{32, false}, {64, true}, {16, false}, {wanted - 112, true}},
         {Fault::SkipRecord, 0x08, 1, -1, 6}, 176, false},
        {"the fourth of four fill records sent again, as after a lost acknowledgement", 5,
         {{32, false}, {64, true}, {16, false}, {wanted - 112, true}},
         {Fault::RepeatRecord, 0x08, 1, -1, 5}, 176, true},
    };
    // clang-format on
    const int all = CIHex::kReadRounds;
    // Case 2 traced: records 0 and 1 hold data, records 2 to 5 hold fill, record 6 holds data, and
    // fill runs from record 7 on. Five fill records in a row end at record 11, and the 176 bytes
    // up to it are kept. In case 3 the repeat of record 5 must not count as a fifth fill record in
    // a row.
    const uint32_t address = 0x60000;
    for (const Case& c : cases) {
        std::vector<uint8_t> memory;
        for (const Run& r : c.memory) {
            const std::vector<uint8_t> bytes = r.fill ? std::vector<uint8_t>(r.bytes, 0xFF)
                                                      : Distinct(r.bytes, address + uint32_t(memory.size()));
            memory.insert(memory.end(), bytes.begin(), bytes.end());
        }
        for (const int rounds : {1, all}) {
            SCOPED_TRACE(testing::Message() << c.what << ", in " << rounds << " round(s)");
            LinkToDevice d;
            d.device.Poke(0, address, memory);
            ASSERT_EQ(d.link.Open(), 0);
            d.link.SetFillDetection(true, c.fillRecords, 0xFF);
            Fault f = c.fault;
            f.times = rounds;
            d.device.AddFault(f);
            std::vector<uint8_t> buf(wanted, 0xEE);
            size_t len = buf.size();
            const int result = d.link.ReadMemoryAt(address, buf.data(), len);
            // A fault in only one round is cured by the next round. A repeat leaves the stream in
            // order, so it succeeds even in every round.
            if (rounds < all || c.inOrder) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(len, c.received);
                EXPECT_TRUE(
                    std::equal(memory.begin(), memory.begin() + std::ptrdiff_t(c.received), buf.begin()));
            } else {
                EXPECT_EQ(result, IHexResult::ReadError);
                EXPECT_EQ(len, wanted);
            }
        }
    }
}

// Every stream must read whole whatever the record size and address form. The device ends each
// stream itself, so each record is acknowledged once per copy. Example: 8-byte records over a page
// give 8192 records, and every 32nd sent twice adds 256 repeats, so 8192 + 256 + 1 = 8449 ACKs.
TEST(IHexStreamForm, RecordsOfAnySizeInEitherAddressFormReadWhole)
{
    const size_t page = 0x10000;
    struct Case {
        const char* what;
        size_t recordSize;
        bool absolute;  // record addresses: the low 16 bits of the device address
        uint32_t address;
        size_t wanted;
        size_t repeatEvery;  // every n-th record sent twice, as after a lost acknowledgement
    };
    // clang-format off
    const Case cases[] = {
        {"4-byte records, 2 KB",                                       4,  false, 0x60000, 2048, 0},
        {"4-byte records, a page",                                     4,  false, 0x60000, page, 0},
        {"2-byte records, 512 bytes",                                  2,  false, 0x60000, 512,  0},
        {"8-byte records, a page, every 32nd sent twice",              8,  false, 0x60000, page, 32},
        {"counted from the start, across a page end",                  16, false, 0x6FFF0, 32,   0},
        {"absolute addresses, across a page end",                      16, true,  0x6FFF0, 32,   0},
        {"absolute addresses, 4-byte records, a page from within one", 4,  true,  0x60100, page, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Personality p = sim::Personality::CurrentNormal();
        p.streamRecordSize = c.recordSize;
        p.absoluteRecordAddresses = c.absolute;
        LinkToDevice d(p);
        const std::vector<uint8_t> memory = Pattern(c.wanted, 7);
        d.device.Poke(0, c.address, memory);
        // Rounds up: 2048 bytes in 4-byte records give 512.
        const size_t records = (c.wanted + c.recordSize - 1) / c.recordSize;
        size_t repeats = 0;
        for (size_t i = 0; c.repeatEvery > 0 && i < records; i += c.repeatEvery, ++repeats)
            d.device.AddFault({Fault::RepeatRecord, -1, 1, -1, i});
        ASSERT_EQ(d.link.Open(), 0);
        std::vector<uint8_t> buf(c.wanted, 0xEE);
        size_t len = buf.size();
        EXPECT_EQ(d.link.ReadMemoryAt(c.address, buf.data(), len), 0);
        EXPECT_EQ(len, c.wanted);
        EXPECT_TRUE(buf == memory);
        // Every record and the end-of-file record taken: the device ended the stream.
        EXPECT_EQ(size_t(d.Count(Line::Ack)), records + repeats + 1);
    }
}

// Record 0 never comes in any round, so each round's stream must end at once with the read command
// and the end-of-file command, and the read fails with ReadError.
TEST(IHexStreamForm, AStreamThatDoesNotBeginAtTheStartOfTheAreaFails)
{
    struct Case {
        const char* what;
        bool absolute;
        uint32_t address;  // of a memory read; 0: the pointer list
        size_t wanted;
    };
    // clang-format off
    const Case cases[] = {
        {"counted from the start",         false, 0x60000, 48},
        {"absolute addresses",             true,  0x60010, 48},
        // Every record that came lies past the wanted bytes.
        {"pointer list, more than wanted", false, 0,       16},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Personality p = sim::Personality::CurrentNormal();
        p.absoluteRecordAddresses = c.absolute;
        // The 50-byte list is longer than the 16 wanted bytes. Without record 0 the first record
        // that comes starts at 16, past the wanted bytes.
        p.pointerList = Pattern(50, 7);
        LinkToDevice d(p);
        if (c.address != 0)
            d.device.Poke(0, c.address, Pattern(c.wanted, 7));
        // The first record never comes, in any round.
        d.device.AddFault({Fault::SkipRecord, -1, CIHex::kReadRounds, -1, 0});
        ASSERT_EQ(d.link.Open(), 0);
        std::vector<uint8_t> buf(c.wanted);
        size_t len = buf.size();
        const int result = c.address != 0 ? d.link.ReadMemoryAt(c.address, buf.data(), len)
                                          : d.link.FetchPointerList(buf.data(), len);
        EXPECT_EQ(result, IHexResult::ReadError);
        EXPECT_EQ(d.device.CommandLog().size(), size_t(2 * CIHex::kReadRounds));  // each stream ended at once
    }
}

TEST_F(IHexStream, FillDetectionStopsTheStream)
{
    std::vector<uint8_t> memory = Pattern(16);
    memory.resize(64, 0xFF);
    device.Poke(0, 0x40000, memory);
    link.SetFillDetection(true, 1, 0xFF);
    std::vector<uint8_t> buf(64);
    size_t len = buf.size();
    EXPECT_EQ(link.ReadMemoryAt(0x40000, buf.data(), len), 0);
    // Only the 16 data bytes before the first fill record are returned, and the stream is ended
    // with "01 0000".
    EXPECT_EQ(len, 16u);
    auto log = device.CommandLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "01 0000");

    // Only fill records count towards the stop, also with a count of 0.
    device.Poke(0, 0x48000, Pattern(64));
    link.SetFillDetection(true, 0, 0xFF);
    len = buf.size();
    EXPECT_EQ(link.ReadMemoryAt(0x48000, buf.data(), len), 0);
    // With the memory free of fill bytes, a count of 0 stops nothing, and all 64 bytes arrive.
    EXPECT_EQ(len, 64u);
}

TEST_F(IHexStream, ProgressFollowsTheStream)
{
    device.Poke(0, 0x50000, Pattern(4096));
    std::vector<uint8_t> buf(4096);
    size_t len = buf.size();
    int halfway = -1;
    // Sampled on a write once progress reaches 2048 of 4096 bytes: 2048 × 100 / 4096 = 50.
    port.onWrite = [&] {
        if (halfway < 0 && link.GetProgressPosition() >= 2048)
            halfway = link.GetProgressPosition() * 100 / link.GetProgressTotal();
    };
    EXPECT_EQ(link.ReadMemoryAt(0x50000, buf.data(), len), 0);
    EXPECT_EQ(halfway, 50);
    EXPECT_EQ(link.GetProgressTotal(), 4096);
    EXPECT_EQ(link.GetProgressPosition(), 4096);
}

TEST_F(IHexStream, RangesBeyondOnePageAreRefusedUpFront)
{
    std::vector<uint8_t> buf(0x10001);
    size_t len = buf.size();
    // 0x10001 bytes is more than one 64 KiB page, so the read is refused with 247 before any
    // command is sent.
    EXPECT_EQ(link.ReadMemoryAt(0, buf.data(), len), 247);
    // 0xFFF0 + 32 crosses 0x10000 and is refused, while 0xFFF0 + 16 ends exactly at the page end
    // and is accepted.
    EXPECT_EQ(link.WriteMemory(0xFFF0, buf.data(), 32), 247);
    EXPECT_TRUE(device.Transcript().empty());
    EXPECT_EQ(link.WriteMemory(0xFFF0, buf.data(), 16), 0);
}

class IHexWrite : public MemoryLinkTest {};

TEST_F(IHexWrite, TranscriptOfAWrite)
{
    const auto data = Pattern(40);
    link.SetAddressLow(5);
    link.SetMemoryType(3);
    // The expected sequence is a begin command naming bank 5, the memory type, data records of 16,
    // 16 and 8 bytes, then end-of-file. Memory type 3 puts address 0x0100 at 0x30100.
    EXPECT_EQ(link.WriteMemory(0x0100, data.data(), data.size()), 0);
    auto log = device.CommandLog();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0], "03 0005");
    EXPECT_EQ(log[1], "07 0000 0003");
    EXPECT_EQ(log[2].substr(0, 7), "00 0100");
    EXPECT_EQ(log[3].substr(0, 7), "00 0110");
    EXPECT_EQ(log[4].substr(0, 7), "00 0120");
    // "00 0120 " takes 8 characters, and 8 data bytes add 16 hex digits.
    EXPECT_EQ(log[4].size(), 8u + 16);  // 8 bytes
    EXPECT_EQ(log[5], "01 0000");
    EXPECT_EQ(device.Peek(5, 0x30100, 40), data);
    EXPECT_EQ(link.GetProgressPosition(), 40);
}

TEST_F(IHexWrite, AFailedBeginOrMemoryTypeEndsTheWrite)
{
    for (int type : {0x03, 0x07}) {
        device.ClearTranscript();
        // A NAK with code 0x1C to the begin command (03) or the memory-type command (07) must end
        // the write with 37 before any data record ("00").
        device.AddFault({Fault::Nak, type, 6, 0x1C});
        const auto data = Pattern(16);
        EXPECT_EQ(link.WriteMemory(0, data.data(), data.size()), 37) << type;
        EXPECT_EQ(link.GetLastNakCode(), 0x1C);
        for (const std::string& cmd : device.CommandLog())
            EXPECT_NE(cmd.substr(0, 2), "00") << "data sent after a failed " << type;
    }
}

TEST_F(IHexWrite, AFailedRecordEndsTheWriteWithoutAHole)
{
    // After data records are refused, no record at 0x0010 may follow. The write stops at the
    // failed record instead of going on past it.
    device.AddFault({Fault::Nak, 0x00, 6, 0x20});
    const auto data = Pattern(48);
    EXPECT_EQ(link.WriteMemory(0, data.data(), data.size()), 37);
    for (const std::string& cmd : device.CommandLog())
        EXPECT_NE(cmd.substr(0, 7), "00 0010");
}

TEST_F(IHexWrite, FirmwareLineIsSentUntilItsFirstAck)
{
    device.GetPersonality().bootloader = true;
    const std::string line = ":10010000214601360121470136007EFE09D2190140\r";
    // The first send of the line is acknowledged at once, so one command is logged.
    EXPECT_EQ(link.SendRawLine(line.data(), line.size()), 0);
    EXPECT_EQ(device.CommandLog().size(), 1u);
    device.ClearTranscript();
    device.AddFault({Fault::Nak, 0x00, 2, 0x20});
    EXPECT_EQ(link.SendRawLine(line.data(), line.size()), 0);
    // Two NAKs and then an ACK make three sends. Progress adds the line's 0x10 data bytes on each
    // call: 16 + 16 = 32.
    EXPECT_EQ(device.CommandLog().size(), 3u);
    EXPECT_EQ(link.GetProgressPosition(), 32);
}

TEST_F(IHexWrite, ALineTheDeviceCannotTakeIsRefusedWithItsReason)
{
    struct Case {
        const char* what;
        std::string line;
        int nakCode;
    } const cases[] = {
        {"checksum", ":00000001FE", 0x04},
        {"fewer digits than the count says", ":02000000FE", 0x01},
        {"not a hex digit", ":0G000001FF", 0x02},
        // Well formed and summed, but a record carries at most 16 data bytes.
        {"17 data bytes", ":110100002122232425262728292A2B2C2D2E2F303135", 0x12},
    };
    // Each malformed line must be refused with Nak, and GetLastNakCode must hold the device's
    // reason code.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line = c.line + "\r";
        EXPECT_EQ(link.SendRawLine(line.data(), line.size()), int(IHexResult::Nak));
        EXPECT_EQ(link.GetLastNakCode(), c.nakCode);
    }
}

TEST_F(IHexWrite, CancelStopsAtTheNextTest)
{
    const auto data = Pattern(160);
    port.onWait = [&] {
        // The cancel happens during the wait after the second data record, so the write stops
        // before the third.
        if (device.CommandLog().size() == 4)  // begin, type and two records
            link.Cancel();
    };
    EXPECT_EQ(link.WriteMemory(0, data.data(), data.size()), 239);
    EXPECT_EQ(device.CommandLog().size(), 4u);
    EXPECT_TRUE(link.IsCancelled());
    EXPECT_TRUE(link.GetCancelEvent().IsSet());
    // Once set, every request that does not clear it is refused unsent.
    EXPECT_EQ(link.SendCommand(6, 0, 0), 239);
    // Starting a transfer clears it.
    EXPECT_EQ(link.StartCommunication(), 0);

    // A cancel during the first wait of a read also ends it with 239.
    port.onWait = [&] { link.Cancel(); };
    std::vector<uint8_t> buf(64);
    size_t len = buf.size();
    EXPECT_EQ(link.ReadMemoryAt(0, buf.data(), len), 239);
}

class IHexLink : public MemoryLinkTest {};

TEST_F(IHexLink, RetriesStopAtSuccess)
{
    // Two dropped answers cost two retries, and the third send succeeds. With six drops, all six
    // sends go out and the result is 7, the timeout code.
    device.AddFault({Fault::DropAnswer, 0x06, 2});
    EXPECT_EQ(link.StartCommunication(), 0);
    EXPECT_EQ(device.CommandLog().size(), 3u);
    device.ClearTranscript();
    device.AddFault({Fault::DropAnswer, 0x06, 6});
    EXPECT_EQ(link.StartCommunication(), 7);
    EXPECT_EQ(device.CommandLog().size(), 6u);
}

TEST_F(IHexLink, CloseAlwaysClosesAndFreesTheTable)
{
    // The failed restore is reported, but the port is still closed and released exactly once.
    port.restoreResult = 2;
    EXPECT_EQ(link.Close(), 2);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(port.closeCalls, 1);
    EXPECT_EQ(port.exitCalls, 1);
    EXPECT_TRUE(port.AllClosed());
}

TEST_F(IHexLink, OpenResetsTheLinkButKeepsTheAddressBytes)
{
    // A failed open (2) and a successful one (0) reset the same state: timeout 1000, no cancel,
    // progress total 100, NAK code 0xFF. Both keep the address bytes set before.
    for (int openResult : {2, 0}) {
        SCOPED_TRACE(openResult);
        ASSERT_EQ(link.Close(), 0);
        link.SetTimeout(50);
        link.SetAddressHigh(0);
        link.SetAddressLow(5);
        link.Cancel();
        port.openResult = openResult;
        EXPECT_EQ(link.Open(), openResult);
        EXPECT_EQ(link.IsOpen(), openResult == 0);
        EXPECT_EQ(link.GetTimeout(), 1000);
        EXPECT_EQ(link.GetAddressHigh(), 0);
        EXPECT_EQ(link.GetAddressLow(), 5);
        EXPECT_FALSE(link.IsCancelled());
        EXPECT_FALSE(link.GetCancelEvent().IsSet());
        EXPECT_EQ(link.GetProgressTotal(), 100);
        EXPECT_EQ(link.GetLastNakCode(), 0xFF);
    }
    // The first record after the open names the bank set before it.
    device.Poke(5, 0x80028, Pattern(46));
    std::vector<uint8_t> back(46);
    size_t length = back.size();
    ASSERT_EQ(link.ReadMemoryAt(0x80028, back.data(), length), 0);
    EXPECT_EQ(back, Pattern(46));
    // The first command is the read command (08) with high byte 00 and low byte 05.
    EXPECT_EQ(device.CommandLog().front().substr(0, 7), "08 0005");
}

TEST_F(IHexLink, TheDeviceServesItsSystemBlocksOnlyInTheirBank)
{
    // The simulated device serves the firmware information and the mode record area only in bank
    // 5, event memory only in bank 4 at the address placed here, and other memory in any bank. A
    // refused read is a Nak with kNakUnknownBank.
    device.GetPersonality().PlaceEventMemory(0x20000);
    struct Case {
        const char* name;
        uint32_t address;
        size_t length;
        uint8_t bank;
        bool served;
    } const cases[] = {
        {"firmware information, bank 5", 0x80028, 46, 5, true},
        {"firmware information, bank 0", 0x80028, 46, 0, false},
        {"firmware information, bank 4", 0x80028, 46, 4, false},
        {"mode record area, bank 5", 0x8700, 512, 5, true},
        {"mode record area, bank 0", 0x8700, 512, 0, false},
        {"part of the mode record area, bank 2", 0x8800, 16, 2, false},
        {"event memory, bank 4", 0x20000, 40, 4, true},
        {"event memory, bank 0", 0x20000, 40, 0, false},
        {"old-layout event ring, bank 5", 0x30000, 62, 5, false},
        {"other memory, bank 0", 0x1000, 16, 0, true},
        {"other memory, bank 5", 0x90000, 16, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.SetAddressLow(c.bank);
        std::vector<uint8_t> back(c.length);
        size_t length = back.size();
        const int result = link.ReadMemoryAt(c.address, back.data(), length);
        EXPECT_EQ(result, c.served ? 0 : int(IHexResult::Nak));
        if (!c.served) {
            EXPECT_EQ(link.GetLastNakCode(), sim::kNakUnknownBank);
        }
    }
}

TEST_F(IHexLink, AFailedOpenSaysWhyInWordsTheUserCanActOn)
{
    // Each message starts with the title line. Only the case with no errno and no path is the
    // title alone, without the newline.
    const std::string title = LoadResString(StrId::ErrorOpeningTheSerialInterface) + "\n";
    // clang-format off
    struct Case {
        const char* name;
        SerialOpenFailure failure;
        std::string message;
    } const cases[] = {
        {"gone", {ENOENT, "/dev/ttyUSB0", ""},
         title + FormatNewString(LoadResString(StrId::TheSerialPortDoesNotExist).c_str(), "/dev/ttyUSB0")},
        {"no such device", {ENXIO, "/dev/ttyS3", ""},
         title + FormatNewString(LoadResString(StrId::TheSerialPortDoesNotExist).c_str(), "/dev/ttyS3")},
        {"permission", {EACCES, "/dev/ttyUSB0", "dialout"},
         title + FormatNewString(LoadResString(StrId::SerialPortJoinGroup).c_str(), "/dev/ttyUSB0", "dialout")},
        {"permission, group unknown", {EACCES, "/dev/ttyUSB0", ""},
         title + FormatNewString(LoadResString(StrId::SerialPortOwnerOnly).c_str(), "/dev/ttyUSB0")},
        // The group is the system's own (or, as SioDeviceGroup reports it,
        // one without the right to the port): only an administrator helps.
        {"permission, the system's group", {EACCES, "/dev/ttyS0", "root"},
         title + FormatNewString(LoadResString(StrId::SerialPortOwnerOnly).c_str(), "/dev/ttyS0")},
        {"in use", {EBUSY, "/dev/ttyUSB0", ""},
         title + FormatNewString(LoadResString(StrId::TheSerialPortIsInUse).c_str(), "/dev/ttyUSB0")},
        {"locked by another program", {EWOULDBLOCK, "/dev/ttyUSB0", ""},
         title + FormatNewString(LoadResString(StrId::TheSerialPortIsInUse).c_str(), "/dev/ttyUSB0")},
        {"not a terminal", {ENOTTY, "/dev/null", ""},
         title + FormatNewString(LoadResString(StrId::IsNotASerialDevice).c_str(), "/dev/null")},
        {"anything else", {EIO, "/dev/ttyS1", ""},
         title + FormatNewString(LoadResString(StrId::TheSerialPortCannotBeOpened).c_str(), "/dev/ttyS1", std::strerror(EIO))},
        {"nothing known", {0, "", ""}, LoadResString(StrId::ErrorOpeningTheSerialInterface)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(link.Close(), 0);
        port.openResult = 2;
        // Open passes the port's failure on to OpenErrorText, which chooses the text by errno and
        // by the group the failure names.
        port.openFailure = c.failure;
        EXPECT_EQ(link.Open(), 2);
        EXPECT_EQ(link.OpenErrorText(), c.message);
    }
    // An open that succeeds forgets the failure before it.
    port.openResult = 0;
    ASSERT_EQ(link.Open(), 0);
    // A successful open clears the earlier failure, leaving just the title.
    EXPECT_EQ(link.OpenErrorText(), LoadResString(StrId::ErrorOpeningTheSerialInterface));
}

TEST_F(IHexLink, LoggingWritesTheLineSettings)
{
    ASSERT_EQ(link.Close(), 0);
    link.SetLogging(true);
    link.GetCommParam().SetBaud(57600, false);
    link.GetCommParam().SetParityChar('e');
    link.GetCommParam().SetStopBits(2);
    ASSERT_EQ(link.Open(), 0);
    ASSERT_EQ(port.traces.size(), 1u);
    // Databits is 8 although the test never sets it.
    EXPECT_EQ(port.traces[0], "Baud: 57600, Parity: e, Databits: 8, Stopbits: 2");
}

TEST(IHexErrorText, Table)
{
    struct Case {
        int code;
        std::string text;
    } cases[] = {
        {0, "unknown command"},
        {1, "wrong record length"},
        {7, "time out!"},
        {37, "no error code"},
        {0x85, "COMM: error unknown!"},
        {130, "COMM: error unknown!"},
        {239, "unknown error! ef"},
        {6, "unknown error! 06"},
        {254, "command not supported"},
        {250, "unable to send or receive Ack/Nak"},
    };
    // Codes without their own text are printed as two lower-case hex digits (239 gives "ef", 6
    // gives "06"). Both 0x85 and 130 fall under the COMM text.
    for (const Case& c : cases)
        EXPECT_EQ(CIHex::ErrorText(c.code), c.text) << c.code;
}
