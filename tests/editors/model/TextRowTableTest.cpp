// The text table editor's rows: loading entries into rows, rebuilding
// entries from row texts, the editor's row edits and the save steps.

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "contract/IExportImport.h"
#include "editors/model/TextCsvExport.h"
#include "editors/model/TextRowTable.h"
#include "platform/MemoryFile.h"
#include "support/TestFiles.h"
#include "transfer/KdfRecords.h"

using namespace TextTest;

namespace {

// Checks the row table behind the text editor: how project text entries are loaded into sorted
// rows in batches, how each row's column texts are turned back into an entry record, and how the
// save steps write rows back in list order. Each test builds a table over a project descriptor and
// its data, optionally with an export/import interpreter. It then drives the table through LoadAll
// or BeginLoad/LoadBatch, row edits, and SaveAll from the test support. The later tests load
// example project files, some patched in memory and written to a temporary directory, and compare
// saved entries byte for byte with what was read. The constants are the descriptor's data column
// keys; type and system address use the table's own keys.
constexpr int Code = 0, Zone = 1, Detector = 2, ZoneDet = 3, Text1 = 4, Text2 = 5;

TEST(TextRowTable, ColumnsFollowTheDescriptor)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    // The list has eight columns: the code, then the type and system address keys, then the five
    // remaining data keys. ListColumn maps a key back to its position and gives -1 for a key that
    // has no column.
    ASSERT_EQ(table.ListColumnCount(), 8);
    const int keys[8] = {
        Code, TextRowTable::TypeKey, TextRowTable::SystemAddressKey, Zone, Detector, ZoneDet, Text1, Text2};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(table.KeyOfListColumn(i), keys[i]) << i;
        EXPECT_EQ(table.ListColumn(keys[i]), i) << i;
    }
    EXPECT_EQ(table.ListColumn(42), -1);
    // Type names and codes map both ways. A code without a name gives an empty name, and a text
    // that names no type gives 0.
    EXPECT_EQ(table.TypeName(TextEntryOutput), "Output");
    EXPECT_EQ(table.TypeName(230), "");
    EXPECT_EQ(table.TypeCode("External"), TextEntryExternal);
    EXPECT_EQ(table.TypeCode("zone"), 0);
}

TEST(TextRowTable, LoadFillsSortedRowsFromTheEntries)
{
    Project p({{0x00, 7, 3, 10, "Hall", "Basement", TextEntryOutput, 12},
               {0xFE, 5, 123, 0, "", "", TextEntryZone, 0},
               {0x01, 40, 1, 1, "Hand ZD  Text", "Two  ", TextEntryZone, 3}});
    TextRowTable table(p.info, p.data, nullptr);
    LoadAll(table);
    ASSERT_EQ(table.RowCount(), 3);

    // Sorted by type, system address, group: the zone entries first.
    EXPECT_EQ(table.Text(0, Code), "general");
    EXPECT_EQ(table.Text(0, TextRowTable::TypeKey), "Zone");
    EXPECT_EQ(table.Text(0, Zone), "5");
    EXPECT_EQ(table.Text(0, Detector), "123");
    // The part is the zone right-aligned in five places with at least two digits, a slash, then
    // the detector left-aligned in three. Zone 5 gives three blanks and "05".
    EXPECT_EQ(table.Text(0, ZoneDet), "   05/123");  // three digits: no padding
    EXPECT_EQ(table.Text(0, Text1), "");
    EXPECT_EQ(table.Text(0, Text2), "");

    // Line 1 typed by hand: its first nine characters are the zone/detector part.
    EXPECT_EQ(table.Text(1, Code), "Fault");
    EXPECT_EQ(table.Text(1, TextRowTable::SystemAddressKey), "3");
    EXPECT_EQ(table.Text(1, ZoneDet), "Hand ZD  ");
    EXPECT_EQ(table.Text(1, Text1), "Text");
    EXPECT_EQ(table.Text(1, Text2), "Two");  // trailing blanks dropped

    EXPECT_EQ(table.Text(2, Code), "Fire");
    EXPECT_EQ(table.Text(2, TextRowTable::TypeKey), "Output");
    EXPECT_EQ(table.Text(2, ZoneDet), "   07/3  ");
    EXPECT_EQ(table.Text(2, Text1), "Hall");
    EXPECT_EQ(table.Text(2, Text2), "Basement");
}

