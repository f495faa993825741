// The hand-made formatting and scanning of the long tables must give what
// printf writes and what sscanf reads, byte for byte and value for value: the
// C library is the oracle.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "model/Led.h"
#include "model/SectionFormat.h"

namespace {

// The fixed values sit on both sides of each decimal and hexadecimal digit-count step and at the
// 32-bit sign and top limits; 200 pseudo-random values follow.
std::vector<uint32_t> Values()
{
    std::vector<uint32_t> values = {
        0,     1,     7,         9,          10,         15,         16,         99,        100,   127,
        128,   255,   256,       999,        1000,       4095,       4096,       9999,      10000, 65535,
        65536, 99999, 999999999, 1000000000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    // A fixed seed gives the same list on every run, so a failing value can be reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i)
        values.push_back(static_cast<uint32_t>(random()) >> (random() % 32));
    return values;
}

std::string Printf(const char* format, uint32_t value)
{
    char text[64];
    // The widest form here, "%16u", needs 16 characters plus the terminating NUL, well within 64.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

TEST(SectionFormat, PutDecimalAndAltHexWriteWhatPrintfWrites)
{
    // clang-format off
    const struct {
        const char* format;
        // Precision 1 is what printf uses when none is given; precision 0 prints no digits for the
        // value 0, so "%.0u" gives "" and "%3.0u" gives three blanks.
        int width, precision;
        // altHex stands for "%#x", which adds "0x" only to nonzero values; those rows carry no
        // width.
        bool zeroPad, altHex;
    } forms[] = {
        {"%u", 0, 1, false, false},   {"%3u", 3, 1, false, false},
        {"%4u", 4, 1, false, false},  {"%5u", 5, 1, false, false},
        {"%6u", 6, 1, false, false},  {"%7u", 7, 1, false, false},
        {"%16u", 16, 1, false, false}, {"%.3u", 0, 3, false, false},
        {"%.12u", 0, 12, false, false}, {"%5.3u", 5, 3, false, false},
        {"%.0u", 0, 0, false, false}, {"%3.0u", 3, 0, false, false},
        {"%04u", 4, 1, true, false},  {"%012u", 12, 1, true, false},
        {"%#.2x", 0, 2, false, true}, {"%#.4x", 0, 4, false, true},
        {"%#.0x", 0, 0, false, true}, {"%#.12x", 0, 12, false, true},
    };
    // clang-format on
    for (const auto& f : forms) {
        for (uint32_t value : Values()) {
            char text[64];
            // Both functions return the position just past the last character written, and the
            // compared string is taken from that range.
            char* end = f.altHex ? PutAltHex(text, value, f.precision)
                                 : PutDecimal(text, value, f.width, f.precision, f.zeroPad);
            EXPECT_EQ(std::string(text, end), Printf(f.format, value)) << f.format << " " << value;
        }
    }
}

// Lines of the plain form and variations of it that sscanf reads otherwise
// or not at all.
std::vector<std::string> NumberLines()
{
    std::vector<std::string> lines = {
        "0001   0   0   0    0   0      0 128       5     3  12 r \r",
        "000 0 0 0 0 0 00 0 0 0 0 0\r",
        "041  11   1   2   3 1040 0x1f   40  120   41 1 7\r",
        "041  11   1   2   3 1040 0X1F   40  120   41 1 7\r",
        "041  11   1   2   3 1040 0x   40  120   41 1 7\r",
        "041  11   1   2   3 1040 0xg   40  120   41 1 7\r",
        "041  11   1   2   3 1040 1f   40  120   41 1 7x\r",
        "1 2 3 4 5 6 7 8 9 10 11 12",
        "1 2 3 4 5 6 7 8 9 10 11",
        "1 2 3 4 5 6 7 8 9 10 11 ",
        "1 2 3 4 5 6 7 8 9 10 11 gelb",
        "1 2 3 4 5 6 7 8 9 10 11 Ge",
        "1 2 3 4 5 6 7 8 9 10 11r",
        "1 2 3 4 5 6 7 8 9 10 11 \xE4r",
        "1 2 3 4 5 6 7 8 9 10 11 r\xE4",
        "1 2 3 4 5 6 7 8 9 10 11 \x01x",
        " \t1\v2\f3\r4 5 6 7 8 9 10 11 w\n",
        "1,2 3 4 5 6 7 8 9 10 11 12",
        "1 +2 3 4 5 6 7 8 9 10 11 12",
        "1 -2 3 4 5 6 7 8 9 10 11 12",
        "999999999 9999999999 99999999999999999999 4294967295 4294967296 1 2 3 4 5 6 7",
        "1 2 3 4 5 6 ffffffff 8 9 10 11 12",
        "1 2 3 4 5 6 1ffffffff 8 9 10 11 12",
        "1 2 3 4 5 6 0x123456789 8 9 10 11 12",
        "",
        "\r",
        "   \r",
        "[LED]  \r",
        "1 2 3",
    };
    std::mt19937 random(11);
    const std::string interesting = "0123456789 \t\r\vxX+-,fgr";
    // Only the hand-written lines serve as seeds, so each mutant is one to three edits away from
    // one of them.
    const size_t seeds = lines.size();
    for (int i = 0; i < 20000; ++i) {
        std::string line = lines[random() % seeds];
        // The bound is drawn again at each check, but e starts at 0 and the draw is at most 3, so
        // a line gets one to three edits.
        for (int e = 0; e < 1 + static_cast<int>(random() % 3); ++e) {
            const size_t at = line.empty() ? 0 : random() % (line.size() + 1);
            // One character in ten is any byte from 1 to 255; NUL is left out because both
            // scanners read through c_str(), which would end the line there.
            const char c = random() % 10 == 0 ? static_cast<char>(1 + random() % 255)
                                              : interesting[random() % interesting.size()];
            // A position equal to the length can only take an insertion, as there is no character
            // there to replace.
            if (random() % 2 == 0 || at == line.size())
                line.insert(at, 1, c);
            else
                line[at] = c;
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(SectionFormat, ScanPlainNumbersReadsWhatSscanfReads)
{
    size_t taken = 0;
    for (const std::string& line : NumberLines()) {
        // The detector table's form: twelve numbers, the seventh hexadecimal.
        uint32_t fast[12] = {};
        uint32_t slow[12] = {};
        // Bit 6 of the mask marks the seventh number, which sscanf reads with %x; a null return
        // means the fast scanner declined the line.
        const bool plain = ScanPlainNumbers(line.c_str(), fast, 12, 1u << 6) != nullptr;
        const int got = std::sscanf(line.c_str(), "%u %u %u %u %u %u %x %u %u %u %u %u", &slow[0], &slow[1],
                                    &slow[2], &slow[3], &slow[4], &slow[5], &slow[6], &slow[7], &slow[8],
                                    &slow[9], &slow[10], &slow[11]);
        // Declined lines are not compared, so the fast scanner may refuse more than sscanf; any
        // line it accepts must give all twelve values alike.
        if (plain) {
            ++taken;
            ASSERT_EQ(got, 12) << line;
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(fast[i], slow[i]) << line;
        }
    }
    // This guards against a scanner that declines nearly everything, which would let the
    // comparison pass without checking anything.
    EXPECT_GT(taken, 1000u);
}

TEST(SectionFormat, LedLinesReadAsSscanfReadsThem)
{
    for (const std::string& line : NumberLines()) {
        unsigned fast[11] = {};
        unsigned slow[11] = {};
        // Four bytes hold the at most three characters that %3s stores plus its terminating NUL.
        char fastWord[4] = {};
        char slowWord[4] = {};
        const int got = ScanLedLine(line.c_str(), fast, fastWord);
        const int want = std::sscanf(line.c_str(), "%u %u %u %u %u %u %u %u %u %u %u %3s", &slow[0], &slow[1],
                                     &slow[2], &slow[3], &slow[4], &slow[5], &slow[6], &slow[7], &slow[8],
                                     &slow[9], &slow[10], slowWord);
        // The counts must agree in every case, including EOF, which sscanf returns when a line
        // holds nothing but white space.
        ASSERT_EQ(got, want) << line;
        // Only the numbers sscanf stored are compared, and the others keep their zero start; the
        // word, the twelfth conversion, is left out of this loop.
        for (int i = 0; i < want && i < 11; ++i)
            EXPECT_EQ(fast[i], slow[i]) << line;
        if (want == 12) {
            EXPECT_STREQ(fastWord, slowWord) << line;
        }
    }
}

}  // namespace
