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

ReadResult Read(const std::string& content)
{
    MemoryFile f(content);
    f.Seek(static_cast<int64_t>(content.size() / 2), SeekFrom::Begin);  // reader seeks itself
    CComment c;
    c.SetComment("stale");
    bool ok = c.ReadSection(f);
    return {ok, c.GetComment(), f.GetPosition()};
}

} // namespace

TEST(CommentTest, ReadCases)
{
    const struct { const char* name; std::string in; bool ok; std::string text; uint64_t pos; } cases[] = {
        {"comment then header", " note\r\n\r\n[LED]  \r\n", true, " note\r\n\r\n", 9},
        {"line ends skipped first", "\r\n\n two\r\n[LED]", true, " two\r\n", 9},
        {"[ inside a line is text", " a [CODE] b\r\n x[y\r\n[LED]", true, " a [CODE] b\r\n x[y\r\n", 19},
        {"[ after a lone CR begins a line", " a\r[LED]", true, " a\r", 3},
        {"no leading blank", "note\r\n[LED]", false, "", 1},
        {"file starts with header", "[LED]  \r\n", false, "", 1},
        {"empty comment written form", "\r\n\r\n[LED]", false, "", 5},
        {"empty file", "", false, "", 0},
        {"only line ends", "\r\n\r\n", false, "", 4},
        {"comment up to end of file", " all", true, " all", 4},
    };
    for (const auto& c : cases) {
        ReadResult r = Read(c.in);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.pos, c.pos) << c.name;
    }
}

TEST(CommentTest, WriteRepairsLineEnds)
{
    const struct { std::string text, written; } cases[] = {
        {"", "\r\n\r\n"},
        {" a\nb", " a\r\nb\r\n\r\n"},
        {"\n a", "\n a\r\n\r\n"},  // a line feed at the very start stays bare
        {" a\r\n", " a\r\n"},
        {" a\r\n\n", " a\r\n\r\n"},
        {"no blank", "no blank\r\n\r\n"},
    };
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
    f.Write("[LED]  \r\n", 9);
    CComment back;
    EXPECT_TRUE(back.ReadSection(f));
    EXPECT_EQ(back.GetComment(), comment.GetComment());
}

TEST(CommentTest, DeviceImage)
{
    CComment c;
    const uint8_t in[] = {' ', 'a', '\t', 'z', '{', 0xE4, '\r', '\n', 0x00, 'B'};
    EXPECT_TRUE(c.SetDeviceImage(in, sizeof in));
    EXPECT_EQ(c.GetComment(), " az\r\nB");
    uint8_t out[4];
    uint32_t length = sizeof out;
    c.GetDeviceImage(out, length);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), " az\r");
    uint8_t big[32];
    length = sizeof big;
    c.GetDeviceImage(big, length);
    EXPECT_EQ(length, 6u);
}

TEST(CommentTest, FileErrorGivesFalse)
{
    MemoryFile f(" note\r\n[LED]");
    f.SetReadFailAt(3);
    CComment c;
    EXPECT_FALSE(c.ReadSection(f));
    MemoryFile w;
    w.SetWriteLimit(2);
    c.SetComment(" note");
    EXPECT_FALSE(c.WriteSection(w));
}