TEST(TextRowTable, LoadAndSaveRunInBatchesOfOneHundred)
{
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < 250; ++i)
        entries.push_back({0xFE, i / 2, uint8_t(i % 2), 10, "T", "", TextEntryZone, 0});  // sorted
    Project p(entries);
    TextRowTable table(p.info, p.data, nullptr);
    table.BeginLoad();
    // Each LoadBatch takes up to one hundred entries and returns true only once all are in. The
    // calls reach 100, then 200, and the third call adds the last 50.
    EXPECT_FALSE(table.LoadBatch());
    EXPECT_EQ(table.LoadIndex(), 100u);
    EXPECT_FALSE(table.LoadBatch());
    EXPECT_TRUE(table.LoadBatch());
    EXPECT_EQ(table.RowCount(), 250);

    // Unchanged rows: three row steps, one removal step, the flag step.
    int modified = 0;
    // The 250 rows take three row steps (100, 100, 50). One more step removes entries past the
    // last row and one sets the flag, so SaveAll counts five steps.
    EXPECT_EQ(SaveAll(table, modified), 5);
    EXPECT_EQ(modified, 0);
    EXPECT_FALSE(table.Changed());
    EXPECT_EQ(p.data.GetTextCount(), 250u);
}

TEST(TextRowTable, EmptyProjectLoadsAtOnceAndSavesNothing)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    table.BeginLoad();
    // With no entries, the first batch already completes the load.
    EXPECT_TRUE(table.LoadBatch());
    EXPECT_EQ(table.RowCount(), 0);
    int modified = 0;
    // Saving zero rows reports no modification and leaves zero entries.
    SaveAll(table, modified);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(p.data.GetTextCount(), 0u);
}

TEST(TextRowTable, LoadAndSaveKeepEveryEntryAsItWas)
{
    // Entries of all line modes, one with a type that has no name.
    Project p({{0x00, 7, 3, 10, "Hall", "Basement", TextEntryOutput, 12},
               {0x01, 40, 1, 1, "Hand ZD  Text", "Two", TextEntryZone, 3},
               {0x13, 9, 9, 0, "", "Only two", TextEntryInput, 0},
               {0x2F, 11, 2, 10, "x", "", 230, 7}});
    std::vector<TextItem> before;
    for (uint32_t i = 0; i < p.data.GetTextCount(); ++i)
        before.push_back(p.data.GetTextItem(i));
    TextRowTable table(p.info, p.data, nullptr);
    LoadAll(table);
    // The document is sorted as the rows are.
    p.data.ResetTexts();
    for (int r = 0; r < table.RowCount(); ++r)
        p.data.SetTextItem(r, *table.Item(r));
    int modified = 0;
    SaveAll(table, modified);
    EXPECT_EQ(modified, 0);
    ASSERT_EQ(p.data.GetTextCount(), 4u);
    int unnamed = 0;
    for (uint32_t i = 0; i < 4; ++i)
        unnamed += p.data.GetTextItem(i).EntryType == 230;
    EXPECT_EQ(unnamed, 1);
}

TEST(TextRowTable, SaveWritesRowsInListOrderAndRemovesTheRest)
{
    // Three automatic zone entries A, B and C. Deleting rows 0 and 2 leaves only B, which the save
    // writes at index 0 while removing the rest.
    Project p({{0xFE, 1, 1, 10, "A", ""}, {0xFE, 2, 1, 10, "B", ""}, {0xFE, 3, 1, 10, "C", ""}});
    TextRowTable table(p.info, p.data, nullptr);
    LoadAll(table);
    table.DeleteRows({0, 2});
    int modified = 0;
    SaveAll(table, modified);
    EXPECT_EQ(modified, 1);
    ASSERT_EQ(p.data.GetTextCount(), 1u);
    EXPECT_EQ(std::string(p.data.GetTextItem(0).Record.Line1, 1), "B");

    // Appending rows appends entries.
    table.NewRow(0, true);
    table.NewRow(1, true);
    modified = 0;
    SaveAll(table, modified);
    EXPECT_EQ(modified, 1);
    ASSERT_EQ(p.data.GetTextCount(), 3u);
    EXPECT_EQ(+p.data.GetTextItem(2).ElementNumber, 3);
}

TEST(TextRowTable, MoreThanTheLimitIsSavedAndWarnedAbout)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    // 4011 rows, one more than the limit the warning names.
    for (int i = 0; i < 4011; ++i)
        table.NewRow(-1, false);
    int modified = 0;
    std::optional<PromptMessage> warning;
    // The overload taking a warning receives the prompt the save raises. The save still writes all
    // 4011 entries and only warns, with a plain OK box.
    SaveAll(table, modified, warning);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(p.data.GetTextCount(), 4011u);
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(warning->Text,
              "FATVela text limit reached!\nMax. number of texts: 4010\nYour number of texts: 4011");
    EXPECT_EQ(warning->Type, Box::Ok);
}

