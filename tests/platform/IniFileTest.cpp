/*
 * Tests CIniFile reading and writing, and PathToMessageText. Each test writes a file into a
 * TempDir with WriteAll and builds a CIniFile on its path. It then checks what GetString and
 * GetInt return, or the bytes ReadAll finds after WriteString and WriteInt. Together they pin down
 * case-insensitive lookups, trimmed and unquoted values, defaults for missing or bad entries, CRLF
 * output that keeps other lines, and the rejection of line breaks. The last test turns UTF-8 paths
 * into single-byte message text with question marks.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "platform/PathText.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

TEST(IniFile, ReadsAWindowsWrittenFileWithProfileRules)
{
    TempDir dir;
    const std::string path = dir.File("kestrel.ini");
    // One file holds each case the reader must handle: a leading mark, a comment line, blanks
    // around key and value, a trailing backslash, an empty value, quoted values and a section that
    // appears twice.
    WriteAll(path, "\xEF\xBB\xBF[Common]\r\n"
                   "; written on Windows, saved as UTF-8 with its mark\r\n"
                   "Port=3\r\n"
                   "  Baud =  19200  \r\n"
                   "Parity=e\r\n"
                   "Path=C:\\Firmware\\\r\n"
                   "Language=EN\r\n"
                   "[KANTA37]\r\n"
                   "Spalte 0=120\r\n"
                   "Empty=\r\n"
                   "Quoted= \"C:\\Program Files\\\" \r\n"
                   "Single='x y'\r\n"
                   "Unpaired=\"x\r\n"
                   "[Common]\r\n"
                   "Twice=only the first section counts\r\n");
    CIniFile ini(path);
    // clang-format off
    struct Case {
        // Quotes around a whole value are dropped, whether double or single. An unpaired quote
        // stays. Only the first [Common] is searched, so Twice gives the default.
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Common", "Port", "3"},        {"common", "BAUD", "19200"},
        {"Common", "Parity", "e"},      {"Common", "Path", "C:\\Firmware\\"},
        {"COMMON", "language", "EN"},   {"Kanta37", "spalte 0", "120"},
        {"Kanta37", "Empty", ""},       {"Kanta37", "Missing", "dflt"},
        {"Nowhere", "Port", "dflt"},
        {"Kanta37", "Quoted", "C:\\Program Files\\"}, {"Kanta37", "Single", "x y"},
        {"Kanta37", "Unpaired", "\"x"},   {"Common", "Twice", "dflt"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ini.GetString(c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
}

TEST(IniFile, NumbersFallBackToTheirDefaults)
{
    TempDir dir;
    const std::string path = dir.File("kestrel.ini");
    WriteAll(path, "[Common]\nGood=57600\nNeg=-1\nEmpty=\nText=abc\nTrail=12ab\nHuge=99999999999\n"
                   "Sign=-\n");
    // The leading digits are taken, so "12ab" gives 12. An empty value, text, a lone minus sign,
    // 99999999999 (beyond int32) and a missing key all give the default of 7.
    CIniFile ini(path);
    // clang-format off
    struct Case {
        const char* key;
        int32_t expected;
    } cases[] = {{"Good", 57600}, {"Neg", -1},    {"Empty", 7},  {"Text", 7},
                 {"Trail", 12},   {"Huge", 7},    {"Sign", 7},   {"Absent", 7}};
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ini.GetInt("Common", c.key, 7), c.expected) << c.key;
}

TEST(IniFile, WritesCrLfAndKeepsOtherLines)
{
    TempDir dir;
    const std::string path = dir.File("kestrel.ini");
    // The section is in lower case and the key in upper case with blanks, to show how a write
    // treats an existing line.
    WriteAll(path, "; note\n[common]\nPORT = 2\nOther=x\n[Kanta37]\nSpalte 0=5\n");
    CIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("Common", "Port", "4"));
    ASSERT_TRUE(ini.WriteInt("Common", "Baud", 57600));
    ASSERT_TRUE(ini.WriteInt("Kanta20", "Spalte 0", -1));
    // Port=4 replaces the existing line in place, spelled as the caller gave it. Baud is appended
    // at the end of its section, before [Kanta37]. Kanta20 is a new section at the end. Every line
    // now ends in CRLF, the comment included.
    EXPECT_EQ(ReadAll(path),
              "; note\r\n[common]\r\nPort=4\r\nOther=x\r\nBaud=57600\r\n[Kanta37]\r\nSpalte 0=5\r\n"
              "[Kanta20]\r\nSpalte 0=-1\r\n");
    EXPECT_EQ(ini.GetInt("COMMON", "port", 0), 4);
}

TEST(IniFile, AByteOrderMarkStaysWhereItWas)
{
    TempDir dir;
    const std::string path = dir.File("kestrel.ini");
    WriteAll(path, "\xEF\xBB\xBF[Common]\r\nPort=2\r\n");
    CIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("Common", "Port", "4"));
    // The mark at the start of the file is written back in front of the rewritten text.
    EXPECT_EQ(ReadAll(path), "\xEF\xBB\xBF[Common]\r\nPort=4\r\n");

    // Two marks (files joined by an editor): the line behind them is no
    // section, before and after a write; what is written reads back.
    WriteAll(path, "\xEF\xBB\xBF\xEF\xBB\xBF[Common]\r\nPort=2\r\n");
    EXPECT_EQ(ini.GetString("Common", "Port", "none"), "none");
    ASSERT_TRUE(ini.WriteString("Common", "Baud", "9600"));
    // Baud reads back after the write, while Port still does not, so the line behind the two marks
    // stays unreadable as a section.
    EXPECT_EQ(ini.GetString("Common", "Baud", "none"), "9600");
    EXPECT_EQ(ini.GetString("Common", "Port", "none"), "none");
}

TEST(IniFile, MissingFileGivesDefaultsAndIsCreatedOnWrite)
{
    TempDir dir;
    CIniFile ini(dir.File("kestrel.ini"));
    // Without a file, every read gives the caller's default.
    EXPECT_EQ(ini.GetString("Common", "Language", "DE"), "DE");
    EXPECT_EQ(ini.GetInt("Common", "Baud", 57600), 57600);
    ASSERT_TRUE(ini.WriteString("Common", "Language", "EN"));
    // The first write creates the file with only its section and key.
    EXPECT_EQ(ReadAll(dir.File("kestrel.ini")), "[Common]\r\nLanguage=EN\r\n");

    CIniFile nowhere(dir.File("no/such/folder/kestrel.ini"));
    // A missing folder is not created, and the write returns false.
    EXPECT_FALSE(nowhere.WriteString("Common", "Port", "1"));
}

TEST(IniFile, LineBreaksNeverReachTheFile)
{
    TempDir dir;
    const std::string path = dir.File("kestrel.ini");
    CIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("Common", "Port", "1"));
    const std::string before = ReadAll(path);
    // A folder name with a line break would otherwise add a key of its own.
    EXPECT_FALSE(ini.WriteString("Common", "Path", "/fw\nPort=9"));
    EXPECT_FALSE(ini.WriteString("Common", "Path", "/fw\r"));
    EXPECT_FALSE(ini.WriteString("Common\n[X]", "Path", "/fw"));
    EXPECT_FALSE(ini.WriteString("Common", "Pa\nth", "/fw"));
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(ini.GetInt("Common", "Port", 0), 1);
}

TEST(IniFile, LongValuesAreCut)
{
    TempDir dir;
    CIniFile ini(dir.File("kestrel.ini"));
    ASSERT_TRUE(ini.WriteString("Common", "Path", std::string(400, 'x')));
    // The 400 characters are stored, but they read back as exactly CIniFile::kMaxValue characters.
    EXPECT_EQ(ini.GetString("Common", "Path", "").size(), CIniFile::kMaxValue);
}

TEST(PathText, PathsBecomeMessageText)
{
    // ASCII passes unchanged, and characters with a single-byte form become that byte. A
    // well-formed character without one becomes a single "?". Each byte of an ill-formed sequence
    // becomes a "?" of its own: two for the overlong pair, four for the sequence led by F5, and
    // the "(" after a cut sequence is kept.
    const struct {
        std::string in, out;
    } cases[] = {
        {"/home/a/b.fat", "/home/a/b.fat"},
        {"/home/J\xC3\xBCrgen/\xE2\x82\xAC.fat", "/home/J\xFCrgen/\x80.fat"},
        {"/p/\xE6\x97\xA5.fat", "/p/?.fat"},
        {"/p/\xFF\xC3", "/p/??"},
        {"/p/\xC3(", "/p/?("},
        {"/p/\xC0\xAF", "/p/??"},  // an overlong "/" is no character
        {"/p/\xF5\x80\x80\x80", "/p/????"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathToMessageText(c.in), c.out) << c.in;
}
