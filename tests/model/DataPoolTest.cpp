// The line and token readers every section reader is built on, and the
// device character maps.

#include <gtest/gtest.h>

#include <vector>

#include "model/DataPool.h"
#include "platform/MemoryFile.h"
#include "platform/MessagePump.h"

namespace {

// Calls ReadLine until it returns an empty string and keeps that empty string as the last element,
// so every expected list ends with "". Each real line keeps a terminator byte or the last bytes of
// the file, so only end of file gives an empty result. The cap of 20 stops a reader that never
// returns empty from looping forever.
std::vector<std::string> AllLines(const std::string& content, size_t max = 20)
{
    MemoryFile f(content);
    std::vector<std::string> lines;
    for (size_t i = 0; i < max; ++i) {
        std::string line = CDataPool::ReadLine(f);
        lines.push_back(line);
        if (line.empty())
            break;
    }
    return lines;
}

// Reads exactly count tokens with no stop condition. End of file and a token with no content both
// come back as a single space, so the cases ask for more tokens than the input holds in order to
// check those spaces.
std::vector<std::string> AllTokens(const std::string& content, bool noHex, size_t count)
{
    MemoryFile f(content);
    std::vector<std::string> tokens;
    for (size_t i = 0; i < count; ++i)
        tokens.push_back(CDataPool::ReadToken(f, noHex));
    return tokens;
}

using Lines = std::vector<std::string>;

}  // namespace

