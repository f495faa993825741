// Text import: the reader modules, choosing a reader, and files read into
// the editor's rows through the CSV reader built with the program.

#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "editors/model/TextCsvExport.h"
#include "editors/model/TextImport.h"
#include "editors/model/TextRowTable.h"
#include "model/Code.h"
#include "model/DatenIo.h"
#include "platform/DynamicLibrary.h"
#include "support/TestFiles.h"

using namespace TextTest;

namespace {

constexpr int ZoneDet = 3, Text1 = 4, Text2 = 5;

class FakeReader : public TextReader {
public:
    explicit FakeReader(const char* extensions) : m_extensions(extensions) {}
    virtual ~FakeReader() = default;
    bool ReadRecord(CFile*, TextImportRecord*, const DlgInfo*) override { return false; }
    const char* GetExtensions() override { return m_extensions; }
    void SetOption(int option, int value) override { lastOption = option, lastValue = value; }
    int lastOption = 0, lastValue = 0;

private:
    const char* m_extensions;
};

// A reader that never moves in the file.
class StuckReader : public FakeReader {
public:
    StuckReader() : FakeReader("csv") {}
    bool ReadRecord(CFile*, TextImportRecord* record, const DlgInfo*) override
    {
        std::strcpy(record->Fields[0], "Fire");
        return true;
    }
};

class TextImportTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.Path().empty());
        ASSERT_TRUE(readers.LoadTextReaders(std::string(KESTREL_BIN_DIR) + "/", 37));
    }

    std::string Write(const std::string& name, const std::string& content)
    {
        std::string path = m_dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string Path(const std::string& name) const { return m_dir / name; }

    TextReaderSet readers;

private:
    TempDir m_dir{"kestrel-textimport"};
};

