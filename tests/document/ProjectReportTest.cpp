// The project report: the text file byte for byte, the cells of a row, and
// the pages of a print on a recording canvas.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/ProjectReport.h"
#include "model/Daten.h"
#include "support/TestFiles.h"

namespace {

// Zone: one decimal byte (record byte 1), detector: record byte 2.
DlgInfo MakeInfo(uint8_t zoneRadix = 10, int zoneParams = 1)
{
    DlgInfo info;
    // The record is zeroed first, so every column, parameter and title not set below is 0 or
    // empty.
    std::memset(&info, 0, sizeof info);
    info.ColumnCount = 7;
    info.ZoneFirstColumn = 1;
    // ZoneEndColumn is 1 + zoneParams, the same number that DetectorColumn gets below.
    info.ZoneEndColumn = static_cast<uint8_t>(1 + zoneParams);
    for (int i = 0; i < zoneParams; ++i) {
        // Zone parameter i reads record byte 1 + i, and the last field is 1 only for a hexadecimal
        // zone. With zoneParams 2 the zone uses bytes 1 and 2, and the detector moves to byte 3.
        info.AddressParams[i] = {uint8_t(1 + i),         uint8_t(1 + i), uint8_t(1 + i), 0, 0,
                                 zoneRadix == 16 ? 1 : 0};
        info.SpinRanges[i].Max = 99;
        info.SpinRanges[i].Radix = zoneRadix;
    }
    // The detector parameter follows directly after the zone parameters, at index zoneParams.
    const int det = zoneParams;
    info.AddressParams[det] = {uint8_t(det + 1), uint8_t(det + 1), uint8_t(det + 1), 0, 0, 0};
    info.SpinRanges[det].Max = 255;
    info.SpinRanges[det].Radix = 10;
    info.DetectorColumn = uint8_t(det + 1);
    info.Text1Column = 5;
    info.Text2Column = 6;
    std::strcpy(info.ColumnTitles[4], "Zone/Det");
    std::strcpy(info.ColumnTitles[5], "Line 1");
    std::strcpy(info.ColumnTitles[6], "Line 2");
    return info;
}

TextItem MakeItem(uint8_t kind, uint8_t b1, uint8_t b2, uint8_t b3, const char* line1, const char* line2,
                  uint8_t b5 = 0)
{
    // Value-initialising leaves every byte not set below at zero, AddressBytes[3] included.
    TextItem item{};
    // In the tests below IndexByte decides the note cell: 0x00 gives "Fire", 0x01 "Fault", 0x13
    // "Disabled" and 0xFE no note.
    item.Record.IndexByte = kind;
    item.Record.AddressBytes[0] = b1;
    item.Record.AddressBytes[1] = b2;
    item.Record.AddressBytes[2] = b3;
    // AddressBytes[4] matters only in CellsOfARow. There, with protocol 0, a value of 4 turns
    // detector 0 into "AE" and 3 leaves it "0".
    item.Record.AddressBytes[4] = b5;
    std::strncpy(item.Record.Line1, line1, sizeof item.Record.Line1);
    std::strncpy(item.Record.Line2, line2, sizeof item.Record.Line2);
    return item;
}

ProjectReportData MakeData()
{
    ProjectReportData d;
    d.projectName = "Depot";
    d.projectAddress = "Quay 4";
    d.projectCity = "Harbour";
    d.customerName = "Fire brigade";
    d.customerAddress = "Main street 1";
    d.customerCity = "Town";
    d.panelBrand = "Zettler";
    d.panelType = "Expert";
    d.saveDate = "01.02.2024";
    return d;
}

// A fixed-metric canvas: every character is 20 units wide, lines are 40 high, and a page runs 2000
// by 2900 from the origin. It records each drawn text with its position and counts the lines
// drawn.
class RecordingCanvas : public IReportCanvas {
public:
    bool SelectFont(Font) override { return true; }
    int TextWidth(const std::string& text) override { return 20 * static_cast<int>(text.size()); }
    int TextHeight() override { return 40; }
    void DrawText(int x, int y, const std::string& text) override { texts.push_back({x, y, text}); }
    void DrawLine(int, int, int, int) override { ++lines; }
    int PageLeft() override { return 0; }
    int PageTop() override { return 0; }
    int PageRight() override { return 2000; }
    int PageBottom() override { return 2900; }