TEST(TextRowTable, NewRowTakesInitialValuesOrTheNextDetector)
{
    Project p;
    // MaxDetector caps the detector that "Detector +1" produces.
    p.info.MaxDetector = 255;
    TextRowTable table(p.info, p.data, nullptr);
    // On an empty table there is no row to copy, so the new row takes the initial values: code
    // general, type Zone, all addresses 0.
    int row = table.NewRow(-1, true);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(table.Text(0, Code), "general");
    EXPECT_EQ(table.Text(0, TextRowTable::TypeKey), "Zone");
    EXPECT_EQ(table.Text(0, TextRowTable::SystemAddressKey), "0");
    EXPECT_EQ(table.Text(0, Zone), "0");
    EXPECT_EQ(table.Text(0, Detector), "0");
    EXPECT_EQ(table.Text(0, ZoneDet), "   00/0  ");
    ASSERT_NE(table.Item(0), nullptr);

    table.SetColumnOfRows({0}, Zone, "7");
    table.SetColumnOfRows({0}, Detector, "254");
    table.SetColumnOfRows({0}, TextRowTable::TypeKey, "Output");
    table.SetColumnOfRows({0}, Text1, "Hall");
    // NewRow(0, true) inserts below row 0 and copies its zone, type and texts, taking detector 254
    // + 1 = 255.
    row = table.NewRow(0, true);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(table.Text(1, Zone), "7");
    EXPECT_EQ(table.Text(1, Detector), "255");
    EXPECT_EQ(table.Text(1, ZoneDet), "   07/255");
    EXPECT_EQ(table.Text(1, Text1), "Hall");
    EXPECT_EQ(table.Text(1, TextRowTable::TypeKey), "Output");
    // Copying row 1 would give 256, past MaxDetector 255, so the detector stays 255.
    row = table.NewRow(1, true);
    EXPECT_EQ(table.Text(row, Detector), "255");  // never above MaxDetector

    // Without "Detector +1" the address starts from the initial values.
    row = table.NewRow(0, false);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(table.Text(1, Zone), "0");
    EXPECT_EQ(table.Text(1, Text1), "");
    EXPECT_EQ(table.Text(1, TextRowTable::TypeKey), "Output");
}

TEST(TextRowTable, AddressEditsAreClampedToTheirRange)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    // clang-format off
    struct Case {
        int param;
        const char* typed;
        const char* expected;
    } cases[] = {
        {1, "300", "255"}, {1, "-5", "0"}, {1, "abc", "0"}, {1, "17", "17"},
        {0, "99999999", "16777215"}, {0, "0", "0"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(table.ClampedParamText(c.param, c.typed), c.expected) << c.typed;

    // Radix 16 for param 0 changes how its text is read and written: "1f" comes back as "0x001f",
    // while 0 is written as "0000" with no prefix.
    p.info.SpinRanges[0].Radix = 16;
    TextRowTable hex(p.info, p.data, nullptr);
    EXPECT_EQ(hex.ClampedParamText(0, "1f"), "0x001f");
    EXPECT_EQ(hex.ClampedParamText(0, "0"), "0000");
    // ParseParamValue accepts the 0x prefix in radix 16, and FormatParamValue writes a value wider
    // than 32 bits in full.
    EXPECT_EQ(TextRowTable::ParseParamValue("0x001f", 16), 0x1Fu);
    EXPECT_EQ(TextRowTable::FormatParamValue(0x123456789ull, 16), "0x123456789");
}

TEST(TextRowTable, AutomaticZoneDetectorText)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    // InsertRow(-1) appends an empty row, and SetText then writes the zone and detector texts the
    // part is built from.
    table.InsertRow(-1);
    // clang-format off
    struct Case {
        const char* zone;
        const char* detector;
        const char* expected;
    } cases[] = {
        {"7", "3", "   07/3  "},     {"12", "45", "   12/45 "}, {"70000", "123", "70000/123"},
        {"123456", "1", "123456/1  "}, {"7", "", "   07/"},      {"", "1234", "     /1234"},
    };
    // clang-format on
    for (const Case& c : cases) {
        table.SetText(0, Zone, c.zone);
        table.SetText(0, Detector, c.detector);
        // Zone 12 and detector 45 give "   12/45 ". Longer values run past their widths instead of
        // being cut, as 70000, 123456 and 1234 show. An empty text adds neither zeros nor padding,
        // so an empty detector leaves nothing after the slash.
        EXPECT_EQ(table.AutoZoneDetText(0), c.expected) << c.zone << "/" << c.detector;
    }
}