TEST(TextReaderChoice, ExtensionIsAnUpperCasedSubstringOfTheList)
{
    FakeReader none("");
    FakeReader sheet("xls;csv");
    std::vector<TextReader*> list{nullptr, &none, &sheet};
    // clang-format off
    struct Case {
        const char* path;
        bool found;
    } cases[] = {
        {"/data/texts.xls", true}, {"/data/TEXTS.XLS", true}, {"/data/a.csv", true},
        {"/data/a.cs", true}, {"/data/a.txt", false}, {"/data/noextension", false},
        {"/data.csv/plain", false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(FindReader(list, c.path) == &sheet, c.found) << c.path;
    EXPECT_EQ(TextReaderFilter(list), "xls file (.xls)|*.xls|csv file (.csv)|*.csv|All files (*.*)|*.*||");
    EXPECT_EQ(TextReaderFilter({}), "All files (*.*)|*.*||");
}

TEST(TextReaderChoice, PositionOptionValues)
{
    const int normal[4] = {1, 2, 3, 4};
    const int threeLine[4] = {1, 5, 5, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TextPositionValue(i, false), normal[i]);
        EXPECT_EQ(TextPositionValue(i, true), threeLine[i]);
    }
}

TEST_F(TextImportTest, LoadsOnlyModulesWithTheReaderExport)
{
    EXPECT_EQ(readers.ModuleCount(), 1u);  // GleanCsv; no Glean37, no GleanXls
    ASSERT_EQ(readers.Readers().size(), 1u);
    EXPECT_STREQ(readers.Readers()[0]->GetExtensions(), "csv;txt");
    const int before = DynamicLibrary::LoadedCount();
    // A module without the export is not kept.
    EXPECT_EQ(readers.LoadTextReaderDll(std::string(KESTREL_BIN_DIR) + "/Kanta37" + DynamicLibrary::Suffix()),
              nullptr);
    EXPECT_EQ(DynamicLibrary::LoadedCount(), before);
    readers.Release();
    EXPECT_EQ(DynamicLibrary::LoadedCount(), before - 1);
    EXPECT_FALSE(readers.LoadTextReaders("/nonexistent/", 37));
}

TEST_F(TextImportTest, ReaderModulesAreLookedUpByProtocolThenXlsThenCsv)
{
    // Copies of the CSV reader under the other two names.
    const std::string bin = std::string(KESTREL_BIN_DIR) + "/GleanCsv" + DynamicLibrary::Suffix();
    const std::string dir = Path("");
    for (const char* name : {"Glean05", "GleanXls"})
        std::filesystem::copy_file(bin, dir + name + DynamicLibrary::Suffix());
    TextReaderSet set;
    EXPECT_TRUE(set.LoadTextReaders(dir, 5));
    EXPECT_EQ(set.ModuleCount(), 2u);  // no GleanCsv in this folder
    EXPECT_EQ(set.Readers().size(), 2u);
    // Loading again forgets the old modules first.
    EXPECT_TRUE(set.LoadTextReaders(dir, 37));
    EXPECT_EQ(set.ModuleCount(), 1u);
    EXPECT_EQ(set.Readers().size(), 1u);
}

TEST_F(TextImportTest, FilesBecomeAppendedRows)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    table.NewRow(-1, false);
    const std::string a = Write("a.csv", "Sys.Adr.;Zone;Detector;Text;Type\r\n"
                                         "3;12;4;Boiler room north;Output\r\n"
                                         "0;13;1;;\r\n"
                                         ";;;;\r\n");
    const std::string b = Write("b.CSV", "Code;Zone;Detector;Text line 2\r\nFire;1;2;Hall\r\n");
    const std::string ignored = Write("c.xyz", "Code;Zone\r\nFire;1\r\n");

    TextImportOptions options;
    options.positionIndex = 1;
    int count = ImportTextFiles({a, Path("missing.csv"), ignored, b}, options, readers.Readers(), p.info,
                                table, &p.data);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.Text(1, 0), "general");
    EXPECT_EQ(table.Text(1, ZoneDet), "   12/4  ");
    EXPECT_EQ(table.Text(1, Text1), "Boiler room");
    EXPECT_EQ(table.Text(1, Text2), "north");
    EXPECT_EQ(table.Text(1, TextRowTable::TypeKey), "Output");
    EXPECT_EQ(table.Text(1, TextRowTable::SystemAddressKey), "3");
    EXPECT_EQ(table.Text(2, Text1), "");
    EXPECT_EQ(table.Text(3, 0), "Fire");
    EXPECT_EQ(table.Text(3, Text2), "Hall");
    EXPECT_EQ(ImportCountMessage(count), "3 text entries load.");

    // Without "import objects which don't contain any text" the entry of
    // zone 13 is left out; the old rows can be removed first.
    options.importEmpty = false;
    options.removeExisting = true;
    count = ImportTextFiles({a}, options, readers.Readers(), p.info, table, &p.data);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(table.RowCount(), 1);
}

TEST_F(TextImportTest, OptionsFollowTheDisplayAndKeepTheZoneDetectorText)
{
    Project p;
    p.SetThreeLineDisplay();
    TextRowTable table(p.info, p.data, nullptr);
    FakeReader fake("csv");
    const std::string a = Write("a.csv", "Zone;Detector;Text\r\n1;2;Boiler room north wing east\r\n");
    TextImportOptions options;
    options.positionIndex = 2;
    std::vector<TextReader*> list{&fake, readers.Readers()[0]};
    ImportTextFiles({a}, options, list, p.info, table, &p.data);
    EXPECT_EQ(fake.lastValue, 5);  // both readers told, the first takes the file
    EXPECT_EQ(table.RowCount(), 0);

    // Normal display, "Text in line 1 and line 2": the reader places all of
    // line 1 and the rows keep that zone/detector text.
    Project normal;
    TextRowTable rows(normal.info, normal.data, nullptr);
    ImportTextFiles({a}, options, readers.Readers(), normal.info, rows, &normal.data);
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Text(0, ZoneDet), "Boiler ro");
    EXPECT_EQ(rows.Text(0, Text1), "om north");
    EXPECT_EQ(rows.BuildLine1Text(0), "Boiler room north");
    EXPECT_EQ(rows.Text(0, Text2), "wing east");
}

