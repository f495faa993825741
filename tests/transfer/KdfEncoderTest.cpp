// Encoding an image: header, directory offsets, record slots, check bytes
// and the extension image.

#include <gtest/gtest.h>

#include <cstring>

#include "KdfTestUtil.h"
#include "transfer/KdfEncoder.h"
#include "transfer/KdfImage.h"

namespace {

// Returns the first directory entry with the tag, and throws if none has it, so a missing entry
// fails the test without a dangling reference.
const KdfDirectoryEntry& Entry(const KdfImage& image, uint8_t tag)
{
    for (const KdfDirectoryEntry& e : image.m_header.entries)
        if (e.tag == tag)
            return e;
    throw std::runtime_error("no entry");
}

// Every record slot of every entry, and the header, sum to zero.
void ExpectAllSumsZero(const KdfImage& image, const std::vector<uint8_t>& bytes)
{
    // The header is checked over its whole fixed.length bytes, and each record over its slot of
    // recordSize bytes starting at e.offset.
    EXPECT_EQ(ByteSum(bytes.data(), image.m_header.fixed.length), 0) << "header";
    for (const KdfDirectoryEntry& e : image.m_header.entries)
        for (size_t k = 0; k < e.count; ++k)
            EXPECT_EQ(ByteSum(bytes.data() + e.offset + k * e.recordSize, e.recordSize), 0)
                << "tag " << char(e.tag) << " record " << k;
}

}

TEST(KdfEncoder, DefaultHeaderWithOnlyTheGeneralRecord)
{
    KdfImage image;
    image.InitHeader();
    KdfEncodedImage out;
    ASSERT_TRUE(BuildKdfImage(image, false, out));
    // With only the general record, the image is the 160-byte header followed by one 78-byte 'S'
    // slot, 238 bytes in all.
    ASSERT_EQ(out.image.size(), 160u + 78u);
    EXPECT_TRUE(out.extension.empty());
    // clang-format off
    const uint8_t expectedStart[] = {160, 0, 'F', 'A', 'T', 'N', 'T', 'K', 'D', 'F', 0, 0, 1, 16, 0,
                                     'S', 1, 0, 78, 0, 160, 0, 0, 0, 'C', 0, 0, 11, 0, 238, 0, 0, 0};
    // clang-format on
    EXPECT_EQ(0, std::memcmp(out.image.data(), expectedStart, sizeof expectedStart));
    EXPECT_EQ(out.image[160], 'S');
    // Every entry other than 'S' is empty, and its offset points at the end of the image, byte
    // 238, rather than at zero.
    for (const KdfDirectoryEntry& e : image.m_header.entries) {
        if (e.tag != 'S') {
            EXPECT_EQ(e.count, 0);
            EXPECT_EQ(uint32_t(e.offset), 238u);
        }
    }
    ExpectAllSumsZero(image, out.image);
}

TEST(KdfEncoder, TextEntryFollowsCodesAndGeneralRecord)
{
    KdfImage image;
    image.InitHeader();
    for (int i = 0; i < 16; ++i)
        image.AddRecord<TKDCode>();
    image.AddRecord<TKDText>();
    image.AddRecord<TKDText>();
    KdfEncodedImage out;
    ASSERT_TRUE(BuildKdfImage(image, false, out));
    // Sixteen codes follow the general record, so 414 - 238 = 176 = 16 * 11 bytes of code slots
    // come first; the texts start at 414, giving 414 + 2 * 56 = 526 bytes in all.
    EXPECT_EQ(uint32_t(Entry(image, 'T').offset), 414u);
    EXPECT_EQ(Entry(image, 'T').count, 2);
    EXPECT_EQ(out.image.size(), 414u + 2 * 56);
    EXPECT_EQ(out.image[414], 'T');
    ExpectAllSumsZero(image, out.image);
}