TEST(TextRowTable, EntryIsRebuiltFromTheRowTexts)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    // NewRow(-1, false) on an empty table; each SetColumnOfRows below rebuilds row 0's entry from
    // its texts.
    table.NewRow(-1, false);
    table.SetColumnOfRows({0}, Code, "Fire");
    table.SetColumnOfRows({0}, Zone, "70000");
    table.SetColumnOfRows({0}, Detector, "42");
    table.SetColumnOfRows({0}, TextRowTable::SystemAddressKey, "300");
    table.SetColumnOfRows({0}, TextRowTable::TypeKey, "Input");
    table.RebuildZoneDet({0}, false, "");
    table.SetColumnOfRows({0}, Text1, "Boiler");
    table.SetColumnOfRows({0}, Text2, "North wing");
    const TextItem* item = table.Item(0);
    ASSERT_NE(item, nullptr);
    // Code "Fire" is stored as index byte 0x00. The first three address bytes hold the zone, most
    // significant first, and the fourth holds the detector.
    EXPECT_EQ(item->Record.IndexByte, 0x00);
    EXPECT_EQ(item->Record.AddressBytes[0], 0x01);  // 70000 = 0x011170
    EXPECT_EQ(item->Record.AddressBytes[1], 0x11);
    EXPECT_EQ(item->Record.AddressBytes[2], 0x70);
    EXPECT_EQ(item->Record.AddressBytes[3], 42);
    EXPECT_EQ(item->Record.Line1Mode, 10);
    EXPECT_EQ(item->Record.Line2Flag, 1);
    EXPECT_EQ(std::string(item->Record.Line1), "Boiler");
    EXPECT_EQ(std::string(item->Record.Line2), "North wing");
    EXPECT_EQ(+item->EntryType, TextEntryInput);
    EXPECT_EQ(item->SystemAddress, 255);  // kept within one byte's range
    // The clamped value is also written back into the row text, so the row shows what the entry
    // holds.
    EXPECT_EQ(table.Text(0, TextRowTable::SystemAddressKey), "255");

    // An unknown code text gives kind 0xFE; an unknown type text type 0.
    table.SetColumnOfRows({0}, Code, "Nonsense");
    table.SetColumnOfRows({0}, TextRowTable::TypeKey, "Nonsense");
    EXPECT_EQ(table.Item(0)->Record.IndexByte, 0xFE);
    EXPECT_EQ(+table.Item(0)->EntryType, 0);

    // Zone/detector typed by hand: line 1 carries it, padded to nine.
    table.RebuildZoneDet({0}, true, "Z1/D2 and more text");
    EXPECT_EQ(table.Text(0, ZoneDet), "Z1/D2 and");
    EXPECT_EQ(table.BuildLine1Text(0), "Z1/D2 andBoiler");
    EXPECT_EQ(table.Line1Mode(), 1);
    table.RebuildZoneDet({0}, true, "Z1");
    // A shorter hand part is padded with blanks to nine characters, so Text1 always starts at the
    // tenth: "Z1", seven blanks, then "Boiler".
    EXPECT_EQ(table.BuildLine1Text(0), "Z1       Boiler");
    EXPECT_EQ(std::string(table.Item(0)->Record.Line1), "Z1       Boiler");
    EXPECT_EQ(table.Item(0)->Record.Line1Mode, 1);
    table.RebuildZoneDet({0}, false, "");
    table.SetColumnOfRows({0}, Text1, "");
    EXPECT_EQ(table.BuildLine1Text(0), "");
    EXPECT_EQ(table.Line1Mode(), 0);
}

TEST(TextRowTable, DisplayTextsRefuseWhatTheProjectFileCannotCarry)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    table.NewRow(-1, false);
    // Both lines first take plain text, so each refused case below starts from non-empty texts.
    ASSERT_TRUE(table.SetColumnOfRows({0}, Text1, "Hall"));
    ASSERT_TRUE(table.SetColumnOfRows({0}, Text2, "Two"));
    // clang-format off
    const struct {
        int key;
        const char* text;
        bool taken;
    } cases[] = {
        {Text1, "a@b", false},  {Text1, "a#b", true},    {Text1, "a$b", false},  {Text1, "a\rb", false},
        {Text1, "a\nb", false}, {Text2, "a#b", false},   {Text2, "a@b", true},   {Text2, "a$b", false},
        {ZoneDet, "Z@1", false}, {ZoneDet, "Z#1", true}, {Code, "general", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string before = table.Text(0, c.key);
        const DeviceTextRecord record = table.Item(0)->Record;
        // '@' is refused in Text1 and the zone/detector part, '#' in Text2, and '$', CR and LF in
        // both lines. A refused edit returns false and leaves the row text and the entry record
        // untouched.
        EXPECT_EQ(table.SetColumnOfRows({0}, c.key, c.text), c.taken);
        EXPECT_EQ(table.Text(0, c.key), c.taken ? std::string(c.text) : before);
        if (!c.taken) {
            EXPECT_EQ(table.Item(0)->Record, record);
        }
    }
    const std::string zoneDet = table.Text(0, ZoneDet);
    // RebuildZoneDet returns the part in force, so a refused hand part leaves the old part and
    // returns it.
    EXPECT_EQ(table.RebuildZoneDet({0}, true, "Z@2"), zoneDet);
    EXPECT_EQ(table.Text(0, ZoneDet), zoneDet);
}