TEST_F(TextImportTest, ReaderThatDoesNotMoveEndsItsFile)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    StuckReader stuck;
    const std::string a = Write("a.csv", "anything\r\n");
    EXPECT_EQ(ImportTextFiles({a}, {}, {&stuck}, p.info, table, &p.data), 1);
}

// A reader that fills the 420-byte record by its byte offsets, one record
// per byte of the file.
class RawRecordReader : public FakeReader {
public:
    RawRecordReader() : FakeReader("raw") {}
    bool ReadRecord(CFile* file, TextImportRecord* record, const DlgInfo*) override
    {
        char c = 0;
        if (file->Read(&c, 1) != 1)
            return false;
        auto* bytes = reinterpret_cast<unsigned char*>(record);
        if (c == '0')
            return true;  // empty field 0: no entry
        std::memcpy(bytes + 0, "Fire", 4);
        std::memset(bytes + 21, '1', 21);  // zone: 21 characters, no NUL
        std::memcpy(bytes + 42, "4", 1);
        std::memcpy(bytes + 105, "Line two", 8);
        std::memcpy(bytes + 126, "unread", 6);  // fields 6..17 are not columns
        std::memcpy(bytes + 378, "17", 2);
        bytes[399] = 0x02;  // type 0x0102, little-endian
        bytes[400] = 0x01;
        bytes[401] = 0xF3;  // the rest of field 19 is not read
        return true;
    }
};

TEST_F(TextImportTest, RecordFieldsAreReadAtTheirOffsets)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    RawRecordReader raw;
    const std::string a = Write("a.raw", "101");
    ASSERT_EQ(ImportTextFiles({a}, {}, {&raw}, p.info, table, &p.data), 2);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Text(0, 0), "Fire");
    EXPECT_EQ(table.Text(0, 1), std::string(20, '1'));
    EXPECT_EQ(table.Text(0, 2), "4");
    EXPECT_EQ(table.Text(0, Text2), "Line two");
    EXPECT_EQ(table.Text(0, TextRowTable::SystemAddressKey), "17");
    EXPECT_EQ(table.Item(0)->SystemAddress, 17);
    EXPECT_EQ(table.Item(0)->EntryType, 0x0102);
}

TEST_F(TextImportTest, ExportedTableReadsBackAsTheSameRows)
{
    Project p({{0x00, 7, 3, 10, "Hall", "Basement", TextEntryOutput, 12},
               {0x13, 9, 9, 0, "", "Only two", TextEntryInput, 4}});
    TextRowTable table(p.info, p.data, nullptr);
    LoadAll(table);
    PromptMessage failure;
    ASSERT_TRUE(ExportTextCsv(table, Path("export.csv"), failure)) << failure.Text;

    TextRowTable again(p.info, p.data, nullptr);
    EXPECT_EQ(ImportTextFiles({Path("export.csv")}, {}, readers.Readers(), p.info, again, &p.data), 2);
    ASSERT_EQ(again.RowCount(), 2);
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < again.ListColumnCount(); ++c)
            EXPECT_EQ(again.Cell(row, c), table.Cell(row, c)) << row << "/" << c;
}

