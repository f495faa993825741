/*
 * Tests the code table model, which stands between the project data and the code dialog. Load
 * copies the data's code entries into rows. RowFromEntry and EntryFromRow turn one entry into six
 * column texts and back again. The Normalize and ParseHex functions filter what is typed into a
 * cell, and Commit writes the rows back and reports whether anything changed. Each test fills a
 * CDaten through its DatenInterface and then compares texts or entries.
 */
#include <gtest/gtest.h>

#include "editors/model/CodeTableModel.h"
#include "model/Code.h"
#include "model/Daten.h"
#include "res/ResString.h"

namespace {

// Builds a code entry from its five fields. LED number and extra default to 0, which is what an
// entry rebuilt from a row's texts is expected to hold in the last commit check.
CodeEntry Entry(int panel, int internal, int flags, int led = 0, int extra = 0)
{
    CodeEntry e;
    e.PanelCode = panel;
    e.InternalCode = internal;
    e.CodeFlags = flags;
    e.LedNumber = led;
    e.CodeExtra = extra;
    return e;
}

}

TEST(CodeTableModel, DefaultTableShowsFreeRows)
{
    CDaten data;
    CodeTableModel model;
    model.Load(data);
    // In a new CDaten every row is free: panel code FFFF, internal code FF and event type 255.
    for (int r = 0; r < CodeTableModel::RowCount; ++r) {
        const auto& t = model.GetRow(r).text;
        EXPECT_EQ(t[0], "FFFF");
        EXPECT_EQ(t[1], "FF");
        EXPECT_EQ(t[2], "Off");
        EXPECT_EQ(t[3], "Off");
        EXPECT_EQ(t[4], EventTypeName(255));
        EXPECT_EQ(t[5], "Off");
    }
}

TEST(CodeTableModel, RowTextsAndBackForEveryFlagText)
{
    struct Case {
        int flags;
        const char* buzzer;
        const char* relay;
        const char* espa;
    } cases[] = {
        {0x00, "Off", "Off", "Off"},
        {0x11, "static. On", "On", "Off"},
        {0x60, "puls. On", "Off", "coming"},
        {0xD1, "static. On", "On", "coming + going"},
    };
    for (const Case& c : cases) {
        // Together the cases put the relay in bit 0x01, the buzzer in bits 0x30 and ESPA in bits
        // 0xC0. For example, 0xD1 splits into 0x01 (On), 0x10 (static) and 0xC0 (coming + going).
        const CodeTableModel::Row row = CodeTableModel::RowFromEntry(Entry(0x1f, 7, c.flags));
        EXPECT_EQ(row.text[0], "001F");
        EXPECT_EQ(row.text[1], "07");
        EXPECT_EQ(row.text[2], c.buzzer);
        EXPECT_EQ(row.text[3], c.relay);
        EXPECT_EQ(row.text[4], EventTypeName(7));
        EXPECT_EQ(row.text[5], c.espa);
        // The row's texts alone must rebuild the whole entry, flags included.
        EXPECT_EQ(CodeTableModel::EntryFromRow(row), Entry(0x1f, 7, c.flags)) << c.flags;
    }
}

TEST(CodeTableModel, FlagsWithoutTextShowEmptyAndStoreZeroBits)
{
    // Buzzer bits 3 and ESPA bits 0x80 have no text.
    const CodeTableModel::Row row = CodeTableModel::RowFromEntry(Entry(1, 2, 0xB1));
    // 0xB1 holds buzzer value 0x30 and ESPA value 0x80. Both show empty, so EntryFromRow keeps
    // only the relay bit and stores 0x01.
    EXPECT_EQ(row.text[2], "");
    EXPECT_EQ(row.text[5], "");
    EXPECT_EQ(CodeTableModel::EntryFromRow(row).CodeFlags, 0x01);

    CDaten data;
    static_cast<DatenInterface&>(data).SetCodeEntry(0, Entry(1, 2, 0xB1));
    CodeTableModel model;
    model.Load(data);
    // The textless values load as buzzer mode 0 and ESPA flags -1, while the relay bit still reads
    // as on.
    const auto state = model.GetRowState(0);
    EXPECT_EQ(state.buzzerMode, 0);
    EXPECT_EQ(state.espaFlags, -1);
    EXPECT_TRUE(state.relay);
}