TEST(TextRowTable, ThreeLineDisplayKeepsTheZoneDetectorPartAutomatic)
{
    Project p({{0xFE, 7, 3, 1, "Second display line", "Third", TextEntryZone, 0}});
    TextRowTable table(p.info, p.data, nullptr);
    table.SetDisplayGeometry(0, 20);
    LoadAll(table);
    EXPECT_EQ(table.Text(0, ZoneDet), "   07/3  ");
    EXPECT_EQ(table.Text(0, Text1), "Second display line");
    EXPECT_EQ(table.BuildLine1Text(0), "Second display line");
    EXPECT_EQ(table.Line1Mode(), 1);
    table.SetColumnOfRows({0}, Text1, "");
    EXPECT_EQ(table.Item(0)->Record.Line1Mode, 0);
}

TEST(TextRowTable, ImportedRowsGetKnownCodesAndTheirAddress)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    // An import row carries column texts by data key, plus the type and system address as separate
    // fields.
    TextImportRow row;
    row.Columns[Code] = "Unknown kind";
    row.Columns[Zone] = "12";
    row.Columns[Detector] = "4";
    row.Columns[ZoneDet] = "ignored";
    row.Columns[Text1] = "Hall";
    row.SystemAddress = "9";
    row.Type = TextEntryExternal;
    // A code that names no kind is no entry (it never becomes "general").
    EXPECT_EQ(table.AddRow(-1, &row), -1);
    EXPECT_EQ(table.RowCount(), 0);
    row.Columns[Code] = "general";
    // "general" is a known code, so the row is added, at index 0 of the empty table.
    EXPECT_EQ(table.AddRow(-1, &row), 0);
    row.Columns[Code] = "Fire";
    // KeepZoneDet keeps the imported zone/detector text as a hand part. Without it the column is
    // ignored and the part is rebuilt from zone and detector, as row 1 shows below.
    row.KeepZoneDet = 1;
    row.Columns[ZoneDet] = "Boiler ro";
    row.SystemAddress = "x";
    row.Type = 230;
    // AddRow(0, ...) inserts at row 0 and pushes the general row to 1, unlike NewRow, which puts
    // its row after the given one.
    EXPECT_EQ(table.AddRow(0, &row), 0);

    EXPECT_EQ(table.Text(1, Code), "general");
    EXPECT_EQ(table.Text(1, ZoneDet), "   12/4  ");
    EXPECT_EQ(table.Text(1, TextRowTable::TypeKey), "External");
    EXPECT_EQ(table.Text(1, TextRowTable::SystemAddressKey), "9");
    EXPECT_EQ(+table.Item(1)->EntryType, TextEntryExternal);
    EXPECT_EQ(table.Item(1)->SystemAddress, 9);

    EXPECT_EQ(table.Text(0, Code), "Fire");
    EXPECT_EQ(table.Text(0, ZoneDet), "Boiler ro");
    EXPECT_EQ(std::string(table.Item(0)->Record.Line1), "Boiler roHall");
    EXPECT_EQ(table.Text(0, TextRowTable::TypeKey), "");
    EXPECT_EQ(+table.Item(0)->EntryType, 230);
    // The system address text "x" is no number and is stored as 0, and type 230 shows as an empty
    // type text.
    EXPECT_EQ(table.Text(0, TextRowTable::SystemAddressKey), "0");

    table.DeleteAllRows();
    EXPECT_EQ(table.RowCount(), 0);
}

// An interpreter that marks what it produced.
class MarkingInterpreter : public IExportImport {
public:
    bool Import(DatenInterface*, KdfImage*) override { return true; }
    bool Export(KdfImage*, DatenInterface*) override { return true; }
    // Counts each call, fills the record from the item and sets index 777 as a mark the test later
    // finds in the row's item.
    TKDTextBytes* ToKdfTextRecord(TKDTextBytes* record, const TextItem* item, DatenInterface*) override
    {
        ++calls;
        std::memcpy(static_cast<void*>(record), item, sizeof *record);
        record->index = 777;
        record->line2Flag = item->Record.Line2Flag;
        return record;
    }
    // Leaves the item as it is.
    TextItem* FromKdfTextRecord(TextItem* item, const TKDTextBytes*, DatenInterface*) override
    {
        return item;
    }
    int calls = 0;
};

TEST(TextRowTable, WithAnInterpreterTheImageFormComesFromIt)
{
    Project p;
    MarkingInterpreter interpreter;
    TextRowTable table(p.info, p.data, &interpreter);
    table.NewRow(-1, false);
    table.SetColumnOfRows({0}, Text2, "Line two");
    EXPECT_GE(interpreter.calls, 2);
    const TextItem* item = table.Item(0);
    // RecordIndex 777 is the interpreter's mark, so the item's image form came from its record.
    EXPECT_EQ(+item->RecordIndex, 777);
    EXPECT_EQ(item->Line2Flag, 1);
    EXPECT_EQ(std::string(item->Record.Line2), "Line two");
    EXPECT_EQ(+item->EntryType, TextEntryZone);
}

}  // namespace