TEST_F(TextImportTest, CharactersATextCannotHoldAreReplacedAndCounted)
{
    // UTF-8 as a spreadsheet saves it: a character without a Windows-1252
    // form, and characters a project file cannot carry in their line ("@"
    // in line 1, "#" in line 2, "$" in either).
    const std::string a = Write("a.csv", "\xEF\xBB\xBFZone;Detector;Zone/Det;Text line 1;Text line 2\r\n"
                                         "1;2;Ab@c;x$y;Raum #3 \xC5\x81\r\n"
                                         "1;3;;Hall @2;Mail @ Tor\r\n");
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    int replaced = -1;
    ASSERT_EQ(ImportTextFiles({a}, {}, readers.Readers(), p.info, table, &p.data, &replaced), 2);
    EXPECT_EQ(replaced, 5);
    EXPECT_EQ(ImportCountMessage(2, replaced),
              "2 text entries load.\nCharacters a text cannot hold, replaced by \"?\": 5");
    EXPECT_EQ(ImportCountMessage(2, 0), "2 text entries load.");
    EXPECT_EQ(table.Text(0, ZoneDet), "Ab?c");
    EXPECT_EQ(table.Text(0, Text1), "x?y");
    EXPECT_EQ(table.Text(0, Text2), "Raum ?3 ?");
    EXPECT_EQ(table.Text(1, Text1), "Hall ?2");
    EXPECT_EQ(table.Text(1, Text2), "Mail @ Tor");  // "@" is fine in line 2

    // Saved and read again, every entry holds what the table shows.
    SaveAll(table);
    ASSERT_TRUE(p.data.SaveProject(Path("imported.fat")));
    CDaten back;
    ASSERT_TRUE(LoadProjectFile(back, Path("imported.fat"), p.info));
    ASSERT_EQ(back.GetTextCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const DeviceTextRecord saved = p.data.GetTextItem(i).Record;
        const DeviceTextRecord read = back.GetTextItem(i).Record;
        EXPECT_EQ(std::string(read.Line1, strnlen(read.Line1, 20)),
                  std::string(saved.Line1, strnlen(saved.Line1, 20)));
        EXPECT_EQ(std::string(read.Line2, 20).substr(0, strnlen(saved.Line2, 20)),
                  std::string(saved.Line2, strnlen(saved.Line2, 20)));
    }
}

// The bytes of a Windows-1252 text (here ASCII and "\xFC") as a spreadsheet
// saves it in each character set.
std::string SavedAs(const std::string& cp1252, const char* set)
{
    const std::string name = set;
    std::string bytes;
    if (name == "UTF-8" || name == "UTF-8 with mark") {
        bytes = name == "UTF-8" ? "" : "\xEF\xBB\xBF";
        for (char c : cp1252) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u < 0x80) {
                bytes += c;
            } else {
                bytes += static_cast<char>(0xC0 | (u >> 6));
                bytes += static_cast<char>(0x80 | (u & 0x3F));
            }
        }
    } else if (name == "UTF-16LE" || name == "UTF-16BE") {
        const bool little = name == "UTF-16LE";
        bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char c : cp1252) {
            const char units[2] = {c, '\0'};
            bytes += units[little ? 0 : 1];
            bytes += units[little ? 1 : 0];
        }
    } else {
        bytes = cp1252;
    }
    return bytes;
}

TEST_F(TextImportTest, ANulInATextCellIsReplacedAndCountedAndOneInTheCodeCellLeavesTheLineOut)
{
    // A NUL inside a text cell, and one first in the Code cell.
    using namespace std::string_literals;
    const std::string table = "Code;Zone;Detector;Text line 2\r\n"
                              "Fire;1;1;Halle\0S\xFC"
                              "d\r\n"
                              "\0Fire;1;2;Lager Nord\r\n"s;
    for (const char* set : {"Windows-1252", "UTF-8", "UTF-8 with mark", "UTF-16LE", "UTF-16BE"}) {
        SCOPED_TRACE(set);
        const std::string file = Write("sheet.csv", SavedAs(table, set));
        Project p;
        TextRowTable rows(p.info, p.data, nullptr);
        int replaced = -1;
        int leftOut = -1;
        ASSERT_EQ(ImportTextFiles({file}, {}, readers.Readers(), p.info, rows, &p.data, &replaced, nullptr,
                                  &leftOut),
                  1);
        EXPECT_EQ(rows.Text(0, Text2), "Halle?S\xFC"
                                       "d");
        EXPECT_EQ(replaced, 1);
        EXPECT_EQ(leftOut, 1);  // "?Fire" is no message kind
    }
}