// A line keeps only its first terminator byte. With CR LF the CR is returned and the LF is
// consumed. A lone LF is returned as it is. When a CR is followed by another byte, that byte is
// given back to start the next line. In the piece cases, 127 bytes plus a CR puts the CR at byte
// 128, the last byte of the first piece, so the reader has to look into the next piece to decide
// whether an LF follows.
TEST(DataPoolTest, ReadLineStreams)
{
    // clang-format off
    const struct { const char* name; std::string in; Lines out; } cases[] = {
        {"CR LF", "ab\r\ncd\r\n", {"ab\r", "cd\r", ""}},
        {"LF", "ab\ncd\n", {"ab\n", "cd\n", ""}},
        {"mixed", "a\r\nb\nc\r\n", {"a\r", "b\n", "c\r", ""}},
        {"lone CR gives back the next byte", "a\rb\r\n", {"a\r", "b\r", ""}},
        {"CR CR", "a\r\r\nb", {"a\r", "\r", "b", ""}},
        {"last line without terminator", "a\r\nlast", {"a\r", "last", ""}},
        {"CR last byte", "a\r", {"a\r", ""}},
        {"empty lines", "\r\n\n\r", {"\r", "\n", "\r", ""}},
        {"LF CR is two line ends", "a\n\rb", {"a\n", "\r", "b", ""}},
        {"empty file", "", {""}},
        // The reader takes the file in pieces of 128 bytes.
        {"long line", std::string(300, 'a') + "\r\nb", {std::string(300, 'a') + "\r", "b", ""}},
        {"CR LF across pieces", std::string(127, 'a') + "\r\nb", {std::string(127, 'a') + "\r", "b", ""}},
        {"lone CR ends a piece", std::string(127, 'a') + "\rb", {std::string(127, 'a') + "\r", "b", ""}},
        {"CR ends a piece and the file", std::string(127, 'a') + "\r", {std::string(127, 'a') + "\r", ""}},
        {"LF after a full piece", std::string(128, 'a') + "\nb", {std::string(128, 'a') + "\n", "b", ""}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(AllLines(c.in), c.out) << c.name;
}

TEST(DataPoolTest, ReadLineLeavesPositionAfterTerminator)
{
    MemoryFile f("ab\r\ncd");
    CDataPool::ReadLine(f);
    // Only the CR of "ab\r\n" was returned, yet the position is 4, past both terminator bytes.
    EXPECT_EQ(f.GetPosition(), 4u);
    CDataPool::ReadLine(f);
    // "cd" has no terminator, so position 6 is the end of the file and the next read returns
    // empty.
    EXPECT_EQ(f.GetPosition(), 6u);
    EXPECT_EQ(CDataPool::ReadLine(f), "");
}

// "0x" with a lower-case x is converted to decimal unless noHex is set. The value is taken as
// signed 32-bit, so 0xFFFFFFFF gives -1. Text between @ signs keeps spaces and high bytes. A
// closing @ also opens a new text run, so "@one@@two@" reads as one, an empty token, then two.
TEST(DataPoolTest, ReadTokenStreams)
{
    // clang-format off
    const struct { const char* name; std::string in; bool noHex; Lines out; } cases[] = {
        {"hex, number, text", "0x0A  12 @ab c@", false, {"10", "12", "ab c", " "}},
        {"@ ends a run and is consumed", "12@ab", false, {"12", "ab", " "}},
        {"header gives [", "[CODE]  \r\n", false, {"[", "CODE", " "}},
        {"no-hex keeps 0x", "0x10 0x1F", true, {"0x10", "0x1F", " "}},
        {"upper-case X is no hex", "0X10", false, {"0X10", " "}},
        {"hex is signed 32-bit", "0xFFFFFFFF 0x7fffffff", false, {"-1", "2147483647", " "}},
        {"token at end of file keeps all", "abc", false, {"abc", " ", " "}},
        {"separators skipped", " ,\t\r\n-+ 7", false, {"7", " "}},
        {"punctuation in 0x3A..0x60 gives empty", ":5 ]x _y", false, {" ", "5", " ", "x", " ", "y"}},
        {"byte above 0x7F ends a run", "ab\xE4" "cd", false, {"ab", "cd", " "}},
        {"text ends at CR, drops control bytes", "@a\tb\r\n5", false, {"ab", "5", " "}},
        {"text keeps high bytes", "@\xE4\xF6@", false, {"\xE4\xF6", " "}},
        {"empty text", "@@x", false, {" ", "x", " "}},
        {"closing @ opens the next token", "@one@@two@", false, {"one", " ", "two"}},
        {"empty file", "", false, {" "}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(AllTokens(c.in, c.noHex, c.out.size()), c.out) << c.name;
}

// DispatchOne only counts its calls. One line read and two token reads give a count of 3, so each
// reader call dispatches one event, whatever number of bytes it reads.
TEST(DataPoolTest, ReadersPumpOneEventEach)
{
    struct CountingPump : IMessagePump {
        int count = 0;
        bool DispatchOne() override
        {
            ++count;
            return false;
        }
        bool DispatchAll() override { return true; }
    } pump;
    SetMessagePump(&pump);
    MemoryFile f("a\r\nb c");
    CDataPool::ReadLine(f);
    CDataPool::ReadToken(f, false);
    CDataPool::ReadToken(f, false);
    // The pump is unset before the local pump object is destroyed at the end of the test.
    SetMessagePump(nullptr);
    EXPECT_EQ(pump.count, 3);
}

// ToPcChar is spot-checked. Some bytes from 0xE1 up are remapped, 0x1F and 0xFF map to 0, and 0xE4
// stays 0xE4.
TEST(DataPoolTest, CharacterMaps)
{
    // clang-format off
    const struct { uint8_t device, pc; } toPc[] = {
        {0xE1, 0xE4}, {0xE2, 0xDF}, {0xEF, 0xF6}, {0xF5, 0xFC}, {0x20, 0x20},
        {0x41, 0x41}, {0xFE, 0xFE}, {0x1F, 0x00}, {0x00, 0x00}, {0xFF, 0x00}, {0xE4, 0xE4},
    };
    // clang-format on
    for (const auto& c : toPc)
        EXPECT_EQ(CDataPool::ToPcChar(c.device), c.pc) << int(c.device);
    // ToDeviceChar is checked over all 256 values: 0x20 to 0xFE map to themselves and every other
    // byte maps to 0xFF.
    for (int c = 0; c < 256; ++c) {
        uint8_t expected = (c >= 0x20 && c <= 0xFE) ? uint8_t(c) : 0xFF;
        EXPECT_EQ(CDataPool::ToDeviceChar(uint8_t(c)), expected) << c;
    }
}