    // True if part occurs anywhere inside any recorded text.
    bool Drew(const std::string& part) const
    {
        for (const auto& t : texts)
            if (t.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    struct Text {
        int x, y;
        std::string text;
    };
    std::vector<Text> texts;
    int lines = 0;
};

// The text report's separator: 79 dashes between two CRLF pairs.
std::string Rule()
{
    return "\r\n" + std::string(79, '-') + "\r\n";
}

}  // namespace

TEST(ProjectReport, TextFileHoldsTitlePageHeaderHeadingsRowsAndFooter)
{
    CDaten data;
    DatenInterface& d = data;
    // Zones print padded to two digits ("05", "07"), detectors without padding ("12", "3"). Kind
    // 0x00 puts "Fire" in the note column, and 0xFE leaves it blank.
    d.SetTextItem(0, MakeItem(0x00, 5, 12, 0, "Hall", "North"));
    d.SetTextItem(1, MakeItem(0xFE, 7, 3, 0, "Stairs", ""));
    // Only the base name of the path, demo.fat, reaches the header line.
    ProjectReport report(d, MakeInfo(), "/projects/demo.fat", MakeData());

    // clang-format off
    const std::string expected =
        "FAT text information" + Rule() + "\r\n\r\n\r\n\r\n" +
        "Project:Name:               Depot\r\n" + Rule() +
        "Address:            Quay 4\r\n"
        "City:               Harbour\r\n"
        "\r\n\r\n"
        "Customer:Name:               Fire brigade\r\n" + Rule() +
        "Address:            Main street 1\r\n"
        "City:               Town\r\n"
        "\r\n\r\n"
        "Panel brand:        Zettler\r\n"
        "Panel type:         Expert\r\n"
        "created:            01.02.2024\r\n"
        "\r\n\r\n"
        " FAT text data      demo.fat\r\n" + Rule() +
        "    Zone / Det.    Line 1                Line 2                Note    " + Rule() +
        "      05 / 12      Hall                  North                 Fire    \r\n"
        "      07 / 3       Stairs                                              \r\n" +
        Rule() + "01.02.2024          Page 1\r\n";
    // clang-format on
    EXPECT_EQ(report.TextReport(), expected);
}

TEST(ProjectReport, CellsOfARow)
{
    // Each case gives the expected zone, detector and note cell. In the hex case, bytes 1 and 10
    // print as the hex digits 1 and A after a 0x prefix. The detector reads byte 3, which is 0.
    struct Case {
        const char* name;
        uint8_t protocol;
        DlgInfo info;
        TextItem item;
        std::string zone, detector, note;
    };
    // clang-format off
    const Case cases[] = {
        {"decimal", 37, MakeInfo(), MakeItem(0x13, 5, 12, 0, "", ""), "05 ", "/ 12", "Disabled"},
        {"hex zone of two parameters", 37, MakeInfo(16, 2), MakeItem(0x01, 1, 10, 0, "", ""),
         "0x1A ", "/ 0", "Fault"},
        {"panel alarm device of protocol 0", 0, MakeInfo(), MakeItem(0x00, 1, 0, 0, "", "", 4),
         "01 ", "/ AE", "Fire"},
        {"detector 0 of another type", 0, MakeInfo(), MakeItem(0x00, 1, 0, 0, "", "", 3), "01 ",
         "/ 0", "Fire"},
        {"no message kind", 37, MakeInfo(), MakeItem(0xFE, 1, 2, 0, "", ""), "01 ", "/ 2", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        CDaten data;
        DatenInterface& d = data;
        // The protocol goes into the configuration record. With 0, the detector cell depends on
        // address byte 5, as the two protocol-0 cases show.
        d.GetConfigRecordForUpdate()->Protocol = c.protocol;
        d.SetTextItem(0, c.item);
        ProjectReport report(d, c.info, "x.fat", {});
        EXPECT_EQ(report.ZoneText(0), c.zone) << c.name;
        EXPECT_EQ(report.DetectorText(0), c.detector) << c.name;
        EXPECT_EQ(report.NoteText(0), c.note) << c.name;
    }
}

TEST(ProjectReport, ZoneColumnTakesTheWiderSample)
{
    CDaten data;
    DlgInfo info = MakeInfo(10, 2);
    // With maxima of 12345 and 67890 the zone sample is "1234567890 ": both maxima side by side
    // plus a blank, longer than the default "  Gruppe ".
    info.SpinRanges[0].Max = 12345;
    info.SpinRanges[1].Max = 67890;
    ProjectReport wide(data, info, "x.fat", {});
    EXPECT_EQ(wide.ColumnSamples().front(), "1234567890 ");
    ProjectReport narrow(data, MakeInfo(), "x.fat", {});
    // The samples are zone, detector, display line, an index 3 not checked here, and note.
    const std::vector<std::string> samples = narrow.ColumnSamples();
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_EQ(samples[0], "  Gruppe ");
    EXPECT_EQ(samples[1], "/ Melder  ");
    EXPECT_EQ(samples[2], std::string(22, 'W'));
    EXPECT_EQ(samples[4], "Disabled");
}

TEST(ProjectReport, PrintRunKeepsNoHoldOnItsCanvas)
{
    // Digits print wide on this canvas: while it is in use the zone sample
    // wins; once the page is done the report measures nothing any more.
    class WideDigits : public RecordingCanvas {
    public:
        int TextWidth(const std::string& text) override
        {
            int w = 0;
            for (char c : text)
                w += (c >= '0' && c <= '9') ? 100 : 1;
            return w;
        }
    };
    CDaten data;
    DatenInterface& d = data;
    d.SetTextItem(0, MakeItem(0x00, 1, 1, 0, "Row", ""));
    ProjectReport report(d, MakeInfo(), "x.fat", MakeData());
    WideDigits canvas;
    ASSERT_TRUE(report.PrintPage(canvas, 2));
    bool zoneCellNarrow = false;  // sized by "99 ", not by "  Gruppe "
    for (const auto& t : canvas.texts)
        zoneCellNarrow = zoneCellNarrow || t.text == "01 ";
    EXPECT_TRUE(zoneCellNarrow);
    EXPECT_EQ(report.ColumnSamples().front(), "  Gruppe ");
    // RowsPerPage uses the canvas only during the call, so the default sample is still in place
    // afterwards.
    report.RowsPerPage(canvas);
    EXPECT_EQ(report.ColumnSamples().front(), "  Gruppe ");
}

TEST(ProjectReport, PagesEndWithTheLastRow)
{
    // Rows per page on the canvas: (2900 - 9 x 48) / 48 = 51.
    struct Case {
        uint32_t texts;
        int guessedLast;
        int lastPage;
    };
    // Take {52, 5, 3}: page 1 is the title, page 2 takes 51 rows, and the 52nd row needs page 3.
    // With 0 texts the title page is the last one. GuessedLastPage, made without a canvas, is
    // above the laid-out count in each case.
    const Case cases[] = {{0, 3, 1}, {44, 4, 2}, {51, 5, 2}, {52, 5, 3}};
    for (const Case& c : cases) {
        CDaten data;
        DatenInterface& d = data;
        for (uint32_t i = 0; i < c.texts; ++i)
            d.SetTextItem(i, MakeItem(0x00, uint8_t(i % 100), 1, 0, "Row", ""));
        ProjectReport report(d, MakeInfo(), "x.fat", MakeData());
        EXPECT_EQ(report.GuessedLastPage(), c.guessedLast) << c.texts;
        RecordingCanvas canvas;
        EXPECT_EQ(report.RowsPerPage(canvas), 51);
        int page = 1;
        // Pages print in order until the report says the page just printed was the last. A false
        // return from PrintPage would also stop the loop.
        while (report.PrintPage(canvas, page) && !report.IsLastPage())
            ++page;
        EXPECT_EQ(page, c.lastPage) << c.texts;
        // A page past the last one cannot be printed.
        EXPECT_FALSE(report.PrintPage(canvas, c.lastPage + 1)) << c.texts;
        // The page count told before printing is where printing ends.
        EXPECT_EQ(report.LayOutPages(canvas), c.lastPage) << c.texts;
    }
}

TEST(ProjectReport, PrintedPageCarriesHeaderRowsAndFooter)
{
    CDaten data;
    DatenInterface& d = data;
    for (uint32_t i = 0; i < 52; ++i)
        d.SetTextItem(i, MakeItem(0x00, uint8_t(i % 100), 1, 0, i == 51 ? "Last" : "Row", ""));
    ProjectReport report(d, MakeInfo(), "/p/demo.fat", MakeData());
    RecordingCanvas title;
    ASSERT_TRUE(report.PrintPage(title, 1));
    EXPECT_TRUE(title.Drew("FAT text information"));
    EXPECT_TRUE(title.Drew("Fire brigade"));
    // The title page carries no rows.
    EXPECT_FALSE(title.Drew("Row"));

    RecordingCanvas page3;
    ASSERT_TRUE(report.PrintPage(page3, 3));
    EXPECT_TRUE(page3.Drew("demo.fat"));
    EXPECT_TRUE(page3.Drew("Last"));
    EXPECT_FALSE(page3.Drew("Row"));
    EXPECT_TRUE(page3.Drew("Page 3"));
    // IsLastPage refers to the page printed most recently, here page 3.
    EXPECT_TRUE(report.IsLastPage());
}

TEST(ProjectReport, NarrowOrShortPaperKeepsEveryColumnAndLine)
{
    // A canvas of chosen size; texts 20 units a character.
    class Sheet : public RecordingCanvas {
    public:
        Sheet(int right, int bottom) : m_right(right), m_bottom(bottom) {}
        int PageRight() override { return m_right; }
        int PageBottom() override { return m_bottom; }

    private:
        int m_right, m_bottom;
    };
    CDaten data;
    DatenInterface& d = data;
    d.SetTextItem(0, MakeItem(0x13, 5, 12, 0, "Halle 1 Nord", "Melder 1 Decke"));
    ProjectReport report(d, MakeInfo(), "x.fat", MakeData());
    // Returns the y of the first text on the page printed last that contains the given part, or -1
    // if there is none.
    auto line = [&](const std::string& text) {
        for (const auto& t : report.LastPageTexts())
            if (t.text.find(text) != std::string::npos)
                return t.y;
        return -1;
    };
    // The largest right edge among the texts of the page printed last.
    auto rightmost = [&] {
        int right = 0;
        for (const auto& t : report.LastPageTexts())
            right = std::max(right, t.right);
        return right;
    };

    // Wide enough: the five columns side by side, one line an entry.
    Sheet wide(2000, 2900);
    ASSERT_TRUE(report.PrintPage(wide, 2));
    EXPECT_FALSE(report.IsWrapped());
    EXPECT_EQ(line("Melder 1 Decke"), line("Halle 1 Nord"));

    // Too narrow for them: display line 2 goes under line 1, nothing is
    // left out and nothing crosses the right edge; rows per page halve.
    Sheet narrow(1200, 2900);
    ASSERT_TRUE(report.PrintPage(narrow, 2));
    EXPECT_TRUE(report.IsWrapped());
    EXPECT_GT(line("Melder 1 Decke"), line("Halle 1 Nord"));
    EXPECT_NE(line("Disabled"), -1);
    EXPECT_LE(rightmost(), 1200);
    EXPECT_EQ(report.RowsPerPage(narrow), report.RowsPerPage(wide) / 2);

    // Narrower still: the display-line column's texts go on in further
    // lines of the row, none of their characters left out.
    Sheet tiny(760, 2900);
    ASSERT_TRUE(report.PrintPage(tiny, 2));
    EXPECT_LE(rightmost(), 760);
    std::string column;  // both display lines, as they stand under "Hall"
    int x = -1;
    for (const auto& t : report.LastPageTexts()) {
        // Once the first display-line text is met, its x marks the column. That text and every
        // later one at the same x are collected.
        if (t.text.starts_with("Hall"))
            x = t.x;
        if (t.x == x)
            column += t.text;
        // None of the page's texts may carry the 0x85 byte that ends a cut text (see
        // HeaderNamesTheFileAsTheUserNamedIt).
        EXPECT_EQ(t.text.find('\x85'), std::string::npos) << t.text;
    }
    // On 760 units each display line is split at a blank: "Halle 1 Nord" into "Halle 1" and
    // "Nord", and "Melder 1 Decke" into "Melder 1" and "Decke". The blanks at the breaks are not
    // printed.
    EXPECT_EQ(column, "Halle 1NordMelder 1Decke");
    // Only the start of "Disabled" is sought, since the note may also be broken at this width.
    EXPECT_NE(line("Disab"), -1);

    // A short page: the title page's blank lines shrink, its last line
    // stays on the page.
    Sheet shortPage(2000, 1300);
    ASSERT_TRUE(report.PrintPage(shortPage, 1));
    ASSERT_NE(line("01.02.2024"), -1);
    int bottom = 0;
    for (const auto& t : report.LastPageTexts())
        bottom = std::max(bottom, t.bottom);
    // Every text, not only the date, must end above the bottom at 1300.
    EXPECT_LE(bottom, 1300);
}

TEST(ProjectReport, TitleFieldsStayInsideThePageWhateverTheTitleFont)
{
    // The title's font and the fields' font each of their own width:
    // Courier 4.5 mm 24 a character (character unit 26, margin 78), the
    // title's 20 characters as wide as the case says. Values start after
    // the widest label and a blank ("Panel brand: ", 13 characters).
    class Fonts : public RecordingCanvas {
    public:
        Fonts(int right, int titleChar) : m_right(right), m_titleChar(titleChar) {}
        bool SelectFont(Font font) override
        {
            m_font = font;
            return true;
        }
        int TextWidth(const std::string& text) override
        {
            // The width per character follows the selected font: the case's value for Arial60, 24
            // for Courier45 and 20 for any other font.
            const int w = m_font == Font::Arial60 ? m_titleChar : m_font == Font::Courier45 ? 24 : 20;
            return w * static_cast<int>(text.size());
        }
        int PageRight() override { return m_right; }

    private:
        int m_right, m_titleChar;
        Font m_font = Font::Courier40;
    };
    const std::string longName =
        "Freiwillige Feuerwehr der Stadt Musterstadt, Loeschzug Nord, Geraetehaus am Markt";
    struct Case {
        const char* what;
        int pageRight, titleChar;
        std::string customerName;
        int fieldX;
    };
    // Case 1: the 20-character title at 30 a character is 600 wide and starts at (2000 - 600) / 2
    // = 700, where the fields start. Case 2: the title starts at (1700 - 300) / 2 = 700. But
    // "Panel brand: " plus the 31-character name is 44 x 24 = 1056 wide and would end at 1756,
    // past 1700 - 78. So the fields move left to 566. Case 3: the fields start 10 characters of 24
    // after the margin, the width of "Customer: ".
    const Case cases[] = {
        {"the fields fit where the title starts", 2000, 30, "Fire brigade", (2000 - 20 * 30) / 2},
        {"a narrow title font: the longest field ends at the margin", 1700, 15,
         "Feuerwehr der Stadt Musterstadt", 1700 - 78 - (13 + 31) * 24},
        {"longer than the page: clear of \"Customer:\", the name wrapped", 1700, 15, longName, 78 + 10 * 24},
    };
    CDaten data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectReportData pd = MakeData();
        pd.customerName = c.customerName;
        ProjectReport report(data, MakeInfo(), "x.fat", pd);
        Fonts canvas(c.pageRight, c.titleChar);
        ASSERT_TRUE(report.PrintPage(canvas, 1));
        const std::vector<ProjectReport::DrawnText>& texts = report.LastPageTexts();
        std::vector<std::string> customer;  // the customer's name, line by line
        int names = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string& t = texts[i].text;
            // No text may pass the right margin of 78.
            EXPECT_LE(texts[i].right, c.pageRight - 78) << t;
            if (t.starts_with("Name:") || t.starts_with("Address:") || t.starts_with("City:")) {
                EXPECT_EQ(texts[i].x, c.fieldX) << t;
            }
            // The second "Name:" is the customer's, since the project's comes first.
            if (t == "Name:" && ++names == 2) {
                // Every line of the value starts where its first one does.
                for (size_t k = i + 1; k < texts.size() && texts[k].text != "Address:"; ++k) {
                    // Value lines start 13 characters of 24 units after the label, the width of
                    // "Panel brand: ".
                    EXPECT_EQ(texts[k].x, c.fieldX + 13 * 24) << texts[k].text;
                    if (k == i + 1)
                        EXPECT_EQ(texts[k].y, texts[i].y) << texts[k].text;
                    else
                        EXPECT_GT(texts[k].y, texts[k - 1].y) << texts[k].text;
                    customer.push_back(texts[k].text);
                }
            }
        }
        std::string whole;
        for (const std::string& part : customer)
            whole += (whole.empty() ? "" : " ") + part;
        EXPECT_EQ(whole, c.customerName);
        // Only the long name needs more than one line.
        EXPECT_EQ(customer.size() > 1, c.customerName == longName);
    }
}

TEST(ProjectReport, HeaderNamesTheFileAsTheUserNamedIt)
{
    // File names are UTF-8 as the file system holds them; the report's
    // texts are Windows-1252.
    const std::string longName = std::string(114, 'L') + ".fat";
    struct Case {
        std::string path, shown;
    };
    // In the first path, UTF-8 sequences of two and three bytes each become one Windows-1252 byte.
    // The second uses backslashes, which also count as separators. The third name is 118
    // characters long.
    const Case cases[] = {
        {"/p/M\xC3\xBC"
         "ller Feuerwache \xE2\x82\xAC.fat",
         "M\xFCller Feuerwache \x80.fat"},
        {"C:\\p\\demo.fat", "demo.fat"},
        {"/p/" + longName, longName},
    };
    CDaten data;
    DatenInterface& d = data;
    d.SetTextItem(0, MakeItem(0x00, 1, 1, 0, "Row", ""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ProjectReport report(d, MakeInfo(), c.path, MakeData());
        // The text file carries the whole name, however long.
        EXPECT_NE(report.TextReport().find("\r\n FAT text data      " + c.shown + "\r\n"), std::string::npos);

        // On paper the name ends at the margin; a longer one is cut there.
        RecordingCanvas canvas;
        ASSERT_TRUE(report.PrintPage(canvas, 2));
        const ProjectReport::DrawnText& header = report.LastPageTexts().front();
        // On this canvas the header must end at or before 2000 - 66 = 1934.
        EXPECT_LE(header.right, canvas.PageRight() - 3 * 22);
        // The header text opens with the 20 characters " FAT text data      " before the name.
        const std::string printed = header.text.substr(20);
        // With the prefix, the long name makes 138 characters, 2760 units wide. So it is cut: the
        // name's first characters are kept and 0x85 closes them.
        if (c.shown == longName)
            EXPECT_EQ(printed, longName.substr(0, printed.size() - 1) + "\x85");
        else
            EXPECT_EQ(printed, c.shown);
    }
}

TEST(ProjectReport, TitleOfLongValuesGoesOnOverPagesWithEveryCharacterInside)
{
    // Fonts of random widths, values of random length, on the printable
    // areas of A4, Letter, B5 and A5 landscape.
    class Random : public RecordingCanvas {
    public:
        // Each of the three fonts gets its own random base width of 18 to 40 per character, drawn
        // from the shared generator.
        Random(std::mt19937& rng, int right, int bottom) : m_right(right), m_bottom(bottom)
        {
            for (int f = 0; f < 3; ++f)
                m_char[f] = std::uniform_int_distribution<int>(18, 40)(rng);
        }
        bool SelectFont(Font font) override
        {
            m_font = static_cast<int>(font);
            return true;
        }
        int TextWidth(const std::string& text) override
        {
            int w = 0;
            for (char c : text)  // the title's font proportional
                w += m_char[m_font] + (m_font == 1 ? static_cast<unsigned char>(c) % 9 : 0);
            return w;
        }
        int TextHeight() override { return m_font == 1 ? 69 : m_font == 2 ? 52 : 46; }
        // The margins are 100 on the left and the top; right and bottom come from the sheet.
        int PageLeft() override { return 100; }
        int PageTop() override { return 100; }
        int PageRight() override { return m_right; }
        int PageBottom() override { return m_bottom; }

    private:
        int m_right, m_bottom;
        int m_char[3] = {};
        int m_font = 0;
    };
    const std::pair<int, int> sheets[] = {{2000, 2870}, {2060, 2690}, {1720, 2470}, {2000, 1380}};
    const std::string labels[] = {"Name:", "Address:", "City:", "Panel brand:", "Panel type:", "created:"};
    // With a fixed seed the 200 runs draw the same numbers on every execution with a given
    // standard library.
    std::mt19937 rng(4711);
    CDaten data;  // no text entries: the title is the whole report
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(run);
        const auto [right, bottom] = sheets[run % 4];
        Random canvas(rng, right, bottom);
        ProjectReportData pd;
        std::string* values[] = {&pd.projectName,  &pd.projectAddress,  &pd.projectCity,
                                 &pd.customerName, &pd.customerAddress, &pd.customerCity,
                                 &pd.panelBrand,   &pd.panelType,       &pd.saveDate};
        // Two runs in three put blanks into the values. Every third run has none, so long values
        // must then be broken inside words.
        const bool blanks = run % 3 != 0;
        for (std::string* v : values) {
            const int n = std::uniform_int_distribution<int>(0, 240)(rng);
            for (int i = 0; i < n; ++i) {
                // Of 41 draws, 0..5 give a blank (or 'a'..'f' in runs without blanks), up to 19 a
                // letter, 20..29 a digit and the rest '_'.
                const int c = std::uniform_int_distribution<int>(0, 40)(rng);
                v->push_back(blanks && c < 6 ? ' '
                             : c < 20        ? char('a' + c)
                             : c < 30        ? char('0' + c - 20)
                                             : '_');
            }
        }
        ProjectReport report(data, MakeInfo(), "x.fat", pd);
        // The page count is laid out first, then every page up to it is printed.
        const int pages = report.LayOutPages(canvas);
        std::string all;  // every text of every page, in order
        int valueX = -1;  // where the value of the last label starts
        bool afterLabel = false;
        for (int page = 1; page <= pages; ++page) {
            ASSERT_TRUE(report.PrintPage(canvas, page));
            for (const ProjectReport::DrawnText& t : report.LastPageTexts()) {
                // Each text must lie inside the printable area: x and y at least 100, right and
                // bottom within the sheet.
                EXPECT_TRUE(t.x >= 100 && t.right <= right && t.y >= 100 && t.bottom <= bottom)
                    << page << " of " << pages << ": " << t.x << ".." << t.right << " x " << t.y << ".."
                    << t.bottom << " \"" << t.text << "\"";
                all += t.text;
                const bool label = std::find(std::begin(labels), std::end(labels), t.text) !=
                                   std::end(labels);
                // "Project:" and "Customer:" are headings, not labels: they end the previous value
                // but start none.
                if (label || t.text == "Project:" || t.text == "Customer:") {
                    afterLabel = label;
                    valueX = -1;
                } else if (afterLabel) {
                    // A value's lines start where its first line starts.
                    if (valueX == -1)
                        valueX = t.x;
                    EXPECT_EQ(t.x, valueX) << t.text;
                }
            }
        }
        EXPECT_TRUE(report.IsLastPage());
        // Blanks are removed before comparing, since wrapping may drop them at the breaks.
        auto solid = [](std::string s) {
            std::erase(s, ' ');
            return s;
        };
        for (const std::string* v : values)
            EXPECT_NE(solid(all).find(solid(*v)), std::string::npos) << *v;
        for (const std::string& label : labels)
            EXPECT_NE(all.find(label), std::string::npos) << label;
    }
}

TEST(ProjectReport, FileDateText)
{
    // An empty path and a missing file both give an empty text.
    EXPECT_EQ(GetFileDateText(""), "");
    EXPECT_EQ(GetFileDateText("/no/such/file.fat"), "");
    const std::string date = GetFileDateText(KESTREL_SOURCE_DIR "/examples/Demo37.fat");
    // An existing file gives a date like "31.01.2024": ten characters with dots at 2 and 5.
    ASSERT_EQ(date.size(), 10u) << date;
    EXPECT_EQ(date[2], '.');
    EXPECT_EQ(date[5], '.');

    // The local date of the file's modification time; noon UTC keeps the
    // date the same in every time zone.
    TempDir dir;
    const std::string dated = dir / "dated.fat";
    ASSERT_TRUE(WriteAll(dated, "[KOMMENTAR]\r\n"));
    const std::chrono::sys_seconds jan31{std::chrono::seconds{1706702400}};  // 2024-01-31 12:00 UTC
    std::filesystem::last_write_time(dated, std::chrono::file_clock::from_sys(jan31));
    EXPECT_EQ(GetFileDateText(dated), "31.01.2024");
}