TEST_F(TextImportTest, OnlyLinesWithAnEntryAndAKnownCodeBecomeEntries)
{
    // As a spreadsheet saves a sheet with a line that holds only a NUL,
    // lines of other control bytes, and codes that no message kind has
    // ("xyz", a NUL).
    using namespace std::string_literals;
    const std::string sheet = "Code;Zone;Detector;Text line 2\r\n"
                              "Fire;1;1;Halle\r\n"
                              "\0\r\n"
                              "xyz;1;2;Lager\r\n"
                              "\x01;\x1F \x7F;\t\r\n"
                              "\0;1;3;Keller\r\n"
                              "Fault;1;4;Dach\r\n"
                              "\0"s;
    for (const char* set : {"Windows-1252", "UTF-8 with mark", "UTF-16LE"}) {
        SCOPED_TRACE(set);
        const std::string file = Write("sheet.csv", SavedAs(sheet, set));
        Project p;
        TextRowTable rows(p.info, p.data, nullptr);
        int leftOut = -1;
        const int count = ImportTextFiles({file}, {}, readers.Readers(), p.info, rows, &p.data, nullptr,
                                          nullptr, &leftOut);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(leftOut, 2);
        EXPECT_EQ(ImportCountMessage(count, 0, {}, leftOut),
                  "2 text entries load.\nLines whose code names no message kind, left out: 2");
        ASSERT_EQ(rows.RowCount(), 2);
        EXPECT_EQ(rows.Text(0, Text2), "Halle");
        EXPECT_EQ(rows.Text(1, Text2), "Dach");

        // Saved and read again: the two entries, neither with the idle
        // display's index.
        SaveAll(rows);
        ASSERT_TRUE(p.data.SaveProject(Path("imported.fat")));
        CDaten back;
        ASSERT_TRUE(LoadProjectFile(back, Path("imported.fat"), p.info));
        ASSERT_EQ(back.GetTextCount(), 2u);
        EXPECT_EQ(back.GetTextItem(0).Record.IndexByte, 0x00);  // Fire
        EXPECT_EQ(back.GetTextItem(1).Record.IndexByte, 0x01);  // Fault
    }
}

