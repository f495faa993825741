// The event detail dialog: field rows, the byte dump, title and font.

#include <gtest/gtest.h>

#include <cstring>

#include <wx/textctrl.h>

#include "editors/EventDisplayDlg.h"
#include "gui/GuiTest.h"
#include "link/EreignisSpeicher.h"
#include "res/ResString.h"
#include "ui/WxText.h"

namespace {

// Fills all 62 bytes of the record with 0x30 upward, so byte i holds 0x30 + i, from 0x30 ('0') to
// 0x6D ('m'). Every byte is then printable and shows as itself in the dump's text column.
EventRecord Counting()
{
    EventRecord r;
    for (int i = 0; i < 62; ++i)
        r.Bytes()[i] = static_cast<uint8_t>(i + 0x30);
    return r;
}

}

TEST(EventDetailDlgTest, DumpLinesOfEightBytes)
{
    EventRecord r = Counting();
    // These six bytes replace the first of the counting run with edge values. The expected line
    // shows 0x00, 0x7F, 0x80 and 0xFF as '.', while 0x20 (space) and 0x7E ('~') are kept, so only
    // 0x20..0x7E print as themselves.
    r.Bytes()[0] = 0x00;
    r.Bytes()[1] = 0x7F;
    r.Bytes()[2] = 0x80;
    r.Bytes()[3] = 0xFF;
    r.Bytes()[4] = 0x20;
    r.Bytes()[5] = 0x7E;
    // 62 bytes make seven lines of eight and a last line of six (7 * 8 = 56, 62 - 56 = 6). The
    // last line pads its hex part with spaces so the '|' stays in the same column. Every line ends
    // in CR LF.
    const std::string dump = CEventDisplayDlg::DumpText(r);
    const std::string expected = "00 7F 80 FF 20 7E 36 37 | .... ~67\r\n"
                                 "38 39 3A 3B 3C 3D 3E 3F | 89:;<=>?\r\n"
                                 "40 41 42 43 44 45 46 47 | @ABCDEFG\r\n"
                                 "48 49 4A 4B 4C 4D 4E 4F | HIJKLMNO\r\n"
                                 "50 51 52 53 54 55 56 57 | PQRSTUVW\r\n"
                                 "58 59 5A 5B 5C 5D 5E 5F | XYZ[\\]^_\r\n"
                                 "60 61 62 63 64 65 66 67 | `abcdefg\r\n"
                                 "68 69 6A 6B 6C 6D       | hijklm\r\n";
    EXPECT_EQ(dump, expected);
}

TEST(EventDetailDlgTest, FieldValues)
{
    // Value-initialized, so every field not set below is zero, and so is every byte of Text1 and
    // Text2.
    EventRecord r{};
    r.Flag = 0x81;
    r.Status = 0x0A;
    r.Code = 254;
    r.Level = 3;
    r.Time = 0;
    r.T = 199;
    r.Z = 2;
    // 0xFFFFFFFF is expected as "G:-1" in the Object row, so G is shown as a signed number.
    r.G = 0xFFFFFFFF;
    r.M = 12;
    r.TxtIndex1 = 1;
    r.TxtIndex2 = 0;
    // Only the first byte counts: a text starting with 0 is empty, even though 'X' follows.
    r.Text1[0] = 0;  // begins with 0: empty
    r.Text1[1] = 'X';
    // Copies exactly 20 of the literal's 21 characters, so the 'p' is left out and the field has
    // no 0 inside. The literal is split after \x0A because a hex escape would otherwise take the
    // following letters as more hex digits.
    std::memcpy(r.Text2,
                "Zone\x0A"
                "abcdefghijklmnop",
                20);  // no terminator within 20
    r.Next = 0x1234;
    // Fields gives (name, value) pairs in display order. Code and Next carry hex plus decimal
    // (0x1234 = 4660); Time carries EventTimeText plus the raw number.
    const auto fields = CEventDisplayDlg::Fields(r);
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Flag", "0x81"},
        {"Status", "0x0A"},
        {"Code", "0xFE (254)"},
        {"Level", "3"},
        {"Time", EreignisSpeicher::EventTimeText(0) + " (0)"},
        {"Object", "T:199 Z:2 G:-1 M:12"},
        {"TxtIndex 1", "1"},
        {"TxtIndex 2", "0"},
        {"Text 1", ""},
        {"Text 2", "Zone\x0A" "abcdefghijklmno"},
        {"Next", "0x1234 (4660)"},
    };
    // clang-format on
    EXPECT_EQ(fields, expected);
}

TEST(EventDetailDlgTest, DialogShowsRowsDumpAndTitle)
{
    EventRecord r = Counting();
    // The title is "Event " followed by the number string given here.
    auto* dlg = new CEventDisplayDlg(&r, "17", GuiTest::HiddenFrame());
    EXPECT_EQ(dlg->GetTitle(), "Event 17");
    auto* list = dlg->GetFieldList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 11);
    EXPECT_EQ(list->GetAt(0)->GetName(), "Flag");
    EXPECT_EQ(list->GetAt(10)->GetName(), "Next");
    wxListCtrl* ctrl = list->GetListCtrl();
    ASSERT_EQ(ctrl->GetColumnCount(), 2);
    wxListItem col;
    col.SetMask(wxLIST_MASK_TEXT);
    ctrl->GetColumn(1, col);
    EXPECT_EQ(col.GetText(), "Value");
    // The rows carry no icons, and ParamObject reports image index -1.
    EXPECT_EQ(list->GetImageList(), nullptr);
    // The control takes wx's line ends; the dump keeps CR LF.
    EXPECT_EQ(ToCp1252(dlg->GetDumpCtrl()->GetValue()).substr(0, 35), "30 31 32 33 34 35 36 37 | 01234567\n");
    // The first dump line is 34 characters: 8 * 3 for the hex, then "| ", then 8 characters. So
    // the dump string has CR LF at offsets 34 and 35.
    EXPECT_EQ(dlg->GetDump().substr(34, 2), "\r\n");
    EXPECT_TRUE(dlg->GetDumpCtrl()->GetFont().IsFixedWidth());

    // The queued answer ends the modal loop at once, so ShowModal returns wxID_OK without anyone
    // at the display.
    GuiTest::AnswerNextModal(wxID_OK);
    EXPECT_EQ(dlg->ShowModal(), wxID_OK);
    dlg->Destroy();
    GuiTest::Yield();
}

TEST(EventDetailDlgTest, ParamObjectColumns)
{
    // Compare works per column: column 0 compares names ("Code" < "Flag") and column 1 compares
    // values ("0x01 (1)" > "0x00"). Any other column compares equal, and text or title asked for
    // beyond the columns falls back to the Unknown resource string.
    ParamObject a("Code", "0x01 (1)"), b("Flag", "0x00");
    EXPECT_LT(a.Compare(&b, 0), 0);
    EXPECT_GT(a.Compare(&b, 1), 0);
    EXPECT_EQ(a.Compare(&b, 2), 0);
    EXPECT_EQ(a.GetText(2), FromCp1252(LoadResString(StrId::Unknown)));
    EXPECT_EQ(a.GetColumnTitle(0), "Name");
    EXPECT_EQ(a.GetColumnTitle(5), FromCp1252(LoadResString(StrId::Unknown)));
    EXPECT_EQ(a.GetImageIndex(), -1);
}
