// The text section takes its lines apart without a regex engine. The regular
// expression that has always defined the line form is the oracle: on every
// line of the example projects, test files and fuzzed project files, on
// crafted edge cases and on many variations of them, both must agree on
// whether the line matches and on every group.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <boost/regex.hpp>

#include "model/DataPool.h"
#include "model/TextLine.h"
#include "platform/MemoryFile.h"
#include "support/TestFiles.h"

namespace {

// The groups of a match, in the regex numbering; "-" for a group that took
// no part.
std::vector<std::string> OracleGroups(const std::string& line, bool& matched)
{
    boost::smatch m;
    // No complexity guard here: should the engine give up, the test fails.
    matched = boost::regex_search(line, m, TextLinePattern());
    std::vector<std::string> groups;
    if (!matched)
        return groups;
    for (int i = 1; i <= 17; ++i)
        groups.push_back(m[i].matched ? m[i].str() : "-");
    return groups;
}

std::vector<std::string> Groups(const TextLineParts& p)
{
    std::vector<std::string> groups{std::string(p.index)};
    for (int k = 0; k < 5; ++k) {
        groups.push_back(p.addressHex[k] ? "0x" : "-");
        groups.push_back(std::string(p.addressDigits[k]));
    }
    groups.push_back(std::string(p.line1Mode));
    groups.push_back(std::string(p.line2Flag));
    groups.push_back(std::string(p.line1));
    groups.push_back(std::string(p.line2));
    groups.push_back(p.hasTypeAndAddress ? std::string(p.entryType) : "-");
    groups.push_back(p.hasTypeAndAddress ? std::string(p.systemAddress) : "-");
    return groups;
}

std::string Printable(const std::string& line)
{
    std::string out;
    for (unsigned char c : line) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Both readings of one line; true when they agree.
bool Agree(const std::string& line)
{
    bool expected = false;
    const std::vector<std::string> want = OracleGroups(line, expected);
    TextLineParts parts;
    const bool got = MatchTextLine(line, parts);
    EXPECT_EQ(got, expected) << Printable(line);
    if (got != expected)
        return false;
    if (got) {
        EXPECT_EQ(Groups(parts), want) << Printable(line);
        return Groups(parts) == want;
    }
    return true;
}

// The lines of a file as the text section reads them.
std::vector<std::string> LinesOf(const std::string& text)
{
    MemoryFile file(text);
    std::vector<std::string> lines;
    std::string line;
    while (CDataPool::ReadLine(file, line))
        lines.push_back(line);
    return lines;
}

// Every line of the example projects, of the model's test files and of the
// project files the fuzzing kept.
std::vector<std::string> FileCorpus()
{
    std::vector<std::string> lines;
    const std::string top = KESTREL_SOURCE_DIR;
    const std::string folders[] = {top + "/examples", top + "/tests/model/data",
                                   top + "/fuzz/corpus/project"};
    for (const std::string& folder : folders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            for (std::string& line : LinesOf(ReadAll(entry.path().string())))
                lines.push_back(std::move(line));
        }
    }
    return lines;
}

const char kPlain[] = "001\t  0\t  0\t  1\t  2\t  0\t   1\t   1\t@Halle 1 Nord@Gruppe 1"
                      "              \t\t#199,0\r";

// Lines crafted around each part of the pattern.
const std::vector<std::string> kCrafted = {
    kPlain,
    "001\t00\t00\t0x01\t0x1f\t 31\t   0\t   1\t@a@b\t\t#199,0\r",
    "1 2 3 4 5 6 7 8 @@",
    "1 2 3 4 5 6 7 8 @@\n",
    "1 2 3 4 5 6 7 8 @x@y#1,2",
    "1 2 3 4 5 6 7 8 @x@y# 1,2 \r",
    "1 2 3 4 5 6 7 8 @x@y#1,2x",  // the tail does not fit: line 2 shrinks
    "1 2 3 4 5 6 7 8 @x@y  #1,\r",
    "1 2 3 4 5 6 7 8 @x@y$",
    "1 2 3 4 5 6 7 8 @x@y \f z$",
    "1 2 3 4 5 6 7 8 @x@y\f#1,2",
    "1 2 3 4 5 6 7 8 @x@y\r\n",
    "1 2 3 4 5 6 7 8 @x@\r\n",
    "1 2 3 4 5 6 7 8 @x\r@y",
    "1 0x 3 4 5 6 7 8 @x@y",
    "1 0xg 3 4 5 6 7 8 @x@y",
    "1 0X1 3 4 5 6 7 8 @x@y",
    "1 00x1 3 4 5 6 7 8 @x@y",
    "1 0x1g 3 4 5 6 7 8 @x@y",
    "1 1f 3 4 5 6 7 8 @x@y",
    "1 f1 3 4 5 6 7 8 @x@y",
    "1 2 3 4 5 6 x 8 @x@y",
    "1 2 3 4 5 6 7 @x@y",
    "1 2 3 4 5 6 7 8 9 @x@y",
    "1\v2\f3\t4\r5\n6 7 8 @x@y",
    " 1 2 3 4 5 6 7 8 @x@y",
    "x\f1 2 3 4 5 6 7 8 @x@y",
    "x\r1 2 3 4 5 6 7 8 @x@y",
    "x\n1 2 3 4 5 6 7 8 @x@y",
    "x\r\n1 2 3 4 5 6 7 8 @x@y",
    "1 2 3 4 5 6 7 8 @x@y\f\f1 2 3 4 5 6 7 8 @z@w",
    "1 2 3 4 5 6 7 8 @x@y$\f1 2 3 4 5 6 7 8 @z@w",
    "99999999999999999999999 0x123456789abcdef12 3 4 5 6 7 8 @x@y#123456789012345678901,9",
    std::string("1 2 3 4 5 6 7 8 @a\0b@c\0d#1,2\r", 29),
    "1 2 3 4 5 6 7 8 @\xE4\xF6@\xA0\xFF\r",
    "",
    "\r",
    "[TEXT]\t\r",
    "garbage line\r",
    "001\t1\t1\t1\t1\t1\t1\t1\t@x@" + std::string(3000, ' ') + "$\r",
};

TEST(TextLine, TheRegexOracleAgreesOnEveryFileLine)
{
    const std::vector<std::string> lines = FileCorpus();
    ASSERT_GT(lines.size(), 11000u);
    size_t matched = 0;
    for (const std::string& line : lines) {
        ASSERT_TRUE(Agree(line));
        TextLineParts parts;
        matched += MatchTextLine(line, parts) ? 1 : 0;
    }
    EXPECT_GT(matched, 4000u);  // the example texts are among them
}

TEST(TextLine, TheRegexOracleAgreesOnCraftedLines)
{
    for (const std::string& line : kCrafted)
        Agree(line);
}

TEST(TextLine, TheRegexOracleAgreesOnEveryByteInEveryPlace)
{
    // Each byte value put in at, and in place of, every position of a plain
    // line and of one with hexadecimal fields and no tail.
    const std::string bases[] = {kPlain, "7 0x0a 3 0x4 5 6 7 8 @x@yz\n"};
    for (const std::string& base : bases) {
        for (size_t at = 0; at <= base.size(); ++at) {
            for (int b = 0; b < 256; ++b) {
                std::string inserted = base;
                inserted.insert(at, 1, static_cast<char>(b));
                ASSERT_TRUE(Agree(inserted));
                if (at < base.size()) {
                    std::string replaced = base;
                    replaced[at] = static_cast<char>(b);
                    ASSERT_TRUE(Agree(replaced));
                }
            }
        }
    }
}

TEST(TextLine, TheRegexOracleAgreesOnVariedLines)
{
    // Lines changed at random in a few places, with the characters that
    // matter to the pattern most of the time.
    const std::string interesting = "0123456789abfgxX @#$,\t\v\f\r\n\xE4";
    std::vector<std::string> seeds = kCrafted;
    for (const std::string& line : FileCorpus()) {
        if (seeds.size() > 400)
            break;
        if (!line.empty() && line[0] >= '0' && line[0] <= '9')
            seeds.push_back(line);
    }
    std::mt19937 random(20261212);
    for (int round = 0; round < 60000; ++round) {
        std::string line = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = line.empty() ? 0 : random() % (line.size() + 1);
            const char c = random() % 8 == 0 ? static_cast<char>(random() % 256)
                                             : interesting[random() % interesting.size()];
            switch (random() % 3) {
            case 0: line.insert(at, 1, c); break;
            case 1:
                if (at < line.size())
                    line[at] = c;
                break;
            default:
                if (at < line.size())
                    line.erase(at, 1 + random() % 3);
                break;
            }
        }
        ASSERT_TRUE(Agree(line));
    }
}

