// The "[System Onyx]" section and its option bits.

#include <gtest/gtest.h>

#include <stdexcept>

#include "SectionTestSupport.h"
#include "model/SystemOnyx.h"

using namespace sectiontest;

namespace {

// The header as written, with two blanks before CR LF.
const std::string kHead = "[System Onyx]  \r\n";
// Twenty-two digits, one per option bit from bit 0 on: 0x200005 sets bits 0, 2 and 21, which are
// the 1s at positions 0, 2 and 21.
const std::string kBits = "1010000000000000000001\r\n";

TEST(SystemOnyxSection, RoundTrip)
{
    CSystemOnyx onyx;
    FBFOption option;
    option = 0x200005u;
    onyx.SetFbfOption(option);
    onyx.SetSystemAddress(12);
    onyx.SetShowSystemAddress(true);
    onyx.SetAssignAddressToTexts(true);
    onyx.AddPanelAddress(3, 12);
    onyx.SetLeadingZeros(true);
    onyx.SetDigits(3, 4, 1);
    onyx.SetNoRepresentationTakeover(true);
    std::string text = Written(onyx);
    // The pair added with AddPanelAddress(3, 12) is written as "3,12", and an empty line closes
    // the section.
    EXPECT_EQ(text, kHead + kBits + "12 0 1 1\r\n3,12\r\n1 3 4 1 1\r\n\r\n");

    CSystemOnyx back;
    ASSERT_TRUE(ReadFrom(back, text));
    EXPECT_TRUE(back == onyx);
    EXPECT_EQ(back.GetFbfOption().ToInteger(), 0x200005u);
    // Reading again must not add the pairs twice.
    ASSERT_TRUE(ReadFrom(back, text));
    EXPECT_EQ(back.GetPanelAddressCount(), 1u);
}

// Each row reads a body into a fresh section; digits0 stays 2, the value a new section holds,
// whenever reading stops before the display line.
TEST(SystemOnyxSection, ReadCases)
{
    struct {
        const char* name;
        std::string body;
        bool result;
        bool assign;
        size_t pairs;
        int32_t digits0;
    } cases[] = {
        {"a bit line with a 2 fails", "1020000000000000000000\r\n0 0 0 0\r\n", false, false, 0, 2},
        {"two pairs: no assignment even with 1", kBits + "5 0 1 1\r\n1,2\r\n3,4\r\n0 3 5 2 0\r\n", true,
         false, 2, 3},
        {"three numbers and one pair: assignment", kBits + "5 0 1\r\n1,2\r\n0 3 5 2 0\r\n", true, true, 1, 3},
        {"an older file without the display line", kBits + "5 0 1 1\r\n1,2\r\n[Sio]\t\r\n", true, true, 1, 2},
        {"fewer than three numbers fail", kBits + "5 0\r\n", false, false, 0, 2},
        {"the next section right after the numbers", kBits + "5 0 1 1\r\n[Sio]\t\r\n", true, true, 0, 2},
        {"bits cut by the end of the file", "10100", false, false, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSystemOnyx onyx;
        std::string rest;
        EXPECT_EQ(ReadFrom(onyx, kHead + c.body, &rest), c.result);
        EXPECT_EQ(onyx.GetAssignAddressToTexts(), c.assign);
        EXPECT_EQ(onyx.GetPanelAddressCount(), c.pairs);
        int32_t a, b, d;
        onyx.GetDigits(a, b, d);
        EXPECT_EQ(a, c.digits0);
        // When the next section's header follows, the reader must stop in front of it and leave
        // that header unread.
        if (c.body.find("[Sio]") != std::string::npos) {
            EXPECT_EQ(rest, "[Sio]\t\r\n");
        }
    }
}

TEST(SystemOnyxSection, BitsPairsAndReset)
{
    FBFOption option;
    option[21] = true;
    EXPECT_TRUE(option[21]);
    EXPECT_EQ(option.ToInteger(), 1u << 21);
    // FBFOption holds 22 bits, indices 0 to 21; assigning a wider integer keeps only the low 22
    // bits, so 0xFFFFFFFF becomes 0x3FFFFF.
    EXPECT_THROW(option[22] = true, IBitArray<22>::IndexOutOfBoundsException);
    option = 0xFFFFFFFFu;
    EXPECT_EQ(option.ToInteger(), 0x3FFFFFu);

    CSystemOnyx onyx;
    onyx.AddPanelAddress(1, 2);
    EXPECT_EQ(onyx.GetPanelAddress(0), (PanelAddress{1, 2}));
    // An index past the single pair throws std::out_of_range, and its message text is checked word
    // for word.
    try {
        onyx.GetPanelAddress(1);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
    onyx.SetSystemAddress(5);
    // After the reset the section equals a newly made one, so the system address set just before
    // is cleared too.
    onyx.ResetSystemOnyx();
    EXPECT_TRUE(onyx == CSystemOnyx());
}

}  // namespace