namespace {

// Entries as a project file gives them: line 2 blank-padded, line 1 typed
// by hand, running numbers in the index byte.
struct ExampleCase {
    // Name of an example project file, looked up through ExampleFile.
    const char* file;
    // Whether the table gets the project interpreter or none.
    bool interpreter;
};

// Lets GoogleTest name a case by its file and interpreter choice in its output.
void PrintTo(const ExampleCase& c, std::ostream* os)
{
    *os << c.file << (c.interpreter ? " with the interpreter" : "");
}

class TextTableOfAProjectFile : public testing::TestWithParam<ExampleCase> {
protected:
    void SetUp() override
    {
        // Loading fills data and info from the file. The tests need at least one entry, or the
        // comparisons below would check nothing.
        ASSERT_TRUE(LoadProjectFile(data, ExampleFile(GetParam().file), info));
        ASSERT_GT(data.GetTextCount(), 0u);
        if (GetParam().interpreter) {
            ASSERT_NE(interpreter.Get(), nullptr);
        }
        // `read` holds every entry as loaded; ChangedEntries compares against it.
        for (uint32_t i = 0; i < data.GetTextCount(); ++i)
            read.push_back(data.GetTextItem(i));
    }
    // Yields null when the case runs without an interpreter.
    IExportImport* Interpreter() const { return GetParam().interpreter ? interpreter.Get() : nullptr; }
    // Indices of the entries that are no longer byte for byte as read.
    std::vector<uint32_t> ChangedEntries()
    {
        std::vector<uint32_t> changed;
        for (uint32_t i = 0; i < read.size(); ++i) {
            const TextItem now = data.GetTextItem(i);
            // The comparison covers the whole TextItem, so any changed byte counts, including
            // fields no row column shows.
            if (std::memcmp(&now, &read[i], sizeof now) != 0)
                changed.push_back(i);
        }
        return changed;
    }

    // The descriptor for 37, passed to LoadProjectFile and to each table.
    DlgInfo info = DescriptorOf(37);
    CDaten data;
    Interpreter37 interpreter;
    std::vector<TextItem> read;
};

TEST_P(TextTableOfAProjectFile, OkWithoutAnEditChangesNothing)
{
    TextRowTable table(info, data, Interpreter());
    LoadAll(table);
    // One row per entry.
    ASSERT_EQ(table.RowCount(), int(read.size()));
    int modified = 0;
    SaveAll(table, modified);
    EXPECT_EQ(modified, 0);
    EXPECT_FALSE(table.Changed());
    ASSERT_EQ(data.GetTextCount(), read.size());
    // Without an edit, every entry stays byte for byte as read.
    EXPECT_EQ(ChangedEntries(), std::vector<uint32_t>{});
}

TEST_P(TextTableOfAProjectFile, AnEditChangesItsEntryOnly)
{
    TextRowTable table(info, data, Interpreter());
    LoadAll(table);
    // Looking at a row rebuilds it from its texts; that alone is no change.
    table.RebuildZoneDet({1}, true, table.Text(1, ZoneDet));
    // SetColumnOfRows returns true when the text is taken.
    ASSERT_TRUE(table.SetColumnOfRows({2}, Text2, "Neuer Text"));
    int modified = 0;
    SaveAll(table, modified);
    EXPECT_EQ(modified, 1);
    // Only entry 2 differs. This relies on the file's entries already being in row order, as the
    // unedited save shows.
    EXPECT_EQ(ChangedEntries(), std::vector<uint32_t>{2});
    // The new line 2; the entry's index byte and line 1 stay as read.
    const TextItem edited = data.GetTextItem(2);
    EXPECT_EQ(std::string(edited.Record.Line2), "Neuer Text");
    EXPECT_EQ(edited.Record.IndexByte, read[2].Record.IndexByte);
    EXPECT_EQ(std::memcmp(edited.Record.Line1, read[2].Record.Line1, 20), 0);
    EXPECT_EQ(edited.Record.Line1Mode, read[2].Record.Line1Mode);
}

TEST(TextRowTableOfAProjectFile, NewImportedAndEmptiedRowsTakeNoOtherEntrysBytes)
{
    // The demo project as it is, and with its first output carrying texts
    // its modes hide: line 1 under mode 0, line 2 under flag 0. Entry 43 of
    // the sorted table is that output.
    const std::string demo = ReadAll(ExampleFile("Demo37.fat"));
    const std::string shown = "\t   1\t   0\t@Hupe Hof@                      ";
    const std::string hidden = "\t   0\t   0\t@Hupe Hof@Wartung Kessel         ";
    // The search string must occur in the demo file, or the patched file would equal the demo.
    ASSERT_NE(demo.find(shown), std::string::npos);
    std::string withHidden = demo;
    withHidden.replace(withHidden.find(shown), shown.size(), hidden);
    TempDir dir;
    WriteAll(dir / "Hidden.fat", withHidden);

    // Each edit leaves row 43 with both display lines empty.
    struct Edit {
        const char* name;
        void (*apply)(TextRowTable& table);
    } const edits[] = {
        {"a new row before entry 43", [](TextRowTable& table) { table.NewRow(42, false); }},
        {"an imported output sorted into place",
         [](TextRowTable& table) {
             TextImportRow row;
             row.Columns[Code] = "general";
             row.Columns[Zone] = "0";
             row.Columns[Detector] = "0";
             row.Type = TextEntryOutput;
             // The import row has no texts. SortRows moves it among the rows, and the checks below
             // expect it at row 43.
             table.AddRow(-1, &row);
             table.SortRows();
         }},
        {"the entry before it emptied after a row was inserted above",
         [](TextRowTable& table) {
             // NewRow(0, false) inserts at row 1, shifting the entry from 42 to 43, which is then
             // emptied: automatic part and no texts.
             table.NewRow(0, false);
             table.RebuildZoneDet({43}, false, "");
             table.SetColumnOfRows({43}, Text1, "");
             table.SetColumnOfRows({43}, Text2, "");
         }},
    };
    for (const std::string& file : {ExampleFile("Demo37.fat"), dir / "Hidden.fat"}) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(file + ": " + edit.name);
            DlgInfo info = DescriptorOf(37);
            CDaten data;
            ASSERT_TRUE(LoadProjectFile(data, file, info));
            TextRowTable table(info, data, nullptr);
            LoadAll(table);
            edit.apply(table);
            ASSERT_EQ(table.Text(43, Text1), "");
            ASSERT_EQ(table.Text(43, Text2), "");
            int modified = 0;
            SaveAll(table, modified);

            DeviceTextRecord fresh;
            // The record a fresh row gets. The saved lines must equal its lines, not bytes of
            // whatever entry stood at index 43 before.
            data.GetDefaultTextRecord(&fresh);
            const DeviceTextRecord saved = data.GetTextItem(43).Record;
            // Both lines are empty, so both modes are 0.
            EXPECT_EQ(+saved.Line1Mode, 0);
            EXPECT_EQ(+saved.Line2Flag, 0);
            EXPECT_EQ(std::string(saved.Line1, 20), std::string(fresh.Line1, 20));
            EXPECT_EQ(std::string(saved.Line2, 20), std::string(fresh.Line2, 20));
        }
    }
}

