// The LED and permanent LED sections.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SectionTestSupport.h"
#include "model/Led.h"
#include "model/Permled.h"

using namespace sectiontest;

namespace {

// Tests CLed, the LED table with indexes 1 to 2999, and CPermled, the permanent LED list of 16
// entries, through text round trips, lookups and device images. Each CLed entry holds two code
// bytes and a colour character. A written line spreads the code bytes over several number columns,
// and reading packs them back, so a round trip gives the same text. GetUsedLines counts the lines
// read, while CountUsedLeds counts stored entries, and the read cases show the two differ. Each
// CPermled entry pairs a 16-bit value with an 8-bit one.
TEST(LedSection, LineFormAndRoundTrip)
{
    CLed leds;
    leds.SetLedEntry(12, LedEntry{0x85, 0x3C, 'r'});
    leds.SetLedEntry(2999, LedEntry{0x00, 0xFF, 'x'});
    std::string text = Written(leds);
    // 0x85 splits into 128 and 5 (bit 7 and the low seven bits), and 0x3C into 3 and 12 (high and
    // low nibble); the unknown colour 'x' is written as '-'.
    EXPECT_EQ(text, "[LED]  \r\n"
                    "0012   0   0   0    0   0      0 128       5     3  12 r \r\n"
                    "2999   0   0   0    0   0      0   0       0    15  15 - \r\n"
                    "\r\n");
    CLed back;
    ASSERT_TRUE(ReadFrom(back, text));
    EXPECT_EQ(back.GetLedEntry(12), (LedEntry{0x85, 0x3C, 'r'}));
    // Colour 'x' comes back as '-'.
    EXPECT_EQ(back.GetLedEntry(2999), (LedEntry{0x00, 0xFF, '-'}));
    EXPECT_EQ(back.GetUsedLines(), 2u);
    EXPECT_EQ(Written(back), text);
}

TEST(LedSection, ColourWords)
{
    // clang-format off
    struct {
        const char* word;
        // "Ge" and "gelb" in any case give 'y', while a lone "g" gives 'g'; a missing word gives a
        // blank.
        char colour;
    } cases[] = {{"r", 'r'}, {"Ge", 'y'}, {"gelb", 'y'}, {"GELB", 'y'}, {"g", 'g'},
                 {"W", 'w'}, {"-", '-'}, {"", ' '}};
    // clang-format on
    for (const auto& c : cases) {
        CLed leds;
        std::string line = std::string("0005 0 0 0 0 0 0 0 1 0 2 ") + c.word + "\r\n";
        ASSERT_TRUE(ReadFrom(leds, "[LED]  \r\n" + line)) << c.word;
        EXPECT_EQ(leds.GetLedEntry(5).Colour, c.colour) << c.word;
        // The last two numbers, 0 and 2, give CodeByte1 0 × 16 + 2 = 2.
        EXPECT_EQ(leds.GetLedEntry(5).CodeByte1, 2);
    }
}

TEST(LedSection, ReadCases)
{
    CLed leds;
    std::string rest;
    EXPECT_TRUE(ReadFrom(leds,
                         "[LED]  \r\n"
                         "3000 0 0 0 0 0 0 0 1 0 1 r \r\n"  // counts, stores nothing
                         " blank line keeps its entry\r\n"
                         "\r\n"
                         "0001 0 0 0 0 0 0 1 300 17 3 o \r\n"
                         "[PERMLED]  \r\n",
                         &rest));
    // Three lines count, including the line for 3000 and the blank-led line, yet only entry 1 is
    // stored.
    EXPECT_EQ(leds.GetUsedLines(), 3u);
    EXPECT_EQ(leds.CountUsedLeds(), 1u);
    // Byte 0: bit 7 from the eighth number, the ninth cut to 8 bits.
    EXPECT_EQ(leds.GetLedEntry(1), (LedEntry{uint8_t(0x80 | (300 & 0xFF)), uint8_t(0x13), 'o'}));
    // Reading stops at the next header and leaves it in rest.
    EXPECT_EQ(rest, "[PERMLED]  \r\n");

    CLed shortLine;
    // A line missing the later numbers makes the read fail.
    EXPECT_FALSE(ReadFrom(shortLine, "[LED]  \r\n0001 0 0 0 0 0 0 1 3\r\n"));
}

TEST(LedSection, Lookups)
{
    CLed leds;
    // An empty table finds nothing, and 0 means not found.
    EXPECT_EQ(leds.FindLed(0xFF, 0xFF), 0);
    leds.SetLedEntry(0, LedEntry{1, 2, 'r'});  // not a number: ignored
    leds.SetLedEntry(3000, LedEntry{1, 2, 'r'});
    EXPECT_EQ(leds.CountUsedLeds(), 0u);
    leds.SetLedEntry(12, LedEntry{1, 2, 'r'});
    leds.SetLedEntry(40, LedEntry{1, 2, 'g'});
    EXPECT_EQ(leds.FindLed(1, 2), 12);
    // The code bytes must match in their order.
    EXPECT_EQ(leds.FindLed(2, 1), 0);
    // Index 0 reads as SpareEntry.
    EXPECT_EQ(leds.GetLedEntry(0), CLed::SpareEntry);

    int32_t step = 1;
    // The step comes back as the found index minus the base: 12 − 10 = 2.
    EXPECT_EQ(leds.FindUsedLed(10, &step), 12);
    EXPECT_EQ(step, 2);
    step = 1;
    EXPECT_EQ(leds.FindUsedLed(40, &step), 40);  // nothing above: back to the base
    EXPECT_EQ(step, 0);
    step = -1;
    // Searching down from 3 finds nothing and gives -1, with step -1 − 3 = -4.
    EXPECT_EQ(leds.FindUsedLed(3, &step), -1);
    EXPECT_EQ(step, -4);
    step = 0;
    // With a zero step, base 20 gives 12; with no step pointer the result is -1.
    EXPECT_EQ(leds.FindUsedLed(20, &step), 12);
    EXPECT_EQ(leds.FindUsedLed(20, nullptr), -1);

    // Steps at the ends of their range leave the table at once.
    step = INT32_MAX;
    EXPECT_EQ(leds.FindUsedLed(2999, &step), 2999);
    EXPECT_EQ(step, 0);
    step = INT32_MIN;
    EXPECT_EQ(leds.FindUsedLed(2999, &step), -1);
    EXPECT_EQ(step, INT32_MIN);
}

TEST(LedSection, DeviceImage)
{
    CLed leds;
    leds.SetLedEntry(1, LedEntry{0x11, 0x22, 'r'});
    leds.SetLedEntry(2999, LedEntry{0x33, 0x44, 'g'});
    std::vector<uint8_t> image(9000, 0xEE);
    uint32_t length = uint32_t(image.size());
    leds.GetDeviceImage(image.data(), length);
    // 2999 entries of three bytes make 8997 bytes; entry n starts at (n − 1) × 3, so entry 2999
    // starts at 8994.
    ASSERT_EQ(length, 8997u);
    EXPECT_EQ(image[0], 0x11);
    EXPECT_EQ(image[2], 'r');
    EXPECT_EQ(image[8994], 0x33);
    EXPECT_EQ(image[8997], 0xEE);

    std::vector<uint8_t> small(10, 0xEE);
    length = 8;
    leds.GetDeviceImage(small.data(), length);
    // Room for 8 bytes takes two whole entries, 6 bytes.
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(small[6], 0xEE);

    CLed back;
    // Two bytes beyond the 8997 are accepted, and all 2999 lines count as used.
    ASSERT_TRUE(back.SetDeviceImage(image.data(), 8997 + 2));
    EXPECT_EQ(back.GetUsedLines(), 2999u);
    EXPECT_EQ(back.GetLedEntry(1), leds.GetLedEntry(1));
    EXPECT_EQ(back.GetLedEntry(2999), leds.GetLedEntry(2999));
}

TEST(PermLedSection, RoundTripAndShortSection)
{
    CPermled perm;
    perm.SetPermLedEntry(0, PermLedEntry{7, 12});
    perm.SetPermLedEntry(15, PermLedEntry{65535, 255});
    std::string text = Written(perm);
    EXPECT_NE(text.find("[PERMLED]  \r\n0007  12 \r\n"), std::string::npos);
    EXPECT_NE(text.find("65535 255 \r\n\r\n"), std::string::npos);
    CPermled back;
    ASSERT_TRUE(ReadFrom(back, text));
    EXPECT_EQ(back.GetPermLedEntry(15), (PermLedEntry{65535, 255}));
    EXPECT_EQ(Written(back), text);

    std::string body = "[PERMLED]  \r\n";
    for (int i = 0; i < 15; ++i)
        body += "70000 300 \r\n";
    CPermled cut;
    // Fifteen lines and then a header make reading fail. The lines already read stay, cut to 16
    // and 8 bits, and entry 15 stays empty.
    EXPECT_FALSE(ReadFrom(cut, body + "[TYP_CLASS]  \r\n"));
    EXPECT_EQ(cut.GetPermLedEntry(14), (PermLedEntry{uint16_t(70000), uint8_t(300)}));
    EXPECT_EQ(cut.GetPermLedEntry(15), PermLedEntry{});
    // The count stays 16 whatever was read.
    EXPECT_EQ(cut.GetPermLedCount(), 16);
    cut.SetPermLedEntry(16, PermLedEntry{1, 1});
    // Resetting empties the entries.
    cut.ResetPermLeds();
    EXPECT_EQ(cut.GetPermLedEntry(0), PermLedEntry{});
}

}  // namespace
