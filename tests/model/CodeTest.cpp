// The code table section and the text lists of a code entry.

#include <gtest/gtest.h>

#include "SectionTestSupport.h"
#include "model/Code.h"

using namespace sectiontest;

namespace {

// This line has five valid fields and is the same every time, so the number of entries a read
// changes equals the number of these lines it took.
const char kUsedLine[] = "0x0012   0x05   0x31  7  9\r\n";

std::string Lines(const std::string& line, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

TEST(CodeSection, DefaultTextFormIsGolden)
{
    CCode code;
    EXPECT_EQ(Written(code), ReadGolden("code_default.txt"));
    EXPECT_EQ(code.GetCodeProtocol(), 0xFF);
    EXPECT_EQ(code.CountUsedCodes(), 0);
}

TEST(CodeSection, EntriesRoundTripAndTheUsedCountIsComputed)
{
    CCode code;
    code.SetCodeProtocol(37);
    code.SetCodeEntry(0, CodeEntry{0x10, 0x01, 0x21, 0, 0});
    code.SetCodeEntry(3, CodeEntry{0, 0x2F, 0xC1, 12, 3});
    code.SetCodeEntry(15, CodeEntry{0xFFFE, 0, 0x40, 2999, 255});
    std::string text = Written(code);
    // The header line gives the protocol in hex (0x25 is 37) and the used count (0x3). An entry
    // whose first field is zero is written as a bare 0000.
    EXPECT_NE(text.find("[CODE]  \r\n0x25  0x3\r\n0x0010   0x01   0x21  0  0\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n0000   0x2f   0xc1  12  3\r\n"), std::string::npos) << text;
    // The used count comes from writing: three of the sixteen entries hold values.
    EXPECT_EQ(code.GetUsedCount(), 3);

    CCode back;
    ASSERT_TRUE(ReadFrom(back, text));
    EXPECT_EQ(back.GetCodeProtocol(), 37);
    EXPECT_EQ(back.GetUsedCount(), 3);
    for (uint8_t i = 0; i < 16; ++i)
        EXPECT_EQ(back.GetCodeEntry(i), code.GetCodeEntry(i)) << int(i);
    EXPECT_EQ(Written(back), text);
}

TEST(CodeSection, ReadCases)
{
    const std::string head = "[CODE]  \r\n0x25  0x5\r\n";
    struct Case {
        const char* name;
        std::string body;
        bool result;
        int changed;  // entries taken from the file
        const char* rest;
    } cases[] = {
        {"the used count in the file is ignored", Lines(kUsedLine, 16) + "\r\n", true, 16, "\r\n"},
        {"a line that begins with a blank keeps its entry", " keep\r\n" + Lines(kUsedLine, 15), true, 15, ""},
        {"empty lines are skipped", "\r\n\r\n" + Lines(kUsedLine, 16), true, 16, ""},
        {"fewer lines before the next header fail", Lines(kUsedLine, 15) + "[EVENT]  ;x\r\n", false, 15,
         "[EVENT]  ;x\r\n"},
        {"fewer lines before the end of the file fail", Lines(kUsedLine, 4), false, 4, ""},
        {"a line without five values fails", Lines(kUsedLine, 2) + "0x12 0x05 0x31 7\r\n", false, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCode code;
        std::string rest;
        // Each case starts from a fresh table, so CountUsedCodes equals the number of entries the
        // read changed. The protocol from the header line is kept even when the read fails.
        EXPECT_EQ(ReadFrom(code, head + c.body, &rest), c.result);
        EXPECT_EQ(code.GetCodeProtocol(), 0x25);
        EXPECT_EQ(code.CountUsedCodes(), c.changed);
        EXPECT_EQ(rest, c.rest);
    }
    CCode code;
    ASSERT_TRUE(ReadFrom(code, head + " keep\r\n" + Lines(kUsedLine, 15)));
    // The first line begins with a blank, so entry 0 stays empty and the 15 lines after it fill
    // entries 1 to 15. Writing then recomputes the used count as 0xf and drops the 0x5 that was
    // read.
    EXPECT_EQ(code.GetCodeEntry(0), CodeEntry{});
    EXPECT_EQ(code.GetCodeEntry(1), (CodeEntry{0x12, 0x05, 0x31, 7, 9}));
    EXPECT_NE(Written(code).find("0x25  0xf\r\n"), std::string::npos);
}

TEST(CodeSection, IndexesOutsideTheTableAreHarmless)
{
    CCode code;
    code.SetCodeEntry(16, CodeEntry{1, 2, 3, 4, 5});
    code.SetCodeEntry(255, CodeEntry{1, 2, 3, 4, 5});
    EXPECT_EQ(code.CountUsedCodes(), 0);
    EXPECT_EQ(code.GetCodeEntry(200), CodeEntry{});
    // Indexes past the sixteen entries give a null pointer, and the setters above wrote nothing.
    EXPECT_EQ(code.GetCodeEntryPtr(16), nullptr);
}

TEST(CodeSection, ResetKeepsProtocolAndUsedCount)
{
    CCode code;
    code.SetCodeProtocol(37);
    code.SetCodeEntry(2, CodeEntry{5, 5, 5, 5, 5});
    // Writing stores the used count. ResetCodes clears the entries but leaves that stored count at
    // 1, while CountUsedCodes counts the live table and gives 0.
    Written(code);
    code.ResetCodes();
    EXPECT_EQ(code.CountUsedCodes(), 0);
    EXPECT_EQ(code.GetCodeProtocol(), 37);
    EXPECT_EQ(code.GetUsedCount(), 1);
}

TEST(CodeTexts, ListsAndMessageKinds)
{
    EXPECT_EQ(BuzzerModeText(0), "Off");
    EXPECT_EQ(BuzzerModeText(2), "puls. On");
    EXPECT_EQ(BuzzerModeText(3), "");
    EXPECT_EQ(RelayText(1), "On");
    EXPECT_EQ(RelayText(2), "");
    EXPECT_EQ(EspaModeText(0x40), "coming");
    EXPECT_EQ(EspaModeText(0xC1), "coming + going");
    EXPECT_EQ(EspaModeText(0x80), "");
    EXPECT_EQ(CodeColumnTitle(5), "ESPA");
    EXPECT_EQ(CodeColumnTitle(6), "");
    EXPECT_EQ(MeaningText(6), "Rev. Fire");
    EXPECT_EQ(MeaningText(7), "Hint");
    // Index 9 has no meaning name and gives a bare line end.
    EXPECT_EQ(MeaningText(9), "\n");

    // clang-format off
    const struct {
        uint8_t kind;
        const char* meaning;
    } kinds[] = {{0x00, "Fire"}, {0x01, "Fault"}, {0x13, "Disabled"}, {0x2F, "Prealarm"},
                 {0x25, "Techn. Alarm"}, {0x49, "Rev. Fire"}, {0x05, "Hint"}, {0xFD, "Ignore"},
                 {0xFE, "general"}};
    // clang-format on
    for (const auto& k : kinds) {
        // For these kinds, the two functions map a kind to its text and back again.
        EXPECT_EQ(MessageKindToIndex(k.kind), k.meaning);
        EXPECT_EQ(IndexToMessageKind(k.meaning), k.kind);
    }
    // An unlisted kind falls into "general". Any text outside the list, including one with
    // different case, maps to 0xFF.
    EXPECT_EQ(MessageKindToIndex(0x42), "general");
    EXPECT_EQ(IndexToMessageKind("fire"), 0xFF);
}

}  // namespace
