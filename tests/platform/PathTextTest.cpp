#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/PathText.h"

TEST(PathText, WhichCodePointsHaveAWindows1252Form)
{
    // clang-format off
    const struct {
        uint32_t cp;
        int byte;  // -1: none
    } cases[] = {
        {'A', 'A'},
        {'?', '?'},  // a real question mark is no replacement
        {0x00A0, 0xA0},
        {0x00FF, 0xFF},
        {0x20AC, 0x80},  // euro sign
        {0x0152, 0x8C},  // OE ligature
        {0x0178, 0x9F},  // Y with diaeresis
        {0x0081, -1},  // a C1 control: its byte is unused in Windows-1252
        {0x009C, -1},  // a C1 control whose byte is the oe ligature's
        {0x0100, -1},
        {0x03A9, -1},  // omega
        {0xFFFD, -1},
        {0x1F525, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cp);
        EXPECT_EQ(HasCp1252Form(c.cp), c.byte >= 0);
        EXPECT_EQ(static_cast<unsigned char>(CodePointToCp1252(c.cp, '#')), c.byte >= 0 ? c.byte : '#');
        EXPECT_EQ(static_cast<unsigned char>(CodePointToCp1252(c.cp)), c.byte >= 0 ? c.byte : '?');
    }
    // UTF-8 text keeps its own question marks apart from the replacement.
    EXPECT_EQ(Utf8ToCp1252("Why? \xE6\x97\xA5 \xE2\x82\xAC", '#'), "Why? # \x80");
}

TEST(PathText, TextFilesCarryEveryWindows1252ByteThroughUtf8)
{
    // The five unused codes go out as the C1 control characters of the same
    // number, as Windows converts them, and come back as their bytes.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all), '#'), all);
    EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    EXPECT_EQ(Cp1252ToUtf8("\x80\x9C"), "\xE2\x82\xAC\xC5\x93");
    EXPECT_EQ(Utf8ToCp1252("\xC2\x80\xC2\x9C", '#'), "##");  // controls whose bytes are characters
    // A file name is no text file: a control character in it is shown as "?".
    EXPECT_EQ(PathToMessageText("a\xC2\x81.csv"), "a?.csv");
}

TEST(PathText, OnlyWellFormedSequencesAreUtf8)
{
    // The edges of the three- and four-byte forms: overlong forms below
    // them, the surrogates and code points beyond U+10FFFF are no UTF-8.
    // None of these characters has a Windows-1252 form: a sequence becomes
    // one replacement, each byte of an ill-formed one a replacement of its own.
    // clang-format off
    const struct {
        const char* bytes;
        bool utf8;
    } cases[] = {
        {"\xE0\xA0\x80", true},       // U+0800
        {"\xE0\x9F\xBF", false},      // U+07FF, overlong
        {"\xED\x9F\xBF", true},       // U+D7FF
        {"\xED\xA0\x80", false},      // U+D800, a surrogate
        {"\xEE\x80\x80", true},       // U+E000
        {"\xF0\x90\x80\x80", true},   // U+10000
        {"\xF0\x8F\xBF\xBF", false},  // U+FFFF, overlong
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        Utf8Check check;
        check.Add(c.bytes);
        EXPECT_EQ(check.IsUtf8(), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.bytes, '#'), c.utf8 ? "#" : std::string(std::strlen(c.bytes), '#'));
    }
}
