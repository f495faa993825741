// Display character mapping and the character records of a download image.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/Prompt.h"
#include "support/RecordingPrompt.h"
#include "transfer/KdfEncoder.h"
#include "transfer/KdfImage.h"
#include "transfer/KdfParser.h"
#include "transfer/SpecialCharTable.h"

// LookupPcChar turns a display code into a PC character: 0x0F comes back as '?', 0x41 passes
// unchanged, and the table codes 0x08 and 0x03 give their own PC characters.
TEST(SpecialChars, LookupPcChar)
{
    EXPECT_EQ(LookupPcChar(0x0F), '?');
    EXPECT_EQ(LookupPcChar(0x41), 0x41);
    EXPECT_EQ(LookupPcChar(0x08), 0xE4);
    EXPECT_EQ(LookupPcChar(0x03), 0xF4);
}

// CharacterRecordCount picks how many leading entries of SpecialCharTable become records. Each
// record and its map entry copy the table's index, display code, PC character and a sample glyph
// row, in table order.
TEST(SpecialChars, RecordCountsFollowTheLanguage)
{
    for (int language : {0, 1, 7, 9}) {
        KdfImage image;
        AddCharacterRecords(image, CharacterRecordCount(language), false);
        // Language 7 is the only one tried that takes the longer table (11 entries); 0, 1 and 9
        // take 7.
        const size_t expected = language == 7 ? 11 : 7;
        ASSERT_EQ(image.m_chars.size(), expected);
        ASSERT_EQ(image.m_charMaps.size(), expected);
        for (size_t i = 0; i < expected; ++i) {
            EXPECT_EQ(image.m_chars[i].index, SpecialCharTable[i].index);
            EXPECT_EQ(image.m_chars[i].displayCode, SpecialCharTable[i].displayCode);
            EXPECT_EQ(image.m_chars[i].rows[6], SpecialCharTable[i].rows[6]);
            EXPECT_EQ(image.m_charMaps[i].displayCode, SpecialCharTable[i].displayCode);
            EXPECT_EQ(image.m_charMaps[i].pcChar, SpecialCharTable[i].pcChar);
        }
    }
}

// The three lists pin which combinations of kind bits and bit counts switch seven-bit mode; only
// the middle list does.
TEST(SpecialChars, SevenBitModeChangesOnlyTheCharacterMap)
{
    const SioKindBits panelOnly[] = {{0x80, 7}, {0x80, 7}};
    const SioKindBits sevenBits[] = {{0x80, 8}, {0x01, 7}, {0x02, 8}};
    const SioKindBits eightBits[] = {{0x03, 8}, {0x01, 7}};
    EXPECT_FALSE(IsSevenBitMode(panelOnly, 2));
    EXPECT_TRUE(IsSevenBitMode(sevenBits, 3));
    EXPECT_FALSE(IsSevenBitMode(eightBits, 2));

    KdfImage image;
    // In seven-bit mode only the map entries get substitutes ('u', 's', '?'). The character record
    // keeps its PC character, so ToDisplayCode still finds 0x0C for 0xFC.
    AddCharacterRecords(image, 11, true);
    EXPECT_EQ(image.m_charMaps[4].displayCode, 0x0C);
    EXPECT_EQ(image.m_charMaps[4].pcChar, 'u');
    EXPECT_EQ(image.m_charMaps[6].pcChar, 's');
    EXPECT_EQ(image.m_charMaps[7].pcChar, '?');
    EXPECT_EQ(image.m_chars[4].pcChar, 0xFC);
    EXPECT_EQ(image.ToDisplayCode(0xFC), 0x0C);
}

// Round trip with both table sizes: every byte that is not itself a special display code must
// survive conversion to display codes and back, in both lines.
TEST(SpecialChars, PcToDisplayToPcIsIdentityOutsideTheSpecialRange)
{
    for (size_t count : {size_t(7), size_t(11)}) {
        KdfImage image;
        AddCharacterRecords(image, count, false);
        for (int c = 0; c < 256; ++c) {
            bool special = false;
            for (const TKDChar& z : image.m_chars)
                special = special || z.displayCode == c;
            // A byte equal to a display code would turn into its PC character on the way back, so
            // it cannot round-trip.
            if (special)
                continue;
            TKDText& t = image.AddRecord<TKDText>();
            t.line1[c % 20] = uint8_t(c);
            t.line2[19 - c % 20] = uint8_t(c);
        }
        const std::vector<TKDText> before = image.m_texts;
        image.TextsToDisplayCodes();
        image.TextsToPcChars();
        ASSERT_EQ(image.m_texts.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(0, std::memcmp(image.m_texts[i].line1, before[i].line1, 20)) << i;
            EXPECT_EQ(0, std::memcmp(image.m_texts[i].line2, before[i].line2, 20)) << i;
        }
    }
}

