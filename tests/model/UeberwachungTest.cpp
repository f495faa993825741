// The supervision section.

#include <gtest/gtest.h>

#include "SectionTestSupport.h"
#include "model/Ueberwachung.h"

using namespace sectiontest;

namespace {

// Both the written text and every input given to ReadFrom start with this exact head, including
// its two trailing blanks and CRLF.
const std::string kHead = "[UEBERWACHUNG]  \r\n";

TEST(SupervisionSection, RoundTrip)
{
    CUeberwachung s;
    s.AdDrop = 3;
    s.SioAdOff = 128;
    s.KeepUbIsolator = 1;
    s.AdCount = 200;
    s.MinimumUb = 18;
    s.Option1 = 0xDEADBEEF;
    s.Option2 = 0x10;
    s.LoopWord1 = 1;
    s.LoopWord4 = 65535;
    s.GndInOffset = 300;
    std::string text = Written(s);
    // Three value lines and a closing blank line. The two masks are written as 0x with eight hex
    // digits. The last two values of the first line come from fields the test leaves at their
    // defaults.
    EXPECT_EQ(text, kHead + "3 128 1 200 1 5\r\n18 0xDEADBEEF 0x00000010\r\n1 0 0 65535 300\r\n\r\n");
    CUeberwachung back;
    ASSERT_TRUE(ReadFrom(back, text));
    // Both operators are checked so that == and != cannot disagree.
    EXPECT_TRUE(back == s);
    EXPECT_FALSE(back != s);
}

TEST(SupervisionSection, ReadCases)
{
    struct {
        const char* name;
        std::string body;
        bool result;
        void (*check)(const CUeberwachung&);
    } cases[] = {
        {"three numbers keep the AD counters", "1 2 3\r\n", true,
         [](const CUeberwachung& s) {
             EXPECT_EQ(s.KeepUbIsolator, 3);
             // With only three numbers the third lands in KeepUbIsolator, and AdCount and AdDec
             // keep their defaults of 40 and 5.
             EXPECT_EQ(s.AdCount, 40);
             EXPECT_EQ(s.AdDec, 5);
         }},
        {"masks without 0x set only the minimum", "1 2 3 4 5 6\r\n  7 ABC DEF\r\n", true,
         [](const CUeberwachung& s) {
             EXPECT_EQ(s.MinimumUb, 7);
             // A mask without 0x is not taken: Option1 stays 0, while MinimumUb from the same line
             // is still read.
             EXPECT_EQ(s.Option1, 0u);
         }},
        {"only the first line, then the next section", "1 2 3 4 5 6\r\n[OUTPUT_ONYX]\t\r\n", true,
         [](const CUeberwachung& s) { EXPECT_EQ(s.AdDec, 6); }},
        {"no value line before the next section", "\r\n[OUTPUT_ONYX]\t\r\n", false,
         [](const CUeberwachung& s) { EXPECT_TRUE(s == CUeberwachung()); }},
        {"two numbers fail", "1 2\r\n", false, [](const CUeberwachung& s) { EXPECT_EQ(s.AdDrop, 0); }},
        {"four loop words without the offset", "0 0 0\r\n0\r\n1 2 3 4\r\n", true,
         [](const CUeberwachung& s) {
             EXPECT_EQ(s.LoopWord4, 4);
             // A fourth line with four values still succeeds, and the missing fifth leaves
             // GndInOffset at 0.
             EXPECT_EQ(s.GndInOffset, 0);
         }},
        {"numbers cut to their fields", "300 0 0\r\n", true,
         [](const CUeberwachung& s) { EXPECT_EQ(s.AdDrop, 44); }},
    };
    // The check runs even when the read fails, so it also shows what a failed read leaves behind.
    // In the last case 300 becomes 44, which is 300 minus 256, the low byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CUeberwachung s;
        std::string rest;
        EXPECT_EQ(ReadFrom(s, kHead + c.body, &rest), c.result);
        c.check(s);
        // When the body holds a following section, ReadFrom must stop before it and hand its head
        // back whole in rest.
        if (c.body.find('[') != std::string::npos) {
            EXPECT_EQ(rest, "[OUTPUT_ONYX]\t\r\n");
        }
    }
}

}  // namespace
