// Cells, comparison and the dump of event rows, with the German texts of the
// language plug-in built with the program.

#include <gtest/gtest.h>

#include <cstring>

#include "editors/EventDisplayDlg.h"
#include "editors/EventWrapper.h"
#include "link/EreignisSpeicher.h"
#include "res/ResString.h"
#include "support/DocTestSupport.h"
#include "ui/WxText.h"

namespace {

// Defaults are code 1, flag 0x80 (coming) and zero or empty for the rest. The designated
// initializers in each case override only the fields they name.
struct Fields {
    uint8_t code = 1;
    uint16_t t = 0;
    uint32_t g = 0;
    uint16_t m = 0;
    uint8_t txt1 = 0;
    const char* text1 = "";
    uint8_t txt2 = 0;
    const char* text2 = "";
    uint8_t flag = 0x80;
    uint32_t time = 0;
    uint8_t z = 0;
};

// Each text is copied up to 20 bytes into a zeroed record, with no terminator added. A
// 20-character text therefore fills its field completely.
EventRecord Make(const Fields& f)
{
    EventRecord r{};
    r.Flag = f.flag;
    r.Code = f.code;
    r.T = f.t;
    r.G = f.g;
    r.M = f.m;
    r.Z = f.z;
    r.Time = f.time;
    r.TxtIndex1 = f.txt1;
    r.TxtIndex2 = f.txt2;
    std::memcpy(r.Text1, f.text1, std::min<size_t>(20, std::strlen(f.text1)));
    std::memcpy(r.Text2, f.text2, std::min<size_t>(20, std::strlen(f.text2)));
    return r;
}

}

class EventWrapperTest : public DocTest::DocFixture {
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        // The German language plug-in is installed before the document is made, so the expected
        // event and object texts are in German.
        InstallPlugin("LexorDE");
        doc = NewDoc();
    }
    std::unique_ptr<EventWrapper> Row(const Fields& f, int number = 0)
    {
        // `number` is the row number. Column 0 shows it plus one.
        return std::make_unique<EventWrapper>(*doc, std::make_unique<EventRecord>(Make(f)), number);
    }
    std::string Unknown(unsigned n)
    {
        // "Unknown (0xNN)" with only the low byte of n. For example, Unknown(151) ends in
        // "(0x97)".
        return FormatNewString("%s (0x%.2X)", LoadResString(StrId::Unknown).c_str(), n & 0xFF);
    }
    std::unique_ptr<CKestrelDoc> doc;
};

