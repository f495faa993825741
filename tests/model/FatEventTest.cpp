// The detector table section.

#include <gtest/gtest.h>

#include "SectionTestSupport.h"
#include "model/FatEvent.h"

using namespace sectiontest;

namespace {

// Tests the detector table section of CFatEvent: rows are set with SetDetectorRow or read from
// text, written with Written, and compared row by row and byte by byte. GetRowCount is the number
// of rows read or last written, while CountDetectorRows counts rows up to the first empty one; the
// read cases show the two can differ. kHead is the header line every case reads and writes.
const std::string kHead = "[EVENT]  ;Meldertabelle\r\n";
// A well-formed row whose spacing differs from the written form in the later columns, so reading
// does not depend on exact column widths.
const char kRow[] = "001   2   3   4   5    6 0x1f    7 8    9 10 11\r\n";
// An empty row: read from a file, it stops CountDetectorRows while GetRowCount still counts it and
// the rows after it.
const char kEmptyRow[] = "000   0   0   0   0    0 00 65535 0 65535 0 0\r\n";

TEST(DetectorSection, RowFormAndRoundTrip)
{
    CFatEvent table;
    // The seventh value is written in hexadecimal ("0x1f", or "00" for zero as row 1 shows), and
    // 4000000000 shows a field that holds 32-bit values.
    table.SetDetectorRow(0, 7, 1, 22, 333, 4444, 5, 0x1F, 65534, 4000000000u, 0, 10, 11);
    table.SetDetectorRow(1, 1, 2, 3, 4, 5, 6, 0, 8, 9, 10, 11, 12);
    std::string text = Written(table);
    // The section ends with a blank line after the last row.
    EXPECT_EQ(text, kHead + "007   1  22 333 4444    5 0x1f 65534 4000000000    0 10 11\r\n"
                            "001   2   3   4   5    6 00    8 9   10 11 12\r\n\r\n");
    // Writing sets the row count to the number of rows written.
    EXPECT_EQ(table.GetRowCount(), 2);

    CFatEvent back;
    ASSERT_TRUE(ReadFrom(back, text));
    EXPECT_EQ(back.GetRowCount(), 2);
    EXPECT_EQ(back.GetDetectorRow(0), table.GetDetectorRow(0));
    EXPECT_EQ(back.GetDetectorRow(1), table.GetDetectorRow(1));
    // Writing what was read gives the same text byte for byte.
    EXPECT_EQ(Written(back), text);
}

TEST(DetectorSection, ReadCases)
{
    // rowCount is GetRowCount after reading and counted is CountDetectorRows; they part once an
    // empty row or a blank-led line is read.
    struct {
        const char* name;
        std::string body;
        bool result;
        uint16_t rowCount;
        uint16_t counted;
    } cases[] = {
        {"five rows before the next section", std::string(kRow) + kRow + kRow + kRow + kRow + "[TEXT]\t\r\n",
         true, 5, 5},
        {"an empty row in the file ends the counted table", std::string(kRow) + kEmptyRow + kRow, true, 3, 1},
        {"a line that begins with a blank keeps its row", std::string(" \r\n") + kRow, true, 2, 0},
        {"blank lines are skipped", std::string("\r\n\t\r\n") + kRow, true, 1, 1},
        {"a file cut at a line end keeps the rows read", std::string(kRow) + kRow, true, 2, 2},
        {"a short line fails and keeps the row count", std::string(kRow) + "002 1 2\r\n" + kRow, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFatEvent table;
        std::string rest;
        // On the short line reading fails and GetRowCount stays at its earlier 0, yet the row read
        // before it stays stored, so CountDetectorRows gives 1.
        EXPECT_EQ(ReadFrom(table, kHead + c.body, &rest), c.result);
        EXPECT_EQ(table.GetRowCount(), c.rowCount);
        EXPECT_EQ(table.CountDetectorRows(), c.counted);
        // Only the case with a following header checks that reading stops there and leaves the
        // header in rest.
        if (c.body.find("[TEXT]") != std::string::npos) {
            EXPECT_EQ(rest, "[TEXT]\t\r\n");
        }
    }
}

TEST(DetectorSection, FullTableAndRowsBeyondIt)
{
    std::string body;
    // 4080 rows is four more than the table holds; reading still succeeds, and both counts stop at
    // 4076.
    for (int i = 0; i < 4080; ++i)
        body += kRow;
    CFatEvent table;
    ASSERT_TRUE(ReadFrom(table, kHead + body));
    EXPECT_EQ(table.GetRowCount(), 4076);
    EXPECT_EQ(table.CountDetectorRows(), 4076);
    std::string text = Written(table);
    CFatEvent back;
    ASSERT_TRUE(ReadFrom(back, text));
    // The full table round-trips unchanged.
    EXPECT_EQ(Written(back), text);
}

TEST(DetectorSection, ResetCopyAndIndexes)
{
    CFatEvent source;
    source.SetDetectorRow(0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    Written(source);  // row count 1
    source.SetDetectorRow(1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2);

    CFatEvent target;
    target.SetDetectorRow(1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    // Assignment also replaces the row count: the target now has the source's count of 1.
    target = source;
    EXPECT_EQ(target.GetRowCount(), 1);
    EXPECT_EQ(target.GetDetectorRow(0).Fields[0], 1u);
    // Row 1 lies beyond the row count but was set since; the copy must carry
    // it, or saving the copy would write the target's stale row.
    EXPECT_EQ(target.GetDetectorRow(1).Fields[0], 2u);
    EXPECT_EQ(target.CountDetectorRows(), source.CountDetectorRows());

    // Index 4076 is one past the last row, so setting it has no effect and reading it gives
    // EmptyRow.
    target.SetDetectorRow(4076, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5);
    EXPECT_EQ(target.GetDetectorRow(4076), CFatEvent::EmptyRow);
    // Resetting clears both the rows and the row count.
    target.ResetDetectorTable();
    EXPECT_EQ(target.CountDetectorRows(), 0);
    EXPECT_EQ(target.GetRowCount(), 0);
}

}  // namespace