TEST(TextLine, TheEngineDoesNotGiveUpOnLinesUpToTheLimit)
{
    // The costliest lines for the engine, just within the length handed to
    // MatchTextLine: a long run of blanks that no line end follows, before
    // and after a form feed that gives a match.
    const std::string head = "001\t1\t1\t1\t1\t1\t1\t1\t@x@";
    const std::string lines[] = {
        head + std::string(MaxMatchedTextLine - head.size() - 2, ' ') + "$\r",
        head + "a\f" + std::string(MaxMatchedTextLine - head.size() - 4, ' ') + "$\r",
        head + std::string(MaxMatchedTextLine - head.size() - 3, '\f') + "$\r",
    };
    for (const std::string& line : lines) {
        ASSERT_LE(line.size(), MaxMatchedTextLine);
        EXPECT_NO_THROW(Agree(line));
    }
}

TEST(TextLine, DigitsValueReadsAsStrtoul)
{
    // clang-format off
    const char* cases[] = {"0", "7", "42", "255", "256", "000123", "999999999", "1000000000",
                           "4294967296", "18446744073709551615", "18446744073709551616",
                           "99999999999999999999999", "1f", "f1", "abcdef", "ABCDEF",
                           "0123456789abcdefABCDEF", "123456789012345", "1234567890123456",
                           "fffffffffffffff", "ffffffffffffffff", "10000000000000000", ""};
    // clang-format on
    for (const char* digits : cases) {
        for (int base : {10, 16}) {
            EXPECT_EQ(DigitsValue(digits, base), std::strtoul(digits, nullptr, base))
                << digits << " base " << base;
        }
    }
}

}  // namespace