TEST_F(EventWrapperTest, CellTextsByCodeAndObjectType)
{
    // The dump text of Event33025 followed by every one of the 62 record bytes as two hex digits
    // and a space. It is what text 2 shows for an object type without a name (t = 300).
    std::string hexDump = LoadResString(StrId::Event33025);
    {
        EventRecord r = Make({.code = 1, .t = 300});
        for (size_t i = 0; i < 62; ++i)
            hexDump += FormatNewString("%.2X ", r.Bytes()[i]);
    }
    // clang-format off
    struct Case {
        // The expected strings are the cells of columns 3 (event), 4 (object), 5 (text 1) and 6
        // (text 2).
        const char* name;
        Fields f;
        std::string event, object, text1, text2;
    } cases[] = {
        {"system error unknown", {.code = 254, .t = 199, .g = 0x1F, .m = 0x0309},
         LoadResString(StrId::SystemError) + LoadResString(StrId::Unknown) + " 9", "0x1F", "", ""},
        {"system error named", {.code = 254, .m = 3}, "System error: ROM-CS", "0x00",
         "Ereignistyp 0", "?"},
        {"restart", {.code = 253, .t = 199, .g = 5}, "Restart", "", "", ""},
        {"unknown type", {.code = 1, .t = 300}, "Feueralarm", "", "Ereignistyp 300", hexDump},
        {"charger", {.code = 1, .t = 248, .g = 4}, "Feueralarm", "", "Batterie:Ladeger\xE4t", Unknown(20)},
        {"battery other code", {.code = 2, .t = 248, .g = 2}, "St\xF6rung", "", "Batterie", Unknown(82)},
        {"detector with M", {.t = 199, .g = 12, .m = 3}, "Feueralarm", "0012/03", "", ""},
        {"detector without M", {.t = 199, .g = 12}, "Feueralarm", "0012", "", ""},
        {"173 without G", {.t = 173}, "Feueralarm", "", "System", Unknown(151)},
        {"173 with G", {.t = 173, .g = 7, .m = 1}, "Feueralarm", "0007/01", "System", Unknown(151)},
        {"FBF", {.t = 265, .g = 64}, "Feueralarm", "FBF", "FBF", Unknown(200)},
        {"FBF other G", {.t = 176, .g = 3}, "Feueralarm", "FBF", "FBF", ""},
        {"number type", {.t = 166, .g = 5}, "Feueralarm", "", " 5", Unknown(82)},
        {"control", {.t = 242, .g = 7}, "Feueralarm", "0007", "Steuerung 7", ""},
        {"output", {.t = 244, .g = 3}, "Feueralarm", "", "Ausgang 3", Unknown(69)},
        {"module", {.t = 243, .g = 4}, "Feueralarm", "0004", "Modul 4", Unknown(77)},
        {"module 0", {.t = 243}, "Feueralarm", "0000", "Modul ", Unknown(77)},
        {"extension", {.t = 226, .g = 0xFFFFFFFF}, "Feueralarm", "", "EX 4294967295", Unknown(82)},
        {"transmission code 19", {.code = 19, .t = 254}, Unknown(19), "", "\xDC" "bertragung", Unknown(84)},
        {"system 247", {.t = 247}, "Feueralarm", "System", "System", ""},
        {"253 code 19", {.code = 19, .t = 253}, Unknown(19), "", "Zentrale", Unknown(58)},
        {"overlay", {.t = 247, .txt1 = 4, .text1 = "AB"}, "Feueralarm", "System", "SysAB", ""},
        {"overlay beyond the base", {.t = 247, .txt1 = 9, .text1 = "AB"}, "Feueralarm", "System", "System", ""},
        {"overlay right after the base", {.t = 247, .txt1 = 7, .text1 = "AB"}, "Feueralarm", "System", "SystemAB", ""},
        {"overlay to 20 characters", {.t = 167, .txt1 = 5, .text1 = "AAAAAAAAAAAAAAAAAAAA"},
         "Feueralarm", "", "\xDC" "ber" + std::string(16, 'A'), Unknown(85)},
        {"overlay display codes", {.t = 247, .txt1 = 1, .text1 = "M\x0A\x7F" "d\xFF" "x"}, "Feueralarm", "System", "M\xF6\x7F" "d", ""},
        {"no overlay on unknown type", {.t = 400, .txt1 = 1, .text1 = "AB", .txt2 = 1, .text2 = "XY"},
         "Feueralarm", "", "Ereignistyp 400", "XY"},
        {"text 2 laid from 2", {.t = 199, .txt2 = 2, .text2 = "XY"}, "Feueralarm", "0000", "", ""},
    };
    // clang-format on
    for (auto& c : cases) {
        // "?" marks a case whose text 2 is the dump of its own record. It is built here from that
        // case's fields, because the bytes differ from case to case.
        if (c.text2 == "?")
            c.text2 = [&] {
                std::string d = LoadResString(StrId::Event33025);
                EventRecord r = Make(c.f);
                for (size_t i = 0; i < 62; ++i)
                    d += FormatNewString("%.2X ", r.Bytes()[i]);
                return d;
            }();
        // Every row gets number 4, so column 0 must show "5" in each case.
        auto row = Row(c.f, 4);
        EXPECT_EQ(row->CellText(0), "5") << c.name;
        EXPECT_EQ(row->CellText(3), c.event) << c.name;
        EXPECT_EQ(row->CellText(4), c.object) << c.name;
        EXPECT_EQ(row->CellText(5), c.text1) << c.name;
        EXPECT_EQ(row->CellText(6), c.text2) << c.name;
    }
}

