// The CSV text-reader plug-in, loaded from the build tree and called through
// the reader contract as the text import calls it.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InterpreterSupport.h"
#include "contract/TextReader.h"
#include "platform/MemoryFile.h"
#include "plugins/descriptor/ProtocolValues.h"

namespace {

struct ReadResult {
    std::vector<TextImportRecord> records;  // filled records, empty ones too
    int calls = 0;
};

class GleanCsvTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.Loaded()) << module.Path();
        auto get = reinterpret_cast<GetTextReaderFunc>(module.Symbol(kGetTextReaderSymbol));
        ASSERT_NE(get, nullptr);
        reader = get();
        ASSERT_NE(reader, nullptr);
        info = DescriptorOf(37);
    }

    // Reads a whole file as the import does: while the position is below the
    // length, a zeroed record per call, stop at false.
    ReadResult ReadAll(const std::string& content, int option)
    {
        reader->SetOption(TextReaderOption::TextPosition, option);
        MemoryFile file(content);
        ReadResult result;
        while (file.GetPosition() < file.GetLength() && result.calls < 1000) {
            TextImportRecord record;
            std::memset(&record, 0, sizeof record);
            ++result.calls;
            if (!reader->ReadRecord(&file, &record, &info))
                break;
            result.records.push_back(record);
        }
        return result;
    }

    LoadedModule module{"GleanCsv"};
    TextReader* reader = nullptr;
    DlgInfo info{};
};

TEST_F(GleanCsvTest, ExportsOneReaderForCsvFiles)
{
    EXPECT_STREQ(reader->GetExtensions(), "csv;txt");
    auto get = reinterpret_cast<GetTextReaderFunc>(module.Symbol(kGetTextReaderSymbol));
    EXPECT_EQ(get(), reader);
}

TEST_F(GleanCsvTest, ReadsTheTableExportColumnsOneToOne)
{
    // The heading line the CSV export writes, then two rows and an empty line.
    const std::string csv = "Code;Type;Sys.Adr.;Zone;Detector;Text line 1;Text line 2;\r\n"
                            "Fire;Output;12;7;3;Hall;Basement east;\r\n"
                            "\r\n"
                            "general;Input;0;123;45;;Stairs, 2nd floor;\r\n";
    ReadResult r = ReadAll(csv, 1);
    ASSERT_EQ(r.records.size(), 3u);
    const TextImportRecord& a = r.records[0];
    EXPECT_STREQ(a.Field(0), "Fire");
    EXPECT_STREQ(a.Field(1), "7");
    EXPECT_STREQ(a.Field(2), "3");
    EXPECT_STREQ(a.Field(3), "");
    EXPECT_STREQ(a.Field(4), "Hall");
    EXPECT_STREQ(a.Field(5), "Basement east");
    EXPECT_STREQ(a.Field(18), "12");
    EXPECT_EQ(a.TypeCode(), 243);
    EXPECT_EQ(static_cast<uint8_t>(a.Fields[19][0]), 243);  // little-endian
    EXPECT_EQ(a.Fields[19][1], 0);
    EXPECT_EQ(r.records[1].Fields[0][0], 0);  // the empty line carries no entry
    EXPECT_STREQ(r.records[2].Field(1), "123");
    EXPECT_EQ(r.records[2].TypeCode(), 244);
    EXPECT_STREQ(r.records[2].Field(5), "Stairs, 2nd floor");
}

