// The free comment at the head of the project file.

#include <gtest/gtest.h>

#include "model/Comment.h"
#include "platform/MemoryFile.h"

namespace {

struct ReadResult {
    bool ok;
    std::string text;
    uint64_t pos;
};

// The comment is preset to "stale" and the file is parked halfway, so each result shows whether
// the reader seeks to the start itself and whether a failed read clears the old text.
ReadResult Read(const std::string& content)
{
    MemoryFile f(content);
    f.Seek(static_cast<int64_t>(content.size() / 2), SeekFrom::Begin);  // reader seeks itself
    CComment c;
    c.SetComment("stale");
    bool ok = c.ReadSection(f);
    return {ok, c.GetComment(), f.GetPosition()};
}

}  // namespace

// A successful read leaves the position on the next header's '[' or at the end of the file, ready
// for the next section. The text keeps its line ends, including the empty line before the header.
TEST(CommentTest, ReadCases)
{
    // Read() starts the reader in the middle of the file: a file without a
    // comment leaves the position there.
    // clang-format off
    const struct { const char* name; std::string in; bool ok; std::string text; uint64_t pos; } cases[] = {
        {"comment then header", " note\r\n\r\n[LED]  \r\n", true, " note\r\n\r\n", 9},
        {"line ends skipped first", "\r\n\n two\r\n[LED]", true, " two\r\n", 9},
        {"[ inside a line is text", " a [CODE] b\r\n x[y\r\n[LED]", true, " a [CODE] b\r\n x[y\r\n", 19},
        {"[ after a lone CR begins a line", " a\r[LED]", true, " a\r", 3},
        {"no leading blank", "note\r\n[LED]", false, "", 5},
        {"file starts with header", "[LED]  \r\n", false, "", 4},
        {"empty comment written form", "\r\n\r\n[LED]", false, "", 4},
        {"empty file", "", false, "", 0},
        {"only line ends", "\r\n\r\n", false, "", 2},
        {"comment up to end of file", " all", true, " all", 4},
    };
    // clang-format on
    for (const auto& c : cases) {
        ReadResult r = Read(c.in);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.pos, c.pos) << c.name;
    }
}

// Writing brings the text into the form the reader accepts. A lone LF becomes CRLF, and every line
// that lacks a leading blank gets one, so no line can start with '[' and be taken for a header. An
// empty line ends the section.
TEST(CommentTest, WriteRepairsLineEndsAndLeadingBlanks)
{
    // clang-format off
    const struct { std::string text, written; } cases[] = {
        {"", "\r\n\r\n"},
        {" a\nb", " a\r\nb\r\n\r\n"},
        {"\n a", " \r\n a\r\n\r\n"},
        {"\n", "\n\r\n\r\n"},  // nothing but line ends: no comment, and no blank
        {"\r\n\r\n", "\r\n\r\n"},
        {" a\r\n", " a\r\n"},
        {" a\r\n\n", " a\r\n\r\n"},
        {"no blank", " no blank\r\n\r\n"},
        {"[LED] first", " [LED] first\r\n\r\n"},
        {" a\r\n[LED] b\r[c\n[d", " a\r\n [LED] b\r [c\r\n [d\r\n\r\n"},
        {" a [b] c", " a [b] c\r\n\r\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        CComment comment;
        comment.SetComment(c.text);
        MemoryFile f;
        EXPECT_TRUE(comment.WriteSection(f));
        EXPECT_EQ(f.Content(), c.written);
        EXPECT_EQ(comment.GetComment(), c.written);  // the stored text keeps the repair
    }
}

TEST(CommentTest, RoundTripKeepsTextWithBrackets)
{
    CComment comment;
    comment.SetComment(" Floor [2] plan\r\n see [CODE] table\r\n");
    MemoryFile f;
    ASSERT_TRUE(comment.WriteSection(f));
    // A header appended after the comment ends it, just as the next section would.
    f.Write("[LED]  \r\n", 9);
    CComment back;
    EXPECT_TRUE(back.ReadSection(f));
    EXPECT_EQ(back.GetComment(), comment.GetComment());
}

TEST(CommentTest, CommentFromADeviceReadsBackAsStored)
{
    // The header-data area of an older device: printable bytes and line
    // ends, with no blank at the start of a line, or nothing but line ends.
    const std::string images[] = {
        "Umbau 2019\r\nHalle 1\r\n",
        "[LED] geprueft\r\nok",
        "\r\n\r\nnach Leerzeilen",
        "  \n  \n",
    };
    // Device text has no leading blanks. Stored through SetDeviceImage, it must still write and
    // read back unchanged.
    for (const std::string& image : images) {
        SCOPED_TRACE(image);
        CComment comment;
        comment.SetDeviceImage(reinterpret_cast<const uint8_t*>(image.data()),
                               static_cast<uint32_t>(image.size()));
        MemoryFile f;
        ASSERT_TRUE(comment.WriteSection(f));
        f.Write("[LED]  \r\n", 9);
        CComment back;
        EXPECT_TRUE(back.ReadSection(f));
        EXPECT_EQ(back.GetComment(), comment.GetComment());
        // The reader stops just before the nine-byte header that was appended.
        EXPECT_EQ(f.GetPosition(), f.GetLength() - 9);
    }
}

TEST(CommentTest, DeviceImage)
{
    CComment c;
    // The tab, the '{', the byte 0xE4 and the zero byte are dropped. Blanks, letters, the CRLF and
    // the 'B' after the zero stay.
    const uint8_t in[] = {' ', 'a', '\t', 'z', '{', 0xE4, '\r', '\n', 0x00, 'B'};
    EXPECT_TRUE(c.SetDeviceImage(in, sizeof in));
    EXPECT_EQ(c.GetComment(), " az\r\nB");
    uint8_t out[4];
    uint32_t length = sizeof out;
    // GetDeviceImage copies no more than the room given in length and sets length to the number of
    // bytes copied: 4 of 6 here, and all 6 below.
    c.GetDeviceImage(out, length);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), " az\r");
    uint8_t big[32];
    length = sizeof big;
    c.GetDeviceImage(big, length);
    EXPECT_EQ(length, 6u);
}

TEST(CommentTest, FileErrorsPassOutOfTheReader)
{
    MemoryFile f(" note\r\n[LED]");
    f.SetReadFailAt(3);
    CComment c;
    // A read failure at byte 3 comes out of ReadSection as a FileException, while a write that
    // hits the two-byte limit returns false.
    EXPECT_THROW(c.ReadSection(f), FileException);
    MemoryFile w;
    w.SetWriteLimit(2);
    c.SetComment(" note");
    EXPECT_FALSE(c.WriteSection(w));
}