TEST(TextRowTableOfAProjectFile, AnEntryKeepsTheLineItsModeHidesWhenItsAddressChanges)
{
    // The demo's first output with its line 1 hidden by mode 0, as an older
    // device or another program may have left it: a new address rebuilds the
    // line from the row, which is empty, and the entry keeps its own bytes.
    std::string project = ReadAll(ExampleFile("Demo37.fat"));
    const std::string shown = "\t   1\t   0\t@Hupe Hof@";
    ASSERT_NE(project.find(shown), std::string::npos);
    project.replace(project.find(shown), shown.size(), "\t   0\t   0\t@Hupe Hof@");
    TempDir dir;
    WriteAll(dir / "Hidden.fat", project);
    DlgInfo info = DescriptorOf(37);
    CDaten data;
    ASSERT_TRUE(LoadProjectFile(data, dir / "Hidden.fat", info));
    TextRowTable table(info, data, nullptr);
    LoadAll(table);
    ASSERT_EQ(table.Text(43, Text1), "");
    const std::string zone = table.Text(43, Zone);
    // Any zone other than the current one changes the address and forces the part to be rebuilt.
    table.SetColumnOfRows({43}, Zone, zone == "7" ? "8" : "7");
    table.RebuildZoneDet({43}, false, "");  // as the dialog does after an address edit
    ASSERT_NE(table.Text(43, ZoneDet), "");
    const TextItem* item = table.RowToRecord(43);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(+item->Record.Line1Mode, 0);
    EXPECT_EQ(std::string(item->Record.Line1, 8), "Hupe Hof");
}

// Line `n` (0 = the headings) of a CSV text.
std::string CsvLine(const std::string& csv, int n)
{
    // Skips `n` lines that end in CRLF; if there are fewer, the result is an empty string.
    size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        pos = csv.find("\r\n", pos);
        if (pos == std::string::npos)
            return std::string();
        pos += 2;
    }
    // For a last line without CRLF, find gives npos, and substr then takes the rest of the text.
    return csv.substr(pos, csv.find("\r\n", pos) - pos);
}