TEST(KdfEncoder, SplitPutsUnmarkedTextsIntoTheExtensionImage)
{
    KdfImage image;
    image.InitHeader();
    // Only the text with index byte 0xFD stays in the main image, while 0x01 and 0x02 move to the
    // extension in their original order; byte 3 of a text slot holds the index byte.
    for (uint8_t ib : {0x01, 0xFD, 0x02}) {
        TKDText& t = image.AddRecord<TKDText>();
        t.indexByte = ib;
        t.line1[0] = 'A' + ib % 3;
    }
    KdfEncodedImage out;
    ASSERT_TRUE(BuildKdfImage(image, true, out));
    const KdfDirectoryEntry& t = Entry(image, 'T');
    ASSERT_EQ(t.count, 1);
    EXPECT_EQ(out.image[t.offset + 3], 0xFD);
    // The extension is a 16-byte header followed by two 56-byte text slots; the header holds 1,
    // the slot size 56 and the count 2 as little-endian 32-bit values, it sums to zero, and its
    // bytes 13 to 15 stay zero.
    ASSERT_EQ(out.extension.size(), 16u + 2 * 56);
    EXPECT_EQ(GetLe32(&out.extension[0]), 1u);
    EXPECT_EQ(GetLe32(&out.extension[4]), 56u);
    EXPECT_EQ(GetLe32(&out.extension[8]), 2u);
    EXPECT_EQ(ByteSum(out.extension.data(), 16), 0) << "extension header";
    EXPECT_EQ(out.extension[13] | out.extension[14] | out.extension[15], 0);
    for (size_t k = 0; k < 2; ++k) {
        const uint8_t* rec = out.extension.data() + 16 + k * 56;
        EXPECT_EQ(rec[0], 'T');
        EXPECT_EQ(ByteSum(rec, 56), 0);
    }
    EXPECT_EQ(out.extension[16 + 3], 0x01);
    EXPECT_EQ(out.extension[16 + 56 + 3], 0x02);
    ExpectAllSumsZero(image, out.image);
}

TEST(KdfEncoder, SplitWithNoTextInTheMainImageStillWritesTheExtension)
{
    KdfImage image;
    image.InitHeader();
    for (uint8_t ib : {0x01, 0xFE})
        image.AddRecord<TKDText>().indexByte = ib;
    KdfEncodedImage out;
    ASSERT_TRUE(BuildKdfImage(image, true, out));
    // An index byte of 0xFE goes to the extension as well, leaving the main 'T' entry empty, but
    // the extension is still produced.
    EXPECT_EQ(Entry(image, 'T').count, 0);
    ASSERT_EQ(out.extension.size(), 16u + 2 * 56);
    EXPECT_EQ(GetLe32(&out.extension[8]), 2u);
    EXPECT_EQ(out.extension[16 + 3], 0x01);
    EXPECT_EQ(out.extension[16 + 56 + 3], 0xFE);
    EXPECT_EQ(ByteSum(out.extension.data() + 16 + 56, 56), 0);

    // The extension slots take the 'T' size, so it must hold a text record.
    image.m_header.Find('T')->recordSize = 40;
    std::string why;
    EXPECT_FALSE(BuildKdfImage(image, true, out, &why));
    EXPECT_FALSE(why.empty());
}

TEST(KdfEncoder, DeviceRecordSizeLargerThanKnownLeavesZerosBeforeTheCheckByte)
{
    KdfImage image;
    image.InitHeader();
    // The 'S' slot grows from 78 to 80 bytes. Digits[2] stays at byte 76, the two bytes the
    // encoder does not know stay zero, and the sum over all 80 bytes must still come out to zero.
    image.m_header.entries[0].recordSize = 80;
    std::memset(image.m_general.config, 0x11, sizeof image.m_general.config);
    image.m_general.digits[2] = 9;
    image.m_general.check = 0x77;
    KdfEncodedImage out;
    ASSERT_TRUE(BuildKdfImage(image, false, out));
    const uint8_t* s = out.image.data() + 160;
    EXPECT_EQ(s[76], 9);
    EXPECT_EQ(s[77], 0);
    EXPECT_EQ(s[78], 0);
    EXPECT_EQ(ByteSum(s, 80), 0);
}