// Builds a complete encoded image so that the conversion done by BuildKdfImage and the parser's
// reading of the result are both covered.
TEST(SpecialChars, UmlautTravelsAsDisplayCodeAndBack)
{
    KdfImage image;
    image.InitHeader();
    AddCharacterRecords(image, 7, false);
    TKDText& t = image.AddRecord<TKDText>();
    t.line1[2] = 0xF6;
    t.line2[0] = 0x08;  // already a display code in the project text
    KdfEncodedImage enc;
    ASSERT_TRUE(BuildKdfImage(image, false, enc));
    const size_t at = image.m_header.Find('T')->offset;
    EXPECT_EQ(enc.image[at + 15 + 2], 0x0A);
    // A byte that already is a display code goes out unchanged.
    EXPECT_EQ(enc.image[at + 35], 0x08);

    // The parser takes the fixed header and the records as two separate spans, split at the
    // header's length.
    const size_t h = image.m_header.fixed.length;
    RecordingPrompt prompt;
    KdfParser parser(enc.image.data(), h, enc.image.data() + h, enc.image.size() - h, prompt);
    std::unique_ptr<KdfImage> back = parser.Parse();
    ASSERT_TRUE(back) << prompt.All();
    // An empty prompt log means the parser raised no complaint about the image.
    EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
    back->TextsToPcChars();
    EXPECT_EQ(back->m_texts[0].line1[2], 0xF6);
    // On the way back the former display code 0x08 becomes its PC character, so the project text
    // no longer holds 0x08.
    EXPECT_EQ(back->m_texts[0].line2[0], 0xE4);
}

// Lexor and code-text lists go through the same mapping, including the last column (19) of a code
// text.
TEST(SpecialChars, LanguageTextListsAreConverted)
{
    KdfImage image;
    AddCharacterRecords(image, 7, false);
    image.AddRecord<TKDLexor>().text[0] = 0xDF;
    image.AddRecord<TKDCodeText>().text[19] = 0xC4;
    image.ListTextsToDisplayCodes(image.m_lexors);
    image.ListTextsToDisplayCodes(image.m_codeTexts);
    EXPECT_EQ(image.m_lexors[0].text[0], 0x0E);
    EXPECT_EQ(image.m_codeTexts[0].text[19], 0x09);
}

// Missing and empty files add nothing. A 3-byte file gives a zero-padded record with index 1. The
// 4000-byte file keeps at least its first 3075 bytes.
TEST(SpecialChars, CharacterSetFromFile)
{
    const std::string dir = testing::TempDir();
    const std::string shortFile = dir + "kestrel_short.chs";
    const std::string emptyFile = dir + "kestrel_empty.chs";
    const std::string longFile = dir + "kestrel_long.chs";
    std::ofstream(shortFile, std::ios::binary) << "ABC";
    std::ofstream(emptyFile, std::ios::binary);
    {
        std::ofstream f(longFile, std::ios::binary);
        for (int i = 0; i < 4000; ++i)
            f.put(char(i % 251));
    }
    KdfImage image;
    EXPECT_FALSE(AddCharSetFromFile(image, dir + "kestrel_missing.chs"));
    EXPECT_FALSE(AddCharSetFromFile(image, emptyFile));
    EXPECT_TRUE(image.m_charSets.empty());
    ASSERT_TRUE(AddCharSetFromFile(image, shortFile));
    EXPECT_EQ(image.m_charSets[0].data[2], 'C');
    EXPECT_EQ(image.m_charSets[0].data[3], 0);
    EXPECT_EQ(image.m_charSets[0].index, 1);
    ASSERT_TRUE(AddCharSetFromFile(image, longFile));
    EXPECT_EQ(image.m_charSets[1].data[3074], 3074 % 251);
    std::remove(shortFile.c_str());
    std::remove(emptyFile.c_str());
    std::remove(longFile.c_str());
}
