// The text table section: its line form, reading it back, the sort, the
// device image with its 4010 cap, and the item operations.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SectionTestSupport.h"
#include "TextTestSupport.h"
#include "model/FatText.h"
#include "model/TextLine.h"
#include "platform/Prompt.h"

using namespace sectiontest;
using namespace texttest;

namespace {

std::string Line1Of(const TextItem& item)
{
    return std::string(item.Line1, strnlen(item.Line1, 20));
}

// A section read from `text` and built with the descriptor.
CFatText Loaded(const std::string& text, const DlgInfo& info, bool* ok = nullptr)
{
    // The read result is reported through ok, but the descriptor is applied either way.
    CFatText section;
    bool result = ReadFrom(section, text);
    if (ok)
        *ok = result;
    // The records read are turned into items only here, after reading.
    section.ApplyDescriptor(&info);
    return section;
}

TEST(TextSection, EmptySectionWritesOnlyTheIdleRecord)
{
    CFatText text;
    std::string written = Written(text);
    EXPECT_EQ(written, ReadGolden("text_default.txt"));
    EXPECT_EQ(text.GetTextCount(), 0u);  // the idle item is removed again
    EXPECT_EQ(text.GetIdleLine1(), std::string(20, ' '));

    CFatText back;
    ASSERT_TRUE(ReadFrom(back, written));
    // The idle record read back is not counted among the records.
    EXPECT_EQ(back.RecordCount(), 0u);
    EXPECT_EQ(back.GetIdleLine1(), std::string(20, ' '));
    EXPECT_EQ(back.GetIdleLine2(), std::string(20, ' '));
}

TEST(TextSection, ItemsWrittenWithTheDescriptorAreGolden)
{
    DlgInfo info = Protocol37();
    CFatText text;
    text.SetDescriptor(&info);
    text.SetIdleLine1("FAT Kestrel");
    text.SetIdleLine2("Stra\xDF"
                      "e 1");
    text.SetTextItem(0, BuildTextItem(Record(1, 0x00, 0x01, 0x1F, 31, 0, "Halle \xC4", "B\xFCro"), info));
    // Index 5 lies beyond the one item, so this item is appended as the second.
    text.SetTextItem(5, BuildTextItem(Record(2, 0x12, 0x34, 0x56, 200, 0, "Keller"), info));
    std::string written = Written(text);
    EXPECT_EQ(written, ReadGolden("text_items.txt"));

    CFatText back = Loaded(written, info);
    ASSERT_EQ(back.GetTextCount(), 2u);
    EXPECT_EQ(back.GetIdleLine1(), "FAT Kestrel         ");
    EXPECT_EQ(Line1Of(*back.GetTextItemPtr(0)), "Halle \xC4");
    // Line 2 comes back blank-padded to 20; from then on the data is stable.
    EXPECT_EQ(std::string(back.GetTextItemPtr(0)->Record.Line2, 20), "B\xFCro                ");
    // The address bytes hold the three group bytes, the element number 200 as 0xC8, and the
    // record's sixth argument, 0.
    EXPECT_EQ(0, std::memcmp(back.GetTextItemPtr(1)->Record.AddressBytes, "\x12\x34\x56\xC8\x00", 5));
    // The descriptor is set again before writing, as it was for the original section.
    back.SetDescriptor(&info);
    EXPECT_EQ(Written(back), written);
    CFatText again = Loaded(written, info);
    // A second load of the saved text gives equal records, so the data is stable after one save.
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(again.GetTextItemPtr(i)->Record, back.GetTextItemPtr(i)->Record);
}

TEST(TextSection, AddressBytesHexadecimalOrDecimal)
{
    DlgInfo info = Protocol37();
    std::string head = "[TEXT]\t\r\n";
    // byte1 and byte4 are AddressBytes[0] and [3]. With a 0x prefix a byte reads as hexadecimal;
    // an unprefixed first byte "1f" reads as 1, and the third line shows the #type,address tail
    // may be left out.
    struct {
        const char* line;
        uint8_t byte1;
        uint8_t byte4;
    } cases[] = {
        {"001\t0x1f\t0x01\t0x02\t 31\t  0\t   1\t   0\t@A@B  \t\t#199,0\r\n", 31, 31},
        {"001\t1f\t0x01\t0x02\t 31\t  0\t   1\t   0\t@A@B  \t\t#199,0\r\n", 1, 31},
        {"001\t0x00\t0x01\t0x02\t0x1f\t  0\t   1\t   0\t@A@B\r\n", 0, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CFatText text = Loaded(head + c.line, info);
        ASSERT_EQ(text.GetTextCount(), 1u);
        EXPECT_EQ(text.GetTextItemPtr(0)->Record.AddressBytes[0], c.byte1);
        EXPECT_EQ(text.GetTextItemPtr(0)->Record.AddressBytes[3], c.byte4);
    }
}

TEST(TextSection, EntryTypeAndSystemAddressOfALine)
{
    DlgInfo info = Protocol37();
    std::string head = "[TEXT]\t\r\n";
    // With no tail the item gets type 199 and address 0. A type of 0 also gives 199, an address of
    // 300 gives 255, and the tail reads even with no blanks or tabs before it.
    struct {
        const char* tail;
        uint16_t type;
        uint8_t address;
    } cases[] = {
        {"\r\n", 199, 0},
        {"  \t\t#243,7\r\n", 243, 7},
        {"  \t\t#0,300\r\n", 199, 255},
        {"#244,255\r\n", 244, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        CFatText text = Loaded(head + "005\t0x00\t0x00\t0x07\t  3\t  0\t   1\t   0\t@Line@Two" + c.tail,
                               info);
        ASSERT_EQ(text.GetTextCount(), 1u);
        EXPECT_EQ(text.GetTextItemPtr(0)->EntryType, c.type);
        EXPECT_EQ(text.GetTextItemPtr(0)->SystemAddress, c.address);
        EXPECT_EQ(Line1Of(*text.GetTextItemPtr(0)), "Line");
    }
}

TEST(TextSection, ReadingStopsAtTheNextHeaderAndSkipsBadLines)
{
    // Neither the garbage line nor the line with the bad tail "#x" makes reading fail; both are
    // skipped, so only one record is stored. Reading stops at the [D-NET] header and leaves it in
    // rest.
    std::string body = "[TEXT]\t\r\n"
                       "garbage line\r\n"
                       "001\t  0\t  0\t  1\t  2\t  0\t   1\t   0\t@one@\r\n"
                       "002\t  0\t  0\t  1\t  2\t  0\t   1\t   0\t@bad@#x\r\n"
                       "[D-NET]  \r\n001 ...\r\n";
    CFatText text;
    std::string rest;
    EXPECT_TRUE(ReadFrom(text, body, &rest));
    EXPECT_EQ(text.RecordCount(), 1u);
    // rest may hold more before the header, so it is compared from the first '['.
    EXPECT_EQ(rest.substr(rest.find('[')), "[D-NET]  \r\n001 ...\r\n");
}

// The document reads a file again after a cancelled progress dialog.
TEST(TextSection, ReadingTwiceGivesTheSameRecords)
{
    std::string body = ReadGolden("text_items.txt");
    CFatText text;
    ASSERT_TRUE(ReadFrom(text, body));
    // A second read into the same section replaces its records rather than adding to them: the
    // count stays 2.
    ASSERT_TRUE(ReadFrom(text, body));
    EXPECT_EQ(text.RecordCount(), 2u);
    DlgInfo info = Protocol37();
    text.ApplyDescriptor(&info);
    EXPECT_EQ(text.GetTextCount(), 2u);
}

TEST(TextSection, APathologicalLineIsSkippedWithoutAnException)
{
    // Backtracks quadratically; the matcher's complexity guard is tested
    // in RegexLineTest with a pattern that trips it quickly.
    std::string evil = "001\t1\t1\t1\t1\t1\t1\t1\t@x@" + std::string(3000, ' ') + "$\r\n";
    std::string body = "[TEXT]\t\r\n" + evil + "002\t  0\t  0\t  1\t  2\t  0\t   1\t   0\t@ok@\r\n";
    CFatText text;
    bool ok = false;
    // The pathological line is skipped without an exception leaving reading, and the good line
    // after it is still read.
    EXPECT_NO_THROW(ok = ReadFrom(text, body));
    EXPECT_TRUE(ok);
    EXPECT_EQ(text.RecordCount(), 1u);
}

TEST(TextSection, ALineTooLongForTheMatcherReadsTheSame)
{
    // Beyond the matcher's length the regular expression itself reads the
    // line: a valid line padded far out reads as the short one.
    const std::string line = "007\t  0\t  0\t0x1f\t  2\t  0\t   1\t   1\t@one@two";
    const std::string tail = "\t\t#244,3\r\n";
    // Pads of 10 and of MaxMatchedTextLine + 10 send the line down the two reading paths described
    // above.
    for (size_t pad : {size_t(10), MaxMatchedTextLine + 10}) {
        SCOPED_TRACE(pad);
        CFatText text;
        ASSERT_TRUE(ReadFrom(text, "[TEXT]\t\r\n" + line + std::string(pad, ' ') + tail));
        ASSERT_EQ(text.RecordCount(), 1u);
        DlgInfo info = Protocol37();
        text.ApplyDescriptor(&info);
        const TextItem* item = text.GetTextItemPtr(0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Record.IndexByte, 7);
        EXPECT_EQ(item->Record.AddressBytes[2], 0x1f);
        EXPECT_EQ(Line1Of(*item), "one");
        std::string line2 = ("two" + std::string(pad, ' ') + "\t\t").substr(0, 20);
        line2.resize(20, ' ');  // line 2 blank-padded, as the file gives it
        EXPECT_EQ(std::string(item->Record.Line2, 20), line2);
        EXPECT_EQ(item->EntryType, 244);
        EXPECT_EQ(item->SystemAddress, 3);
    }
}

TEST(TextSection, SortIsStableAndOrdersByItsKeys)
{
    DlgInfo info = Protocol37();
    std::string body = "[TEXT]\t\r\n";
    // Same keys: file order stays. Then line 1 orders; then entry type,
    // system address and group.
    const char* lines[] = {
        "010\t0x00\t0x00\t0x02\t  1\t  0\t   1\t   0\t@same@first  \t\t#199,0\r\n",
        "010\t0x00\t0x00\t0x02\t  1\t  0\t   1\t   0\t@same@second \t\t#199,0\r\n",
        "010\t0x00\t0x00\t0x02\t  1\t  0\t   1\t   0\t@Bbb@\r\n",
        "010\t0x00\t0x00\t0x02\t  1\t  0\t   1\t   0\t@Aaa@\r\n",
        "010\t0x00\t0x00\t0x01\t  1\t  0\t   1\t   0\t@group1@\r\n",
        "010\t0x00\t0x00\t0x01\t  1\t  0\t   1\t   0\t@sys@  \t\t#199,3\r\n",
        "010\t0x00\t0x00\t0x01\t  1\t  0\t   1\t   0\t@out@  \t\t#243,0\r\n",
        "010\t0x00\t0x00\t0x01\t  0\t  0\t   1\t   0\t@det0@\r\n",
    };
    for (const char* line : lines)
        body += line;
    CFatText text = Loaded(body, info);
    std::vector<std::string> order;
    for (uint32_t i = 0; i < text.GetTextCount(); ++i)
        order.push_back(Line1Of(*text.GetTextItemPtr(i)));
    std::vector<std::string> expected = {"det0", "group1", "Aaa", "Bbb", "same", "same", "sys", "out"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(std::string(text.GetTextItemPtr(4)->Line2, 5), "first");
    EXPECT_EQ(std::string(text.GetTextItemPtr(5)->Line2, 6), "second");
}

TEST(TextSection, TextsReadTheSameBeforeAndAfterASave)
{
    // Hand-edited lines of one key: a short line 2, one ending in tabs, texts
    // with a NUL byte. The writer ends a text at its NUL and pads line 2 with
    // blanks; read any other way, such entries changed their order and bytes
    // with every save.
    DlgInfo info = Protocol37();
    // All four lines share one key, so only their texts decide the order.
    const std::string key = "010\t0x00\t0x00\t0x02\t  1\t  0\t   1\t   0\t";
    std::string body = "[TEXT]\t\r\n";
    for (const std::string& texts :
         {std::string("@Lager@Mel\t\t#199,0"), std::string("@Lager@Mel"),
          std::string("@Lager@Mel\0x\t\t#199,0", 20), std::string("@Lag\0er@Mel", 11)})
        body += key + texts + "\r\n";
    CFatText first = Loaded(body, info);
    first.SetDescriptor(&info);
    // The first save; loading and saving it again must give the same text.
    const std::string saved = Written(first);
    CFatText second = Loaded(saved, info);
    second.SetDescriptor(&info);
    EXPECT_EQ(Written(second), saved);
    ASSERT_EQ(first.GetTextCount(), 4u);
    ASSERT_EQ(second.GetTextCount(), first.GetTextCount());
    for (uint32_t i = 0; i < first.GetTextCount(); ++i) {
        SCOPED_TRACE(i);
        // CompareTextItems gives 0 when the items match, so each item keeps its place and bytes
        // across the reload.
        EXPECT_EQ(CompareTextItems(*first.GetTextItemPtr(i), *second.GetTextItemPtr(i)), 0);
    }
    // Texts end at the NUL; line 2 sorts with its blanks, after the tabs.
    EXPECT_EQ(Line1Of(*first.GetTextItemPtr(0)), "Lag");
    EXPECT_EQ(std::string(first.GetTextItemPtr(1)->Line2, 20), "Mel\t\t" + std::string(15, ' '));
    EXPECT_EQ(std::string(first.GetTextItemPtr(3)->Line2, 20), "Mel" + std::string(17, ' '));
}

TEST(TextSection, BuildTextItemFields)
{
    DlgInfo info = Protocol37();
    TextItem item = BuildTextItem(Record(7, 0x01, 0x02, 0x03, 45, 0, "L1", "L2"), info);
    EXPECT_EQ(item.Tag, 'T');
    // The unary plus promotes byte fields so a failure prints them as numbers.
    EXPECT_EQ(+item.RecordIndex, 0);
    EXPECT_EQ(item.IndexByte, 7);
    EXPECT_EQ(+item.ElementNumber, 45);
    // The record's three group bytes form GroupNumber with the first byte highest: 0x01, 0x02,
    // 0x03 give 0x010203.
    EXPECT_EQ(+item.GroupNumber, 0x010203);
    EXPECT_EQ(+item.EntryType, TextEntryZone);
    EXPECT_EQ(item.Line1Mode, 1);
    EXPECT_EQ(item.Line2Flag, 1);
    // CheckByte, at offset 55, is the low byte of the sum of every other byte of the item.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&item);
    unsigned sum = 0;
    for (size_t i = 0; i < sizeof item; ++i)
        if (i != 55)
            sum += bytes[i];
    EXPECT_EQ(item.CheckByte, uint8_t(sum));

    // A third group byte of 226 gives TextEntryExternal.
    EXPECT_EQ(+BuildTextItem(Record(7, 0, 0, 226, 0, 0), info).EntryType, TextEntryExternal);
    DlgInfo novar = Descriptor(0, 1, 2, 0, 3, 3, 0, 1);
    // The same record gives TextEntryAE under this descriptor but TextEntryZone under protocol 37,
    // so the entry type depends on the descriptor as well as the record.
    EXPECT_EQ(+BuildTextItem(Record(7, 0, 0, 1, 0, 4), novar).EntryType, TextEntryAE);
    EXPECT_EQ(+BuildTextItem(Record(7, 0, 0, 1, 0, 4), info).EntryType, TextEntryZone);
    // Index byte 254 with a last byte of 0xFF gives TextEntryIdle.
    EXPECT_EQ(+BuildTextItem(Record(254, 0, 0, 0, 0, 0xFF), info).EntryType, TextEntryIdle);
}

TEST(TextSection, ItemOperations)
{
    DlgInfo info = Protocol37();
    CFatText text;
    text.SetDescriptor(&info);
    // An index beyond the items gives a default item of zone type with index byte 0xFF, while
    // GetTextItemPtr gives null.
    TextItem beyond = text.GetTextItem(3);
    EXPECT_EQ(+beyond.EntryType, TextEntryZone);
    EXPECT_EQ(beyond.Record.IndexByte, 0xFF);
    EXPECT_EQ(text.GetTextItemPtr(0), nullptr);
    // Removing from an empty section reports false.
    EXPECT_FALSE(text.RemoveLastTextItem());

    text.SetTextItem(10, BuildTextItem(Record(1, 0, 0, 1, 1, 0, "a"), info));
    // Both calls at index 10 append, since each index lies beyond the count at the time.
    text.SetTextItem(10, BuildTextItem(Record(2, 0, 0, 1, 2, 0, "b"), info));
    EXPECT_EQ(text.GetTextCount(), 2u);
    // Index 0 is in range, so "c" replaces the item there and the count stays 2.
    text.SetTextItem(0, BuildTextItem(Record(3, 0, 0, 1, 3, 0, "c"), info));
    EXPECT_EQ(Line1Of(text.GetTextItem(0)), "c");
    EXPECT_TRUE(text.RemoveLastTextItem());
    EXPECT_EQ(text.GetTextCount(), 1u);

    DeviceTextRecord def;
    text.GetDefaultTextRecord(&def);
    const uint8_t expected[8] = {0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(&def, expected, 8));

    // Idle lines are cut to 20 characters.
    text.SetIdleLine1("12345678901234567890XYZ");
    EXPECT_EQ(text.GetIdleLine1(), "12345678901234567890");
    *text.GetIdleLine2Ptr() = "direct";
    EXPECT_EQ(text.GetIdleLine2(), "direct");

    CFatText copy;
    // Assignment copies the items, the idle lines and the descriptor.
    copy = text;
    EXPECT_EQ(copy.GetTextCount(), 1u);
    EXPECT_EQ(copy.GetIdleLine1(), "12345678901234567890");
    EXPECT_EQ(copy.Descriptor().ProtocolNumber, 37);

    text.ResetTexts();
    EXPECT_EQ(text.GetTextCount(), 0u);
    EXPECT_EQ(text.GetIdleLine1(), "12345678901234567890");  // the idle lines stay
}

TEST(TextSection, HexFlagsComeFromTheFirstParameterThatCoversTheByte)
{
    DlgInfo info = Descriptor(20, 1, 2, 1, 3, 3, 1);
    info.AddressParams[2] = {2, 4, 3, 0, 0, 0};  // covers 2 again (too late) and 4
    CFatText text;
    text.SetDescriptor(&info);
    // IsHexByte numbers the bytes 1 to 5, and each takes its flag from the first parameter that
    // covers it, so the third parameter's repeat of byte 2 has no effect.
    EXPECT_TRUE(text.IsHexByte(1));
    EXPECT_TRUE(text.IsHexByte(2));
    EXPECT_TRUE(text.IsHexByte(3));
    EXPECT_FALSE(text.IsHexByte(4));
    EXPECT_FALSE(text.IsHexByte(5));
    DlgInfo zero = ZeroDescriptor();
    // A zero descriptor marks no byte as hexadecimal.
    text.SetDescriptor(&zero);
    for (int b = 1; b <= 5; ++b)
        EXPECT_FALSE(text.IsHexByte(b));
}

TEST(TextSection, DeviceImageRoundTripsWithTheDisplayCodes)
{
    DlgInfo info = Protocol37();
    CFatText text;
    text.SetDescriptor(&info);
    text.SetIdleLine1("Ruhe");
    text.SetTextItem(0, BuildTextItem(Record(1, 0, 0, 1, 2, 0, "M\xFChle", "x"), info));
    // Ten 48-byte records of 0xEE, so bytes past the written length can be checked as untouched.
    std::vector<uint8_t> image(10 * 48, 0xEE);
    uint32_t length = uint32_t(image.size());
    // length goes in as the room and comes back as the bytes written: one item plus the idle
    // record, 2 × 48 = 96.
    text.GetDeviceImage(image.data(), length);
    ASSERT_EQ(length, 96u);
    EXPECT_EQ(image[8], 'M');
    EXPECT_EQ(image[9], 0xFC);       // an umlaut goes to the device unchanged
    EXPECT_EQ(image[13], 0xFF);      // NUL padding becomes 0xFF
    EXPECT_EQ(image[48 + 5], 0xFF);  // idle record last
    EXPECT_EQ(image[96], 0xEE);
    // The idle record goes only into the image; the item count stays 1.
    EXPECT_EQ(text.GetTextCount(), 1u);

    image[9] = 0xF5;  // the device's u umlaut
    CFatText back;
    back.SetDescriptor(&info);
    ASSERT_TRUE(back.SetDeviceImage(image.data(), length));
    ASSERT_EQ(back.GetTextCount(), 1u);
    EXPECT_EQ(Line1Of(back.GetTextItem(0)), "M\xFChle");
    EXPECT_EQ(back.GetIdleLine1(), "Ruhe                ");
}

TEST(TextSection, DeviceImageCapAndRoom)
{
    DlgInfo info = Protocol37();
    CFatText text;
    text.SetDescriptor(&info);
    // 4011 items, one more than the image's cap of 4010 records.
    for (uint32_t i = 0; i < 4011; ++i)
        text.SetTextItem(i, BuildTextItem(Record(1, 0, 0, 1, uint8_t(i), 0, "t"), info));
    std::vector<uint8_t> image(4020 * 48);
    uint32_t length = uint32_t(image.size());
    text.GetDeviceImage(image.data(), length);
    EXPECT_EQ(length, 4010u * 48);  // no idle record beyond the cap
    EXPECT_EQ(text.GetTextCount(), 4011u);

    length = 100;  // room for two records only
    text.GetDeviceImage(image.data(), length);
    // The length is cut to whole 48-byte records.
    EXPECT_EQ(length, 96u);

    // An image of 4011 records that are all 0xFF reads as no items.
    std::vector<uint8_t> empty(4011 * 48, 0xFF);
    CFatText none;
    ASSERT_TRUE(none.SetDeviceImage(empty.data(), uint32_t(empty.size()) + 0));
    EXPECT_EQ(none.GetTextCount(), 0u);
}

TEST(TextSection, WriteErrorShowsItsMessageAndKeepsTheItems)
{
    DlgInfo info = Protocol37();
    CFatText text;
    text.SetTextItem(0, BuildTextItem(Record(1, 0, 0, 1, 2, 0, "a"), info));
    MemoryFile file;
    // The memory file takes only 20 bytes, so the write fails part way.
    file.SetWriteLimit(20);
    EXPECT_FALSE(text.WriteSection(file));
    // WriteFailure gives the prompt stored by the failed write.
    const PromptMessage* failure = text.WriteFailure();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->Text, "Error: 13!\nError writing Text data.\n Data wasn't updated!");
    EXPECT_EQ(failure->Type & Box::IconMask, Box::IconError);
    // A failed write leaves the items in place.
    EXPECT_EQ(text.GetTextCount(), 1u);
}

}  // namespace