TEST_F(TextImportTest, ExportedTextsReadBackUnchangedAndTheReportNamesTheCharacterSet)
{
    // "\xC3\xA4" is a text of its own in Windows-1252 and valid UTF-8 as well
    // (for one umlaut); "S\xFC" "d" is no UTF-8.
    // clang-format off
    const struct {
        const char* text;
        bool markWritten;
        const char* report;
    } cases[] = {
        {"Lager \xC3\xA4" "lter", true, "texts.csv read as UTF-8."},
        {"Lager S\xFC" "d", false, "texts.csv read as Windows-1252."},
        // The five codes Windows-1252 leaves unused, after a letter that
        // makes each a UTF-8 sequence.
        {"Tor \xC3\x81\xC3\x8D\xC3\x8F\xC3\x90\xC3\x9D", true, "texts.csv read as UTF-8."},
        // An overlong "/" in UTF-8's pattern is no UTF-8.
        {"Halle \xE0\x80\xAF 3", false, "texts.csv read as Windows-1252."},
        {"Lager Nord", false, "texts.csv read as Windows-1252."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Project p({{0x00, 1, 1, 0, "", c.text}});
        TextRowTable table(p.info, p.data, nullptr);
        LoadAll(table);
        PromptMessage failure;
        ASSERT_TRUE(ExportTextCsv(table, Path("texts.csv"), failure)) << failure.Text;
        EXPECT_EQ(ReadAll(Path("texts.csv")).rfind("\xEF\xBB\xBF", 0) == 0, c.markWritten);

        TextRowTable again(p.info, p.data, nullptr);
        int replaced = -1;
        std::vector<ImportedFile> read;
        ASSERT_EQ(ImportTextFiles({Path("texts.csv")}, {}, readers.Readers(), p.info, again, &p.data,
                                  &replaced, &read),
                  1);
        EXPECT_EQ(again.Text(0, Text2), c.text);
        EXPECT_EQ(ImportCountMessage(1, replaced, read), std::string("1 text entries load.\n") + c.report);
    }

    // A spreadsheet's UTF-8 without a mark is still taken as UTF-8, and the
    // report says so, file by file.
    const std::string sheet = Write("sheet.csv", "Zone;Detector;Text line 2\r\n1;1;Lager S\xC3\xBC"
                                                 "d\r\n");
    Project p;
    TextRowTable rows(p.info, p.data, nullptr);
    std::vector<ImportedFile> read;
    ASSERT_EQ(ImportTextFiles({sheet, Path("texts.csv")}, {}, readers.Readers(), p.info, rows, &p.data,
                              nullptr, &read),
              2);
    EXPECT_EQ(rows.Text(0, Text2), "Lager S\xFC"
                                   "d");
    EXPECT_EQ(ImportCountMessage(2, 0, read),
              "2 text entries load.\nsheet.csv read as UTF-8.\ntexts.csv read as Windows-1252.");
}

TEST_F(TextImportTest, AZoneDetectorPartTypedByHandComesBackAsTyped)
{
    // The demo project read from its file; the first row's zone/detector
    // part typed by hand, empty or short, with or without text after it.
    // clang-format off
    const struct {
        const char* hand;
        const char* text1;
        const char* line1;  // display line 1 before and after
    } cases[] = {
        {"", "", "         "},
        {"", "Nord", "         Nord"},
        {"Z1", "", "Z1       "},
        {"Z1", "Nord", "Z1       Nord"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.hand + "\" \"" + c.text1 + "\"");
        DlgInfo info = DescriptorOf(37);
        CDaten data;
        ASSERT_TRUE(LoadProjectFile(data, ExampleFile("Demo37.fat"), info));
        data.GetConfigRecordForUpdate()->OptionFlags1 &= ~0x04;  // the normal display
        TextRowTable table(info, data, nullptr);
        LoadAll(table);
        table.RebuildZoneDet({0}, true, c.hand);
        ASSERT_TRUE(table.SetColumnOfRows({0}, Text1, c.text1));
        ASSERT_EQ(table.BuildLine1Text(0), c.line1);
        PromptMessage failure;
        ASSERT_TRUE(ExportTextCsv(table, Path("typed.csv"), failure)) << failure.Text;

        Project empty;
        TextRowTable again(empty.info, empty.data, nullptr);
        ASSERT_EQ(ImportTextFiles({Path("typed.csv")}, {}, readers.Readers(), empty.info, again, &empty.data),
                  table.RowCount());
        EXPECT_NE(again.Text(0, ZoneDet), again.AutoZoneDetText(0));
        EXPECT_EQ(again.BuildLine1Text(0), c.line1);
        EXPECT_EQ(+again.Line1Mode(), 1);
        const DeviceTextRecord r = again.RowToRecord(0)->Record;
        EXPECT_EQ(std::string(r.Line1, strnlen(r.Line1, 20)), c.line1);
        EXPECT_EQ(+r.Line1Mode, 1);
    }
}

TEST_F(TextImportTest, AnEmptyZoneDetectorPartReadFromAProjectComesBackAsTyped)
{
    // The demo project with its first entry as the previous release wrote a
    // zone/detector part set by hand and left empty: line-1 mode 1, line 1
    // empty.
    std::string project = ReadAll(ExampleFile("Demo37.fat"));
    const size_t line1 = project.find("\t@Halle 1 Nord@Gruppe 1 ");
    ASSERT_NE(line1, std::string::npos);
    project.replace(line1, std::strlen("\t@Halle 1 Nord@"), "\t@@");
    ASSERT_EQ(project.substr(line1 - 9, 12), "   1\t   1\t@@");  // line-1 mode 1
    const std::string path = Write("empty-part.fat", project);
    DlgInfo info = DescriptorOf(37);
    CDaten data;
    ASSERT_TRUE(LoadProjectFile(data, path, info));
    data.GetConfigRecordForUpdate()->OptionFlags1 &= ~0x04;  // the normal display
    TextRowTable table(info, data, nullptr);
    LoadAll(table);
    ASSERT_EQ(table.Text(0, Text2), "Gruppe 1");
    ASSERT_EQ(table.Text(0, ZoneDet), "");
    PromptMessage failure;
    ASSERT_TRUE(ExportTextCsv(table, Path("empty-part.csv"), failure)) << failure.Text;

    Project empty;
    TextRowTable again(empty.info, empty.data, nullptr);
    ASSERT_EQ(
        ImportTextFiles({Path("empty-part.csv")}, {}, readers.Readers(), empty.info, again, &empty.data),
        table.RowCount());
    ASSERT_EQ(again.Text(0, Text2), "Gruppe 1");
    EXPECT_NE(again.Text(0, ZoneDet), again.AutoZoneDetText(0));
    const DeviceTextRecord r = again.RowToRecord(0)->Record;
    EXPECT_EQ(+r.Line1Mode, 1);
    EXPECT_EQ(std::string(r.Line1, strnlen(r.Line1, 20)), "         ");  // as the typed empty part
}

// Export, then import into an empty project, for every text position of
// the import dialog, on both displays.
struct RoundTripCase {
    int position;
    bool threeLine;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << "position " << c.position << (c.threeLine ? ", three-line display" : "");
}

class TextRoundTrip : public TextImportTest, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(TextRoundTrip, ExportThenImportGivesTheSameTable)
{
    // The example project read from its file (every line 1 typed by hand,
    // some shorter than the zone/detector part), one entry with a type that
    // has no name.
    std::string project = ReadAll(ExampleFile("Demo37.fat"));
    const size_t hupe = project.find("@Hupe Hof@");
    ASSERT_NE(hupe, std::string::npos);
    project.replace(project.find("#243,0", hupe), 6, "#230,0");
    Project p;
    if (GetParam().threeLine)
        p.SetThreeLineDisplay();
    ASSERT_TRUE(LoadProjectFile(p.data, Write("project.fat", project), p.info));
    TextRowTable table(p.info, p.data, nullptr);
    if (GetParam().threeLine)
        table.SetDisplayGeometry(0, 20);
    LoadAll(table);
    ASSERT_EQ(table.RowCount(), 46);

    // Edits as the operator makes them: automatic zone/detector parts, a
    // text part with a blank in front, separators and quotes, a hand-typed
    // zone/detector part cleared (the three-line display has none).
    table.RebuildZoneDet({0, 1, 2}, false, "");
    ASSERT_TRUE(table.SetColumnOfRows({1}, Text1, " Nord"));
    ASSERT_TRUE(table.SetColumnOfRows({2}, Text2, "Tor \"A\"; Rampe"));
    ASSERT_TRUE(table.SetColumnOfRows({3}, Text1, ""));
    if (!GetParam().threeLine)
        table.RebuildZoneDet({4}, true, "");
    PromptMessage failure;
    ASSERT_TRUE(ExportTextCsv(table, Path("texts.csv"), failure)) << failure.Text;

    Project empty;
    if (GetParam().threeLine)
        empty.SetThreeLineDisplay();
    TextRowTable again(empty.info, empty.data, nullptr);
    if (GetParam().threeLine)
        again.SetDisplayGeometry(0, 20);
    TextImportOptions options;
    options.positionIndex = GetParam().position;
    int replaced = -1;
    EXPECT_EQ(ImportTextFiles({Path("texts.csv")}, options, readers.Readers(), empty.info, again, &empty.data,
                              &replaced),
              46);
    EXPECT_EQ(replaced, 0);
    ASSERT_EQ(again.RowCount(), table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row) {
        SCOPED_TRACE(row);
        for (int c = 0; c < table.ListColumnCount(); ++c) {
            // A zone/detector part typed by hand comes back as line 1 shows
            // it: blank-padded to its length.
            if (table.KeyOfListColumn(c) == ZoneDet)
                EXPECT_EQ(TrimRight(again.Cell(row, c), " "), TrimRight(table.Cell(row, c), " "));
            else
                EXPECT_EQ(again.Cell(row, c), table.Cell(row, c)) << c;
        }
        EXPECT_EQ(again.BuildLine1Text(row), table.BuildLine1Text(row));
        EXPECT_EQ(+again.Line1Mode(), +(table.BuildLine1Text(row), table.Line1Mode()));
        ASSERT_NE(again.Item(row), nullptr);
        EXPECT_EQ(+again.Item(row)->EntryType, +table.Item(row)->EntryType);
        EXPECT_EQ(+again.Item(row)->SystemAddress, +table.Item(row)->SystemAddress);
    }
}

INSTANTIATE_TEST_SUITE_P(TextPositions, TextRoundTrip,
                         testing::Values(RoundTripCase{0, false}, RoundTripCase{1, false},
                                         RoundTripCase{2, false}, RoundTripCase{3, false},
                                         RoundTripCase{0, true}, RoundTripCase{1, true},
                                         RoundTripCase{2, true}, RoundTripCase{3, true}));

}  // namespace