TEST_F(EventWrapperTest, StatusTimeImageAndTitles)
{
    // Flag 0x80 shows as "coming" with image 0; flag 0x81 shows as "retiring" with image 1.
    auto coming = Row({.flag = 0x80, .time = 0});
    auto going = Row({.flag = 0x81, .time = 3600});
    EXPECT_EQ(coming->CellText(1), "coming");
    EXPECT_EQ(going->CellText(1), "retiring");
    EXPECT_EQ(coming->CellText(2), EreignisSpeicher::EventTimeText(0));
    EXPECT_EQ(coming->GetImageIndex(), 0);
    EXPECT_EQ(going->GetImageIndex(), 1);
    EXPECT_EQ(coming->GetColumnCount(), 7);
    EXPECT_EQ(coming->GetColumnTitle(0), "No.");
    EXPECT_EQ(coming->GetColumnTitle(6), "Text 2");
    // Column 7 lies beyond the seven titles, and column -1 beyond the cells. Both give the Unknown
    // text.
    EXPECT_EQ(coming->GetColumnTitle(7), FromCp1252(LoadResString(StrId::Unknown)));
    EXPECT_EQ(coming->CellText(-1), LoadResString(StrId::Unknown));
    // A row without a record still shows its number (2 + 1 = 3) but an empty event cell and image
    // -1. It compares equal with a row numbered 0, even on the number column.
    EventWrapper empty(*doc, nullptr, 2);
    EXPECT_EQ(empty.GetImageIndex(), -1);
    EXPECT_EQ(empty.CellText(0), "3");
    EXPECT_EQ(empty.CellText(3), "");
    EXPECT_EQ(empty.Compare(coming.get(), 0), 0);
}

TEST_F(EventWrapperTest, ComparisonPerColumn)
{
    struct Case {
        int column;
        Fields a, b;
        int numberA, numberB;
        int sign;
    } cases[] = {
        {0, {}, {}, 1, 2, -1},
        {1, {.flag = 0x81}, {.flag = 0x80}, 0, 0, 1},
        {2, {.time = 10}, {.time = 20}, 0, 0, -1},
        // A signed difference: a stamp far above counts as before.
        {2, {.time = 0xFFFFFFF0u}, {.time = 0x10}, 0, 0, -1},
        {3, {.code = 2}, {.code = 1}, 0, 0, 1},
        {4, {.t = 9, .z = 1}, {.t = 1, .z = 2}, 0, 0, -1},
        {4, {.t = 2, .g = 1, .z = 1}, {.t = 1, .g = 9, .z = 1}, 0, 0, 1},
        {4, {.t = 1, .g = 9, .m = 1}, {.t = 1, .g = 9, .m = 2}, 0, 0, -1},
        {4, {.t = 1, .g = 9, .m = 2}, {.t = 1, .g = 9, .m = 2}, 0, 0, 0},
        {5, {.t = 242, .g = 2}, {.t = 242, .g = 10}, 0, 0, 1},  // text order: "Steuerung 2" > "Steuerung 10"
        {6, {.t = 220}, {.t = 231}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        auto a = Row(c.a, c.numberA);
        auto b = Row(c.b, c.numberB);
        int r = a->Compare(b.get(), c.column);
        // Only the sign of Compare is checked, reduced to -1, 0 or 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << "column " << c.column;
    }
    ParamObject other("x", "y");
    // Comparing with a plain ParamObject, which is not an event row, gives 0.
    EXPECT_EQ(Row({})->Compare(&other, 0), 0);
}

TEST(EventWrapperFormatTest, LanguageFormatsFillOnlyIntegers)
{
    struct {
        const char* format;
        long long value;
        const char* out;
    } cases[] = {
        {"Event type %d", 300, "Event type 300"},
        {"[%5d]", 42, "[   42]"},
        {"%.3d", 7, "007"},
        {"%lu", 5, "5"},
        {"%x/%X", 255, "ff/%X"},
        {"%s %d", 7, "%s 7"},
        {"%%d %d", 7, "%d 7"},
        {"%d %d", 7, "7 %d"},
        {"100%", 1, "100%"},
        {"%n%d", 3, "%n3"},
        {"%*d", 3, "%*d"},
        {"%99999d", 1, "%99999d"},
        {"no number", 1, "no number"},
    };
    // Only the first integer conversion gets the value. Its flags, width, precision and l length
    // are kept, so "%.3d" with 7 gives "007". %% becomes %, and a trailing % stays. Later
    // conversions and %s, %n, %* and the oversized width 99999 are left as written.
    for (const auto& c : cases)
        EXPECT_EQ(EventWrapper::FormatNumber(c.format, c.value), c.out) << c.format;
}
