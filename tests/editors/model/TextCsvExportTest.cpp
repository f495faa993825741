// The text table's CSV export, byte for byte.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "editors/model/TextCsvExport.h"
#include "editors/model/TextRowTable.h"
#include "platform/MemoryFile.h"

using namespace TextTest;

namespace {

constexpr int Code = 0, Zone = 1, Detector = 2, Text1 = 4, Text2 = 5;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TextCsvExport, WritesHeadingsAndRowsAsTheGoldenFile)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    table.NewRow(-1, false);
    table.SetColumnOfRows({0}, Code, "Fire");
    table.SetColumnOfRows({0}, TextRowTable::TypeKey, "Output");
    table.SetColumnOfRows({0}, TextRowTable::SystemAddressKey, "12");
    table.SetColumnOfRows({0}, Zone, "7");
    table.SetColumnOfRows({0}, Detector, "3");
    table.RebuildZoneDet({0}, false, "");
    table.SetColumnOfRows({0}, Text1, "Hall");
    table.SetColumnOfRows({0}, Text2, "Basement;east");
    // Second row: zone/detector part typed by hand, then padded to nine.
    table.NewRow(-1, false);
    table.SetColumnOfRows({1}, Text1, "Boiler");
    table.RebuildZoneDet({1}, true, "Z1/D2");
    table.SetLine1Mode(42);

    MemoryFile file;
    WriteTextCsv(table, file);
    EXPECT_EQ(file.Content(), ReadFile(TestDir() + "TextExport.csv"));
    EXPECT_EQ(table.Line1Mode(), 42);  // the export leaves the editing state alone
}

TEST(TextCsvExport, EmptyListGivesTheHeadingLineOnly)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    MemoryFile file;
    WriteTextCsv(table, file);
    EXPECT_EQ(file.Content(), "Code;Type;Sys.Adr.;Zone;Detector;Text line 1;Text line 2;Zone/Det;\r\n");
}

TEST(TextCsvExport, KindsAndTypesWithoutANameGoOutAsTheirNumbers)
{
    // Running numbers in the index byte, as project files carry them; only
    // the kinds with a name of their own are written by name.
    Project p({{0x02, 1, 1, 1, "Halle", "Nord"},
               {0x13, 1, 2, 1, "Halle", "Ost"},
               {0xFE, 1, 3, 1, "Halle", "Sued"},
               {0x00, 1, 4, 1, "Halle", "West", 230}});
    TextRowTable table(p.info, p.data, nullptr);
    LoadAll(table);
    MemoryFile file;
    WriteTextCsv(table, file);
    EXPECT_EQ(file.Content(), "Code;Type;Sys.Adr.;Zone;Detector;Text line 1;Text line 2;Zone/Det;\r\n"
                              "2;Zone;0;1;1;;Nord;Halle;\r\n"
                              "Disabled;Zone;0;1;2;;Ost;Halle;\r\n"
                              "general;Zone;0;1;3;;Sued;Halle;\r\n"
                              "Fire;230;0;1;4;;West;Halle;\r\n");
    EXPECT_EQ(table.Text(0, Code), "general");  // the list still shows the meaning
}

TEST(TextCsvExport, FailureIsReportedAndWritesNothing)
{
    Project p;
    TextRowTable table(p.info, p.data, nullptr);
    PromptMessage failure;
    EXPECT_FALSE(ExportTextCsv(table, "/nonexistent-folder/texts.csv", failure));
    EXPECT_EQ(failure.Text, "Saving text entries as CSV data failed!");
    EXPECT_EQ(failure.Type, Box::Ok | Box::IconError);

    // A full disk half-way is a failure as well, not a silent short file.
    MemoryFile full;
    full.SetWriteLimit(10);
    EXPECT_THROW(WriteTextCsv(table, full), FileException);
}

}  // namespace
