/*
 * Checks the serial settings held by CCommParam: their defaults, how SetBaud moves a rate to a
 * known one when asked to snap, and how SetParity accepts a letter or a raw code and reads back as
 * both.
 */
#include <gtest/gtest.h>

#include "link/CommParam.h"

TEST(CommParam, Defaults)
{
    CCommParam p;
    EXPECT_EQ(p.GetChannel(), 0);
    EXPECT_EQ(p.GetPort(), 1);
    EXPECT_EQ(p.GetBaud(), 115200u);
    EXPECT_EQ(p.GetDataBits(), 8);
    EXPECT_EQ(p.GetParity(), 0);
    EXPECT_EQ(p.GetStopBits(), 0);
    EXPECT_EQ(p.GetPortName(), "");
}

TEST(CommParam, BaudSnapping)
{
    // clang-format off
    struct Case { uint32_t in; bool snap; uint32_t out; } cases[] = {
        {50000, true, 56000}, {57600, true, 57600}, {260000, true, 260000},
        {50000, false, 50000}, {1, true, 9600}, {256000, true, 256000},
    };
    // clang-format on
    for (const Case& c : cases) {
        CCommParam p;
        // With snap set, a rate goes to one of a fixed set: 50000 becomes 56000 and 1 becomes
        // 9600, while 57600, 256000 and 260000 stay. Without snap, 50000 is kept as given.
        p.SetBaud(c.in, c.snap);
        EXPECT_EQ(p.GetBaud(), c.out) << c.in << (c.snap ? " snapped" : "");
    }
}

TEST(CommParam, ParityLettersAndCodes)
{
    // clang-format off
    struct Case { uint8_t in; uint8_t code; char letter; } cases[] = {
        {'n', 0, 'n'}, {'o', 1, 'o'}, {'e', 2, 'e'}, {'0', 4, '0'}, {'1', 5, '1'},
        {'x', 0, 'n'}, {4, 4, '0'}, {3, 3, 'n'}, {5, 5, '1'},
    };
    // clang-format on
    for (const Case& c : cases) {
        CCommParam p;
        // An unknown letter such as 'x' gives code 0 and letter 'n'. Raw codes keep their number,
        // but code 3 reads back as 'n'.
        p.SetParity(c.in);
        EXPECT_EQ(p.GetParity(), c.code) << int(c.in);
        EXPECT_EQ(p.GetParityChar(), c.letter) << int(c.in);
    }
}