TEST(CodeTableModel, FocusFilters)
{
    // clang-format off
    struct Case {
        const char* typed;
        const char* panel;
        const char* internal;
    } cases[] = {
        {"12g", "0120", "120"},
        {"7", "0007", "07"},
        {"", "0000", "0"},
        {"ab", "00AB", "AB"},
        {"Z9", "0009", "09"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Characters that are not hex digits are dropped, as the g in "12g" and the Z in "Z9"
        // show. The panel code is padded to four digits and the internal code to two, but empty
        // internal text becomes "0".
        EXPECT_EQ(CodeTableModel::NormalizePanelCode(c.typed), c.panel) << c.typed;
        EXPECT_EQ(CodeTableModel::NormalizeInternalCode(c.typed), c.internal) << c.typed;
    }
    // Reading stops at the first character that is not a hex digit; with no leading digit the
    // result is 0.
    EXPECT_EQ(CodeTableModel::ParseHex("1Fz"), 0x1F);
    EXPECT_EQ(CodeTableModel::ParseHex("zz"), 0);
}

TEST(CodeTableModel, ResetMovesTheRowBelowTheUsedRowsThatFollow)
{
    CDaten data;
    DatenInterface& d = data;
    // Five used rows with panel codes 0x100 to 0x104.
    for (int i = 0; i < 5; ++i)
        d.SetCodeEntry(static_cast<uint8_t>(i), Entry(0x100 + i, 0x10 + i, 0x11, 9, 3));
    CodeTableModel model;
    model.Load(data);
    // The relay is set first so the test can show that it survives the reset.
    model.SetRelay(2, true);
    // Rows 3 and 4 move up one place and the cleared row lands at index 4, the place of the last
    // used row, which is returned.
    EXPECT_EQ(model.ResetRow(2), 4);
    EXPECT_EQ(model.Text(0, 0), "0100");
    EXPECT_EQ(model.Text(1, 0), "0101");
    EXPECT_EQ(model.Text(2, 0), "0103");
    EXPECT_EQ(model.Text(3, 0), "0104");
    EXPECT_EQ(model.Text(4, 0), "FFFF");
    EXPECT_EQ(model.Text(4, 1), "FF");
    EXPECT_EQ(model.Text(4, 2), "Off");
    EXPECT_EQ(model.Text(4, 3), "On");  // the relay keeps its value
    EXPECT_EQ(model.Text(4, 4), EventTypeName(255));
    EXPECT_EQ(model.Text(4, 5), "Off");
    // Resetting the last used row moves nothing.
    EXPECT_EQ(model.ResetRow(3), 3);
}

TEST(CodeTableModel, CommitMarksModifiedOnlyOnChange)
{
    CDaten data;
    DatenInterface& d = data;
    d.SetCodeEntry(3, Entry(0x123, 0x45, 0x50, 7, 2));
    CodeTableModel model;
    model.Load(data);
    // With no edit Commit returns false, and the LED number 7 and extra 2, which no column shows,
    // stay as they were.
    EXPECT_FALSE(model.Commit(data));
    // The fields the dialog does not show survive OK.
    EXPECT_EQ(d.GetCodeEntry(3), Entry(0x123, 0x45, 0x50, 7, 2));

    // Setting the relay adds bit 0x01 to 0x50, giving 0x51.
    model.SetRelay(3, true);
    EXPECT_TRUE(model.Commit(data));
    EXPECT_EQ(d.GetCodeEntry(3).CodeFlags, 0x51);

    // Row 5 was free. The typed texts and modes build panel 0xA0B, internal 3 and flags 0x20 |
    // 0xC0 = 0xE0, with LED number and extra left at 0.
    model.SetInternalCodeText(5, "3");
    model.SetPanelCodeText(5, "0A0B");
    model.SetBuzzerMode(5, 2);
    model.SetEspaFlags(5, 0xC0);
    EXPECT_TRUE(model.Commit(data));
    EXPECT_EQ(d.GetCodeEntry(5), Entry(0xA0B, 3, 0xE0));
}
