/*
 * Checks the resource-string layer: the sorted string table and lookup by LoadResString, stepping
 * through numbered runs with StrIdAt, the fixed-width event type names, printf-style formatting
 * into a std::string and the parts of the document string. The table tests walk every entry from
 * StringTableBegin to StringTableEnd and compare its text with what the lookup returns, so a
 * missing or misplaced entry is reported by its id. The other tests pin exact bytes, including
 * trailing blanks, CR-LF pairs and single high bytes, because callers use these texts verbatim.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "res/ResString.h"
#include "res/StringTable.h"

namespace {

TEST(StringTable, IdsStrictlyAscendingSoLookupFindsEveryEntry)
{
    const StringTableEntry* begin = StringTableBegin();
    const StringTableEntry* end = StringTableEnd();
    // An empty table would let the loop below pass without checking anything, so at least one
    // entry is required first.
    ASSERT_LT(begin, end);
    for (const StringTableEntry* e = begin; e != end; ++e) {
        ASSERT_NE(e->text, nullptr) << e->id;
        if (e != begin) {
            // Strictly less, so a duplicate id fails here as well as a swapped pair; the id
            // printed is the last one before the break.
            EXPECT_LT((e - 1)->id, e->id) << "out of order or duplicate after " << (e - 1)->id;
        }
        // The binary search must reach every entry, not only the ones a
        // partly sorted table happens to leave in place.
        EXPECT_EQ(LoadResString(static_cast<StrId>(e->id)), std::string(e->text)) << e->id;
    }
}

TEST(LoadResString, NamedIdsReadTheTextsOfTheirNumbers)
{
    EXPECT_EQ(LoadResString(StrId::ErrorOpenFile), "Error open file.");
    EXPECT_EQ(LoadResString(StrId::ClearingFlashPages), "clearing flash pages...");
    // Texts numbered in a row are reached from the first.
    EXPECT_EQ(LoadResString(StrIdAt(StrId::ClearFlashPage1, 2)), "Clear flash page 3");
    // Code 73 after the first event type gives the same text that EventTypeName returns for code
    // 73 below.
    EXPECT_EQ(LoadResString(StrIdAt(StrId::Fire40000, 73)), "Rev. Fire");
}

TEST(StrIdAt, AStepToANumberTheTableDoesNotHoldFailsItsCheck)
{
    // 40065 lies between the event types and the next text of the table.
    EXPECT_DEBUG_DEATH(StrIdAt(StrId::Fire40000, 65), "beyond the run of texts");
    // Stepping back from the first text of a run is refused the same way as stepping past its end.
    // EXPECT_DEBUG_DEATH expects the crash only in debug builds; in other builds the call just
    // runs.
    EXPECT_DEBUG_DEATH(StrIdAt(StrId::ClearFlashPage1, -1), "beyond the run of texts");
}

TEST(LoadResString, MissingIdGivesEmptyText)
{
    // Each id lies below, between or above the numbers the table holds, and UINT_MAX is the
    // largest value the cast can produce; every one must give an empty text rather than a
    // neighbouring entry.
    for (unsigned id : {0u, 1u, 127u, 29999u, 30002u, 40065u, 40098u, 99999u, UINT_MAX})
        EXPECT_EQ(LoadResString(static_cast<StrId>(id)), "") << id;
}

TEST(LoadResString, TextsAreByteExact)
{
    struct Case {
        unsigned id;
        std::string text;
    };
    // One sample per range of ids. The expected strings keep the embedded newlines, CR-LF pairs,
    // double and trailing blanks, so a change to any byte of a text fails.
    const Case cases[] = {
        {128, "Kestrel3 for Windows\nConfiguration file\nKestrel3\n\n\nKestrel3.Document\nKestrel3 Document"},
        {30004, "Unable to create configuration file '.fat'\n'.$$$' file contains the current data."},
        {30008, "Save changes to "},  // trailing blank: the title follows
        {31012, "Error writing Text data.\n Data wasn't updated!"},
        {31101, "Data transfer aborted! Incomplete data. \nNo data saved!"},
        {31502, "even"},
        {33001, "Reading out the event hinstory is supported only for FATOnyx!"},
        {35514, "Clear flash page 2"},
        {36014, "Error accessing the Varnex DLL"},
        {37000, " FAT text data"},
        {38129, "unknown error!"},
        {40099, "unknown!  "},
        {41027, "Jena, L\xFC"
                "beck, M\xFCnchen, PSS100-300 (DBM plettac)"},
        {41037, "Expert"},
        {42120, "Note:\r\nThe outputs of the panel to drive the FBF LEDs are connected either with UB "
                "or with ground potential (GND). \r\nIn the first case the output is driven with a low "
                "active signal (switching to GND), in the second case the output is driven with a "
                "high active signal (switching to UB)."},
        {42315, "FBP  audible alarm device off key"},
        {43003, "AE"},
        {44122, "The binary customer data was saved as \"%s\"."},
        {44156, "SIO max"},
        {57344, "Kestrel3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadResString(static_cast<StrId>(c.id)), c.text) << c.id;
}

// Every code from 0 to 255 is checked. Named codes read their text, other codes below 64 and code
// 255 read the dash placeholder, and codes 64 to 254 read the unknown text.
TEST(EventTypeName, EveryCode)
{
    // clang-format off
    const std::map<unsigned, std::string> named = {
        {0, "Fire      "},     {1, "Fault     "},     {2, "Intern    "},     {3, "Enable    "},
        {4, "Reset     "},     {5, "Absent    "},     {7, "Input     "},     {8, "Zone      "},
        {9, "Disarmed  "},     {10, "Armed     "},    {11, "Disarmed  "},    {12, "Armed     "},
        {15, "PowerErr  "},    {16, "Power OK  "},    {17, "Accu-Err  "},    {18, "Accu OK   "},
        {19, "Disabled  "},    {20, "Detector  "},    {21, "Module    "},    {22, "Main      "},
        {23, "Panel     "},    {24, "Location  "},    {26, "Rout.off  "},    {27, "Rout. on  "},
        {28, "Piez.Off  "},    {29, "PiezoDis  "},    {30, "Piezo On  "},    {31, "Day       "},
        {32, "Night     "},    {33, "SysFault  "},    {34, "BusFault  "},    {36, "Evacuate  "},
        {37, "Tech.al.  "},    {38, "Revision  "},    {39, "Fire      "},    {40, "Relais    "},
        {41, "Intrusio  "},    {42, "Attack    "},    {43, "Sabotage  "},    {44, "Gas       "},
        {47, "Prealarm  "},    {48, "Activate  "},    {51, "Prealarm  "},    {52, "Prealarm  "},
        {53, "Prealarm  "},    {73, "Rev. Fire"},
    };
    // clang-format on
    for (unsigned code = 0; code <= 255; ++code) {
        std::string expected;
        if (auto it = named.find(code); it != named.end())
            expected = it->second;
        else if (code < 64 || code == 255)
            expected = "------    ";
        else
            expected = "unknown!  ";
        const std::string name = EventTypeName(code);
        EXPECT_EQ(name, expected) << code;
        // All names are padded to ten characters except code 73, which is one short, so
        // fixed-width output cannot assume ten.
        EXPECT_EQ(name.size(), code == 73 ? 9u : 10u) << code;
    }
    // Codes above 255 fall back to the unknown text instead of being truncated to a byte, which
    // would turn 256 into code 0.
    for (unsigned code : {256u, 1000u, 0x10000u, UINT_MAX})
        EXPECT_EQ(EventTypeName(code), "unknown!  ") << code;
}

// Both calls in one expression, and a later call, must leave earlier results unchanged, which a
// result held in one shared buffer would not.
TEST(EventTypeName, TwoCallsInOneExpressionKeepTheirOwnTexts)
{
    EXPECT_EQ(EventTypeName(0) + "|" + EventTypeName(1), "Fire      |Fault     ");
    const std::string first = EventTypeName(73);
    EventTypeName(64);
    EXPECT_EQ(first, "Rev. Fire");
}

TEST(FormatNewString, FormatsIntoANewString)
{
    // An empty argument gives an empty string, not a failure.
    EXPECT_EQ(FormatNewString("%s", ""), "");
    EXPECT_EQ(FormatNewString("100%%"), "100%");
    // The unknown text keeps its two trailing blanks, so with the blank in the format three blanks
    // come before the parenthesis.
    EXPECT_EQ(FormatNewString("%s (0x%.2X)", LoadResString(StrId::Unknown).c_str(), 0x2A),
              "unknown!   (0x2A)");
    // A format taken from the table takes its two int arguments in order.
    EXPECT_EQ(FormatNewString(LoadResString(StrId::FatVelaTextLimitReached).c_str(), 4010, 4011),
              "FATVela text limit reached!\nMax. number of texts: 4010\nYour number of texts: 4011");
    // Windows-1252 bytes pass through unchanged.
    EXPECT_EQ(FormatNewString("%s", "M\xFCnchen"), "M\xFCnchen");
}

TEST(FormatNewString, LongOutputIsNotCut)
{
    const std::string big(100000, 'x');
    const std::string out = FormatNewString("[%s|%d|%s]", big.c_str(), -12345, big.c_str());
    // Each copy adds 100000 bytes, and the literal parts "[", "|-12345|" and "]" add 1 + 8 + 1 =
    // 10, so the size shows nothing was cut.
    ASSERT_EQ(out.size(), 2 * big.size() + 10);
    EXPECT_EQ(out.front(), '[');
    // The middle part starts right after "[" and the first copy, at offset 100001.
    EXPECT_EQ(out.substr(big.size() + 1, 8), "|-12345|");
    EXPECT_EQ(out.back(), ']');
    EXPECT_EQ(out, "[" + big + "|-12345|" + big + "]");
}

}  // namespace

// The five expected texts are the first, second, third, sixth and seventh newline-separated fields
// of text 128 checked above; the two empty fields between them are not parts.
TEST(DocumentString, ThePartsOfTheDocumentString)
{
    const struct {
        DocumentPart part;
        const char* text;
    } cases[] = {
        {DocumentPart::WindowTitle, "Kestrel3 for Windows"},
        {DocumentPart::DocumentName, "Configuration file"},
        {DocumentPart::FileTypeName, "Kestrel3"},
        {DocumentPart::TypeId, "Kestrel3.Document"},
        {DocumentPart::TypeName, "Kestrel3 Document"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentString(c.part), c.text) << static_cast<int>(c.part);
}