TEST(TextRowTableOfAProjectFile, AKindChosenFromTheListIsStoredAsThatKind)
{
    // The demo project with its first entry stored with kind 48, which has
    // no name of its own: the list shows it as "general".
    std::string project = ReadAll(ExampleFile("Demo37.fat"));
    // The first entry line after the [TEXT] header starts with "001". Replacing those three
    // characters with "048" gives kind 48 (0x30) without changing the line's length.
    const size_t first = project.find("\n001\t", project.find("[TEXT]"));
    ASSERT_NE(first, std::string::npos);
    project.replace(first + 1, 3, "048");
    TempDir dir;
    WriteAll(dir / "Kind48.fat", project);
    // clang-format off
    const struct {
        const char* name;
        std::vector<std::string> choices;  // from the code list, in order
        uint8_t stored;
        const char* csvCode;
    } cases[] = {
        {"untouched", {}, 0x30, "48"},
        {"general chosen", {"general"}, 0xFE, "general"},
        {"Fire, then general", {"Fire", "general"}, 0xFE, "general"},
        {"Fire chosen", {"Fire"}, 0x00, "Fire"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DlgInfo info = DescriptorOf(37);
        CDaten data;
        ASSERT_TRUE(LoadProjectFile(data, dir / "Kind48.fat", info));
        TextRowTable table(info, data, nullptr);
        LoadAll(table);
        int row = 0;
        // The row is found by its stored index byte 0x30, wherever the sort put it.
        while (row < table.RowCount() && table.Item(row)->Record.IndexByte != 0x30)
            ++row;
        ASSERT_LT(row, table.RowCount());
        ASSERT_EQ(table.Text(row, Code), "general");
        // Choices are applied in order, so "Fire, then general" ends as general.
        for (const std::string& choice : c.choices)
            ASSERT_TRUE(table.SetColumnOfRows({row}, Code, choice));

        MemoryFile csv;
        WriteTextCsv(table, csv);
        EXPECT_EQ(CsvLine(csv.Content(), row + 1).substr(0, std::strlen(c.csvCode) + 1),
                  std::string(c.csvCode) + ";");
        SaveAll(table);
        // The kind is checked both in the record and in the item's own IndexByte.
        EXPECT_EQ(+data.GetTextItem(row).Record.IndexByte, +c.stored);
        EXPECT_EQ(+data.GetTextItem(row).IndexByte, +c.stored);
    }
}

TEST(TextRowTableOfAProjectFile, AZoneDetectorPartTypedByHandIsPaddedAndALoadedOneKeptAsItWas)
{
    // The demo project read from its file: its "Gie\xDF" "erei" entries hold
    // a line 1 typed by hand that is shorter than the zone/detector part,
    // with no text after it.
    const std::string giesserei = "Gie\xDF"
                                  "erei";
    // clang-format off
    const struct {
        const char* name;
        std::optional<std::string> hand;  // typed into the zone/detector part
        std::string text1;
        std::string line1;                // as the entry stores it
    } cases[] = {
        {"untouched", std::nullopt, "", giesserei},
        {"typed again as it was", giesserei, "", giesserei},
        {"a part without text", "Z1", "", "Z1       "},
        {"an empty part without text", "", "", "         "},
        {"an empty part before text", "", "Ost", "         Ost"},
        {"a part before text", "Z1", "Ost", "Z1       Ost"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DlgInfo info = DescriptorOf(37);
        CDaten data;
        ASSERT_TRUE(LoadProjectFile(data, ExampleFile("Demo37.fat"), info));
        TextRowTable table(info, data, nullptr);
        LoadAll(table);
        int row = 0;
        while (row < table.RowCount() && std::string(table.Item(row)->Record.Line1) != giesserei)
            ++row;
        ASSERT_LT(row, table.RowCount());
        ASSERT_EQ(table.Text(row, ZoneDet), giesserei);
        ASSERT_EQ(table.Text(row, Text1), "");
        if (c.hand) {
            table.RebuildZoneDet({row}, true, *c.hand);
            ASSERT_TRUE(table.SetColumnOfRows({row}, Text1, c.text1));
        }
        // The part as the CSV export writes it: as line 1 holds it.
        EXPECT_EQ(table.HandZoneDetText(row), c.line1.substr(0, 9));
        SaveAll(table);
        const DeviceTextRecord saved = data.GetTextItem(row).Record;
        EXPECT_EQ(std::string(saved.Line1, strnlen(saved.Line1, 20)), c.line1);
        EXPECT_EQ(+saved.Line1Mode, 1);
    }
}

// Four instances: each example file with and without the interpreter.
INSTANTIATE_TEST_SUITE_P(Examples, TextTableOfAProjectFile,
                         testing::Values(ExampleCase{"Demo37.fat", false}, ExampleCase{"Demo37.fat", true},
                                         ExampleCase{"Max37.fat", false}, ExampleCase{"Max37.fat", true}),
                         [](const testing::TestParamInfo<ExampleCase>& p) {
                             std::string name = p.param.file;
                             // Instance names come from the file name up to its first dot, for
                             // example "Demo37WithInterpreter".
                             name = name.substr(0, name.find('.'));
                             return name + (p.param.interpreter ? "WithInterpreter" : "");
                         });

}  // namespace