TEST(KdfEncoder, KeptBytesEndBeforeTheCheckByte)
{
    KdfImage image;
    image.InitHeader();
    // With a 13-byte code slot, the two kept bytes land at 10 and 11, directly before the last
    // byte, and the slot still sums to zero.
    image.m_header.entries[1].recordSize = 13;
    TKDCode& c = image.AddRecord<TKDCode>();
    const uint8_t extra[2] = {0xAB, 0xCD};
    c.kept.Set(extra, 2);
    KdfEncodedImage out;
    ASSERT_TRUE(BuildKdfImage(image, false, out));
    const uint8_t* rec = out.image.data() + Entry(image, 'C').offset;
    EXPECT_EQ(rec[10], 0xAB);
    EXPECT_EQ(rec[11], 0xCD);
    EXPECT_EQ(ByteSum(rec, 13), 0);
}

TEST(KdfEncoder, HeaderKeptBytesEndJustBeforeTheHeaderCheckByte)
{
    KdfImage image;
    image.InitHeader();
    // A 166-byte header places the three kept bytes at 162 to 164, just before byte 165, and the
    // 'S' records then start at 166.
    image.m_header.fixed.length = 166;
    image.m_header.kept = {1, 2, 3};
    KdfEncodedImage out;
    ASSERT_TRUE(BuildKdfImage(image, false, out));
    EXPECT_EQ(out.image[159], 0);
    EXPECT_EQ(out.image[162], 1);
    EXPECT_EQ(out.image[164], 3);
    EXPECT_EQ(ByteSum(out.image.data(), 166), 0);
    EXPECT_EQ(uint32_t(Entry(image, 'S').offset), 166u);
}

TEST(KdfEncoder, RefusesDirectoriesItCannotFill)
{
    struct Case {
        const char* what;
        void (*spoil)(KdfImage&);
    };
    // Each case spoils a fresh default header in a single way; the encoder must refuse it and
    // explain why.
    const Case cases[] = {
        {"code record size below 11",
         [](KdfImage& i) {
             i.m_header.entries[1].recordSize = 10;
             i.AddRecord<TKDCode>();
         }},
        {"header shorter than its directory", [](KdfImage& i) { i.m_header.fixed.length = 150; }},
        {"header without room for its kept bytes", [](KdfImage& i) { i.m_header.kept.assign(5, 1); }},
        {"too many directory entries", [](KdfImage& i) { i.m_header.entries.resize(256); }},
    };
    for (const Case& c : cases) {
        KdfImage image;
        image.InitHeader();
        c.spoil(image);
        KdfEncodedImage out;
        std::string why;
        EXPECT_FALSE(BuildKdfImage(image, false, out, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(KdfEncoder, TextsAreWrittenInDisplayCodesWithoutChangingTheModel)
{
    KdfImage image;
    image.InitHeader();
    // The character record maps PC character 0xF6 to display code 0x0A.
    TKDChar& z = image.AddRecord<TKDChar>();
    z.displayCode = 0x0A;
    z.pcChar = 0xF6;
    TKDText& t = image.AddRecord<TKDText>();
    t.line1[0] = 0xF6;
    t.line2[19] = 0xF6;
    KdfEncodedImage out;
    ASSERT_TRUE(BuildKdfImage(image, false, out));
    const uint8_t* rec = out.image.data() + Entry(image, 'T').offset;
    // Byte 15 is line1[0] and byte 54 is line2[19], so line2 starts at 35; both bytes are written
    // as 0x0A, while the model keeps 0xF6.
    EXPECT_EQ(rec[15], 0x0A);
    EXPECT_EQ(rec[54], 0x0A);
    EXPECT_EQ(image.m_texts[0].line1[0], 0xF6);
}
