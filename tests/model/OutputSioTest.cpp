// The outputs and serial interface sections.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "SectionTestSupport.h"
#include "model/OutputOnyx.h"
#include "model/Sio.h"

using namespace sectiontest;

namespace {

// Tests COutputOnyx, three output entries each holding a kind and a hexadecimal value, and CSio,
// two serial interface entries, through text round trips, short or bad lines and index checks.
// Both sections read lines in order into fixed slots and keep the last value read when a field
// cannot be read. Each throws std::out_of_range for an index past its end.
TEST(OutputsSection, RoundTripAndExtraLines)
{
    COutputOnyx outputs;
    outputs.SetOutput(0, OutputEntry{1, 0xFFFFF});
    outputs.SetOutput(2, OutputEntry{2, 0x5});
    std::string text = Written(outputs);
    // Values are written with 0x and at least two hex digits: 5 gives 0x05, and 0xFFFFF keeps all
    // five digits.
    EXPECT_EQ(text, "[OUTPUT_ONYX]\t\r\n1 \t0xFFFFF\r\n0 \t0x00\r\n2 \t0x05\r\n\r\n");
    COutputOnyx back;
    ASSERT_TRUE(ReadFrom(back, text));
    EXPECT_TRUE(back == outputs);

    COutputOnyx four;
    // The fourth line has no slot and is dropped.
    ASSERT_TRUE(ReadFrom(four, "[OUTPUT_ONYX]\t\r\n1 0x1\r\n2 0x2\r\n1 0x3\r\n2 0x4\r\n[Sio]\t\r\n"));
    EXPECT_EQ(four.GetOutput(2), (OutputEntry{1, 3}));

    // A number that cannot be read keeps the value read last.
    COutputOnyx partial;
    ASSERT_TRUE(ReadFrom(partial, "[OUTPUT_ONYX]\t\r\n2 0x7\r\n1 zz\r\n"));
    EXPECT_EQ(partial.GetOutput(1), (OutputEntry{1, 7}));
}

TEST(SioSection, RoundTripIncludingFastBaudRates)
{
    CSio sio;
    SioEntry panel;
    panel.Kind = CSio::PanelInterfaceKind;
    panel.Baud = 115200;  // above 0xFFFF: five hexadecimal digits
    panel.DataBits = 8;
    panel.Parity = 0;
    panel.StopBits = 1;
    panel.Port = 0x12345678;
    panel.SioExtra = 0xFFFFFFFF;
    sio.SetSioEntry(1, panel);
    std::string text = Written(sio);
    // Entry 0 is written with its defaults, where 04B0 is baud 1200; 115200 is written as 1C200.
    EXPECT_EQ(text, "[Sio]\t\r\n01 04B0 07 02 02 00 00000000 00000000\r\n"
                    "80 1C200 08 00 01 00 12345678 FFFFFFFF\r\n\r\n");
    CSio back;
    ASSERT_TRUE(ReadFrom(back, text));
    EXPECT_EQ(back.GetSioEntry(1), panel);
    EXPECT_TRUE(back == sio);
    EXPECT_EQ(Written(back), text);
}

TEST(SioSection, ShortLinesKeepTheValuesReadLast)
{
    CSio sio;
    ASSERT_TRUE(ReadFrom(sio, "[Sio]\t\r\n03 2580 08 00 01 00 00000002 00000000\r\n05\r\n"));
    // The line "05" sets only Kind; Baud and Port stay as the line before left them.
    EXPECT_EQ(sio.GetSioEntry(1).Kind, 5);
    EXPECT_EQ(sio.GetSioEntry(1).Baud, 9600u);
    EXPECT_EQ(sio.GetSioEntry(1).Port, 2u);

    CSio empty;
    // A blank line ends the section, so the line after it is not read.
    ASSERT_TRUE(ReadFrom(empty, "[Sio]\t\r\n\r\n01 0001 01 01 01 01 00000001 00000001\r\n"));
    EXPECT_TRUE(empty == CSio());
}

TEST(StaticArrays, IndexesAreChecked)
{
    COutputOnyx outputs;
    CSio sio;
    for (auto call : {std::function<void()>([&] { outputs.GetOutput(3); }),
                      std::function<void()>([&] { outputs.SetOutput(3, OutputEntry{}); }),
                      std::function<void()>([&] { sio.GetSioEntry(2); }),
                      std::function<void()>([&] { sio.GetSioEntryPtr(2); })}) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "index out of static_array range!");
        }
    }
    sio.GetSioEntryPtr(0)->Baud = 19200;
    sio.ResetSio();
    // Resetting brings the changed Baud back to 1200.
    EXPECT_EQ(sio.GetSioEntry(0).Baud, 1200u);
}

}  // namespace