TEST_F(GleanCsvTest, CustomerTextIsPlacedByTheTextPositionOption)
{
    // A spreadsheet with the hint's headings, comma-separated and quoted.
    const std::string csv = "Sys.Adr.,Zone,Detector,Text\n"
                            "3,12,4,\"Boiler room, north wing\"\n";
    // clang-format off
    struct Case {
        int option;
        const char* zoneDet;
        const char* line1;
        const char* line2;
    } cases[] = {
        {1, "", "", "Boiler room, north w"},
        {2, "", "Boiler", "room, north wing"},
        {3, "Boiler ro", "om, north", "wing"},
        {4, "Boiler ro", "om, north w", "ing"},
        {5, "", "Boiler room, north", "wing"},
        {6, "", "Boiler room, north w", "ing"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ReadResult r = ReadAll(csv, c.option);
        ASSERT_EQ(r.records.size(), 1u);
        const TextImportRecord& rec = r.records[0];
        EXPECT_STREQ(rec.Field(0), "general");  // no code column: still an entry
        EXPECT_STREQ(rec.Field(1), "12");
        EXPECT_STREQ(rec.Field(2), "4");
        EXPECT_STREQ(rec.Field(3), c.zoneDet);
        EXPECT_STREQ(rec.Field(4), c.line1);
        EXPECT_STREQ(rec.Field(5), c.line2);
        EXPECT_STREQ(rec.Field(18), "3");
        EXPECT_EQ(rec.TypeCode(), 199);
    }
}

TEST_F(GleanCsvTest, AQuoteQuotesACellOnlyAsItsFirstCharacter)
{
    // Elsewhere a quote is a character of the text, as in the export's
    // cells that hold none of ";" and quotes.
    const std::string csv = "Code;Type;Sys.Adr.;Zone;Detector;Text line 1;Text line 2;Zone/Det;\r\n"
                            "general;Zone;0;1;1;12\" Rohr;Zweite;;\r\n"
                            "general;Zone;0;1;2;\"Tor \"\"A\"\"; Rampe\";x\"y\";;\r\n"
                            "general;Zone;0;1;3;\"\";\"\"\"\";;\r\n";
    ReadResult r = ReadAll(csv, 1);
    ASSERT_EQ(r.records.size(), 3u);
    EXPECT_STREQ(r.records[0].Field(4), "12\" Rohr");
    EXPECT_STREQ(r.records[0].Field(5), "Zweite");
    EXPECT_STREQ(r.records[1].Field(4), "Tor \"A\"; Rampe");
    EXPECT_STREQ(r.records[1].Field(5), "x\"y\"");
    EXPECT_STREQ(r.records[2].Field(4), "");
    EXPECT_STREQ(r.records[2].Field(5), "\"");
}

TEST_F(GleanCsvTest, ZoneDetectorColumnIsFoundByItsHeading)
{
    // Last, as the export writes it, or between "Detector" and "Text line 1"
    // as older exports did.
    for (const std::string& csv :
         {std::string("Code;Type;Sys.Adr.;Zone;Detector;Text line 1;Text line 2;Zone/Det;\r\n"
                      "general;Zone;0;1;2;Text;Zweite;Z1/D2;\r\n"),
          std::string("Code;Type;Sys.Adr.;Zone;Detector;Zone/Det;Text line 1;Text line 2;\r\n"
                      "general;Zone;0;1;2;Z1/D2;Text;Zweite;\r\n")}) {
        ReadResult r = ReadAll(csv, 1);
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_STREQ(r.records[0].Field(3), "Z1/D2");
        EXPECT_STREQ(r.records[0].Field(4), "Text");
        EXPECT_STREQ(r.records[0].Field(5), "Zweite");
    }
}

TEST_F(GleanCsvTest, Text1AndText2AreTakenOneToOne)
{
    const std::string csv = "Zone;Detector;Text1;Text2\n1;2;First line text;Second line\n";
    ReadResult r = ReadAll(csv, 2);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_STREQ(r.records[0].Field(4), "First line text");
    EXPECT_STREQ(r.records[0].Field(5), "Second line");
    r = ReadAll(csv, 4);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_STREQ(r.records[0].Field(3), "First lin");
    EXPECT_STREQ(r.records[0].Field(4), "e text");
}

TEST_F(GleanCsvTest, HostileInputStaysWithinTheRecord)
{
    // Over-long cells are cut to 20 characters, a huge line without line end
    // ends the file, and a file holding only headings gives no record.
    std::string longCell(5000, 'x');
    ReadResult r = ReadAll("Code;Text line 2\r\n" + longCell + ";" + longCell, 1);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(std::strlen(r.records[0].Field(0)), 20u);
    EXPECT_EQ(std::strlen(r.records[0].Field(5)), 20u);
    EXPECT_EQ(r.records[0].Fields[0][20], 0);

    r = ReadAll("Code;Zone\r\n", 1);
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(r.calls, 1);

    // A read error ends the file instead of escaping the reader.
    MemoryFile failing("Code;Zone\r\nFire;1\r\nFire;2\r\n");
    failing.SetReadFailAt(14);
    TextImportRecord record;
    std::memset(&record, 0, sizeof record);
    EXPECT_FALSE(reader->ReadRecord(&failing, &record, &info));
}

// The same table as spreadsheet programs save it in their encodings. The
// first heading must not be hidden by a byte-order mark, umlauts must arrive
// as Windows-1252, and a character without a Windows-1252 form becomes "?"
// and is counted.
std::string Utf16Le(const std::u16string& text, bool mark)
{
    std::string bytes = mark ? std::string("\xFF\xFE") : std::string();
    for (char16_t u : text) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

TEST_F(GleanCsvTest, SpreadsheetEncodingsArriveAsWindows1252)
{
    const std::string utf8 = "Sys.Adr.;Zone;Detector;Text\r\n"
                             "3;12;4;Lager S\xC3\xBC"
                             "d\r\n"
                             "5;13;1;\xC5\x81"
                             "ager \xE2\x82\xAC"
                             "5 \xF0\x9F\x94\xA5\r\n";
    const std::u16string utf16 = u"Sys.Adr.;Zone;Detector;Text\r\n"
                                 u"3;12;4;Lager S\u00FCd\r\n"
                                 u"5;13;1;\u0141ager \u20AC5 \U0001F525\r\n";
    // What a spreadsheet writes when it saves Windows-1252 itself.
    const std::string cp1252 = "Sys.Adr.;Zone;Detector;Text\r\n"
                               "3;12;4;Lager S\xFC"
                               "d\r\n"
                               "5;13;1;?ager \x80"
                               "5 ?\r\n";
    const struct {
        const char* name;
        std::string bytes;
        uint16_t replaced;  // in the second row
        TextCharacterSet set;
    } cases[] = {
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + utf8, 2, TextCharacterSet::Utf8},
        {"UTF-8", utf8, 2, TextCharacterSet::Utf8},
        {"UTF-16LE with byte-order mark", Utf16Le(utf16, true), 2, TextCharacterSet::Utf16},
        {"Windows-1252", cp1252, 0, TextCharacterSet::Windows1252},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult r = ReadAll(c.bytes, 1);
        ASSERT_EQ(r.records.size(), 2u);
        EXPECT_STREQ(r.records[0].Field(18), "3");  // the first heading's column
        EXPECT_STREQ(r.records[0].Field(1), "12");
        EXPECT_STREQ(r.records[0].Field(5), "Lager S\xFC"
                                            "d");
        EXPECT_EQ(r.records[0].ReplacedCount(), 0);
        EXPECT_STREQ(r.records[1].Field(18), "5");
        EXPECT_STREQ(r.records[1].Field(5), "?ager \x80"
                                            "5 ?");
        EXPECT_EQ(r.records[1].ReplacedCount(), c.replaced);
        EXPECT_EQ(r.records[1].TypeCode(), 199);
        // Every record says which character set the file was read in.
        EXPECT_EQ(r.records[0].CharacterSet(), c.set);
        EXPECT_EQ(r.records[1].CharacterSet(), c.set);
    }
}

TEST_F(GleanCsvTest, TheFiveUnusedCodesComeBackFromTheirControlCharacters)
{
    // Windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D without a
    // character; Windows converts them to and from the C1 control
    // characters of the same number, and so does the export. The other C1
    // controls stand for bytes that are characters (0x80 is the euro sign)
    // and have no form.
    const std::string utf8 = "Zone;Text line 2\r\n"
                             "1;A\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9DZ\r\n"
                             "2;B\xC2\x80\xC2\x9C\r\n";
    const std::u16string utf16 = u"Zone;Text line 2\r\n"
                                 u"1;A\u0081\u008D\u008F\u0090\u009DZ\r\n"
                                 u"2;B\u0080\u009C\r\n";
    for (const std::string& bytes : {"\xEF\xBB\xBF" + utf8, utf8, Utf16Le(utf16, true)}) {
        ReadResult r = ReadAll(bytes, 1);
        ASSERT_EQ(r.records.size(), 2u);
        EXPECT_STREQ(r.records[0].Field(5), "A\x81\x8D\x8F\x90\x9DZ");
        EXPECT_EQ(r.records[0].ReplacedCount(), 0);
        EXPECT_STREQ(r.records[1].Field(5), "B??");
        EXPECT_EQ(r.records[1].ReplacedCount(), 2);
    }
}

TEST_F(GleanCsvTest, IllFormedUtf8IsNoUtf8)
{
    // Windows-1252 texts whose bytes follow the pattern of a UTF-8 sequence
    // but form none: an overlong "/" ("\xE0\x80\xAF" is "a grave, euro,
    // macron"), a surrogate, a code point beyond U+10FFFF. Without a
    // byte-order mark the file is Windows-1252; with one, every byte of such
    // a sequence has no form.
    // clang-format off
    const struct {
        const char* text;
        const char* withMark;
        uint16_t replaced;
    } cases[] = {
        {"Halle \xE0\x80\xAF 3", "Halle ??? 3", 3},
        {"Halle \xF0\x80\x80\xAF 3", "Halle ???? 3", 4},
        {"T\xED\xA0\x80r", "T???r", 3},
        {"T\xF4\x90\x80\x80r", "T????r", 4},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string bytes = std::string("Zone;Text line 2\r\n1;") + c.text + "\r\n";
        ReadResult r = ReadAll(bytes, 1);
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_STREQ(r.records[0].Field(5), c.text);
        EXPECT_EQ(r.records[0].CharacterSet(), TextCharacterSet::Windows1252);

        r = ReadAll("\xEF\xBB\xBF" + bytes, 1);
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_STREQ(r.records[0].Field(5), c.withMark);
        EXPECT_EQ(r.records[0].ReplacedCount(), c.replaced);
        EXPECT_EQ(r.records[0].CharacterSet(), TextCharacterSet::Utf8);
    }
}

TEST_F(GleanCsvTest, OnlyWhatTheEntryTakesIsCounted)
{
    // An ignored column and the part of a long text that does not fit
    // line 2 lose their characters without counting them.
    const std::string csv = "\xEF\xBB\xBFZone;Remark;Text\r\n"
                            "1;\xC5\x81\xC5\x81;Twenty characters ok \xC5\x81\r\n";
    ReadResult r = ReadAll(csv, 1);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_STREQ(r.records[0].Field(5), "Twenty characters ok");
    EXPECT_EQ(r.records[0].ReplacedCount(), 0);
}

TEST_F(GleanCsvTest, ALineOfNothingButControlBytesHoldsNoEntry)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string line;
        bool entry;
    };
    // clang-format off
    const Case cases[] = {
        {"a NUL", "\0"s, false},
        {"a NUL in each cell", "\0;\0;\0"s, false},
        {"other control bytes and blanks", "\x01 ;\t\x1F;\x7F"s, false},
        {"a NUL before a text", "\0;1;Hall"s, true},
        {"a character without a Windows-1252 form", "\xC5\x81"s, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadResult r = ReadAll("\xEF\xBB\xBF"
                               "Code;Zone;Text\r\n" +
                                   c.line + "\r\nFire;2;Stair\r\n",
                               1);
        ASSERT_EQ(r.records.size(), 2u);
        EXPECT_EQ(r.records[0].Field(0)[0] != '\0', c.entry);
        EXPECT_STREQ(r.records[1].Field(0), "Fire");
    }
}

}  // namespace