namespace {

// The lines of the [TEXT] section of a project file as its bytes stand,
// header to the next section.
std::vector<std::string> TextSectionLines(const std::string& file)
{
    std::vector<std::string> lines;
    size_t pos = file.find("[TEXT]");
    while (pos != std::string::npos && pos < file.size()) {
        const size_t end = file.find('\n', pos);
        lines.push_back(file.substr(pos, end == std::string::npos ? std::string::npos : end + 1 - pos));
        pos = end == std::string::npos ? end : end + 1;
        if (pos < file.size() && file[pos] == '[')
            break;
    }
    return lines;
}

struct ProjectCase {
    const char* file;
    bool interpreter;
    bool normalDisplay = false;  // the project's three-line display switched off
};

void PrintTo(const ProjectCase& c, std::ostream* os)
{
    *os << c.file << (c.interpreter ? " with the interpreter" : "")
        << (c.normalDisplay ? ", normal display" : "");
}

class ExportImportOfAProject : public TextImportTest, public testing::WithParamInterface<ProjectCase> {};

TEST_P(ExportImportOfAProject, SavedTextSectionIsByteIdentical)
{
    // The project as read from its file, its table exported and imported
    // again with "Remove already existing text entries", then saved.
    Interpreter37 interpreter;
    IExportImport* exportImport = GetParam().interpreter ? interpreter.Get() : nullptr;
    if (GetParam().interpreter) {
        ASSERT_NE(exportImport, nullptr);
    }
    DlgInfo info = DescriptorOf(37);
    CDaten data;
    ASSERT_TRUE(LoadProjectFile(data, ExampleFile(GetParam().file), info));
    if (GetParam().normalDisplay)
        data.GetConfigRecordForUpdate()->OptionFlags1 &= ~0x04;
    TextRowTable table(info, data, exportImport);
    // The preview of the editor decides how line 1 splits.
    if ((data.GetConfigRecord()->OptionFlags1 & 0x04) != 0)
        table.SetDisplayGeometry(0, 20);
    LoadAll(table);
    const int rows = table.RowCount();
    PromptMessage failure;
    ASSERT_TRUE(ExportTextCsv(table, Path("texts.csv"), failure)) << failure.Text;

    TextImportOptions options;
    options.removeExisting = true;
    EXPECT_EQ(ImportTextFiles({Path("texts.csv")}, options, readers.Readers(), info, table, &data), rows);
    table.SortRows();
    SaveAll(table);
    data.SetDescriptor(&info);  // as the document does before it saves
    ASSERT_TRUE(data.SaveProject(Path("again.fat")));

    const std::vector<std::string> original = TextSectionLines(ReadAll(ExampleFile(GetParam().file)));
    const std::vector<std::string> saved = TextSectionLines(ReadAll(Path("again.fat")));
    ASSERT_GT(original.size(), 2u);
    ASSERT_EQ(saved.size(), original.size());
    int differing = 0;
    for (size_t i = 0; i < saved.size(); ++i)
        if (saved[i] != original[i] && ++differing <= 5)
            ADD_FAILURE() << "line " << i << "\n  saved: " << saved[i] << "  read:  " << original[i];
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExportImportOfAProject,
                         testing::Values(ProjectCase{"Demo37.fat", false}, ProjectCase{"Demo37.fat", true},
                                         ProjectCase{"Max37.fat", false}, ProjectCase{"Max37.fat", true},
                                         ProjectCase{"Demo37.fat", true, true}),
                         [](const testing::TestParamInfo<ProjectCase>& p) {
                             std::string name = p.param.file;
                             name = name.substr(0, name.find('.'));
                             return name + (p.param.interpreter ? "WithInterpreter" : "") +
                                    (p.param.normalDisplay ? "OnTheNormalDisplay" : "");
                         });

}  // namespace
