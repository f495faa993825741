// Record layouts, decoding and encoding of single records, and the image
// model's record bookkeeping.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "KdfTestUtil.h"
#include "transfer/KdfEncoder.h"
#include "transfer/KdfImage.h"
#include "transfer/KdfParser.h"

namespace {

// Encodes the last record of `tag` that DecodeRecord appended.
std::vector<uint8_t> EncodeLast(const KdfImage& image, uint8_t tag, size_t n)
{
    // The buffer starts zeroed; a tag with no case leaves it zeroed and records a failure.
    std::vector<uint8_t> out(n);
    switch (tag) {
    case 'S': EncodeKdfRecord(image.m_general, out.data(), n); break;
    // m_codes holds pointers, hence the dereference; the other lists hold records directly.
    case 'C': EncodeKdfRecord(*image.m_codes.back(), out.data(), n); break;
    case 'T': EncodeKdfRecord(image.m_texts.back(), out.data(), n); break;
    case 'K': EncodeKdfRecord(image.m_espa.back(), out.data(), n); break;
    case 'a': EncodeKdfRecord(image.m_sysAddresses.back(), out.data(), n); break;
    case 'i': EncodeKdfRecord(image.m_logos.back(), out.data(), n); break;
    case 'Z': EncodeKdfRecord(image.m_chars.back(), out.data(), n); break;
    case 'D': EncodeKdfRecord(image.m_lexors.back(), out.data(), n); break;
    case 'X': EncodeKdfRecord(image.m_codeTexts.back(), out.data(), n); break;
    case 'I': EncodeKdfRecord(image.m_infos.back(), out.data(), n); break;
    case 'U': EncodeKdfRecord(image.m_supervision.back(), out.data(), n); break;
    case 'O': EncodeKdfRecord(image.m_outputs.back(), out.data(), n); break;
    case 'R': EncodeKdfRecord(image.m_sios.back(), out.data(), n); break;
    case 'G': EncodeKdfRecord(image.m_gsm.back(), out.data(), n); break;
    default: ADD_FAILURE() << "no encoder for " << tag;
    }
    return out;
}

// 'A' is left out because an AD-channel record keeps only some of its bytes, as
// ADChannelKeepsItsValueBlocksOnly shows, so it cannot give back the same bytes.
const uint8_t kDecodedTags[] = {'S', 'C', 'T', 'K', 'a', 'i', 'Z', 'D', 'X', 'I', 'U', 'O', 'R', 'G'};

}

TEST(KdfRecord, BytesToRecordToBytesIsIdentityForEveryKindAndLongerDeviceRecords)
{
    std::mt19937 rng(6101);
    for (uint8_t tag : kDecodedTags) {
        const size_t known = KdfKnownRecordSize(tag);
        // Device records may be 0 to 17 bytes longer than the known layout, and the extra bytes
        // must survive the round trip.
        for (size_t extra : {0, 1, 2, 5, 17}) {
            for (int round = 0; round < 20; ++round) {
                const size_t n = known + extra;
                // Random bytes with the tag first and a last byte that makes the sum zero.
                const std::vector<uint8_t> device = RandomDeviceRecord(rng, tag, n);
                KdfImage image;
                ASSERT_TRUE(KdfParser::DecodeRecord(image, tag, device.data(), n)) << tag;
                EXPECT_EQ(EncodeLast(image, tag, n), device) << "tag " << tag << " size " << n;
            }
        }
    }
}

TEST(KdfRecord, WrongByteSumIsRefusedAndAddsNothing)
{
    std::mt19937 rng(7);
    for (uint8_t tag : kDecodedTags) {
        const size_t n = KdfKnownRecordSize(tag);
        std::vector<uint8_t> device = RandomDeviceRecord(rng, tag, n);
        // One bit flipped in the middle breaks the zero sum.
        device[n / 2] ^= 0x01;
        KdfImage image;
        EXPECT_FALSE(KdfParser::DecodeRecord(image, tag, device.data(), n)) << tag;
        // A refused record must not be appended; three of the lists are checked for that.
        EXPECT_TRUE(image.m_texts.empty() && image.m_codes.empty() && image.m_gsm.empty());
    }
}

TEST(KdfRecord, AllZeroRecordPassesTheCheck)
{
    const std::vector<uint8_t> zeros(56, 0);
    KdfImage image;
    // Only the byte sum is checked here: a tag byte of 0 is accepted for a 'T' record.
    EXPECT_TRUE(KdfParser::DecodeRecord(image, 'T', zeros.data(), zeros.size()));
}

TEST(KdfRecord, EncodedRecordsSumToZero)
{
    KdfImage image;
    image.InitHeader();
    TKDText& t = image.AddRecord<TKDText>();
    std::memset(t.line1, 'x', 20);
    t.check = 0x55;  // a stale field value never reaches the bytes
    std::vector<uint8_t> slot(60);
    EncodeKdfRecord(t, slot.data(), slot.size());
    // The check byte is computed from the slot's own bytes, so all 60 bytes sum to zero and the
    // stale field value plays no part.
    EXPECT_EQ(ByteSum(slot.data(), slot.size()), 0);
    EXPECT_EQ(slot[55], 0) << "the known check position holds no stale byte";
}

TEST(KdfRecord, KeptBytesAreClippedToTheDirectorySize)
{
    KdfImage image;
    TKDCode& c = image.AddRecord<TKDCode>();
    const uint8_t extra[5] = {1, 2, 3, 4, 5};
    c.kept.Set(extra, 5);
    // Field bytes 0 to 9 come first, and only two of the five kept bytes fit before the check byte
    // at 12; the other three are dropped.
    std::vector<uint8_t> slot(13, 0xEE);
    EncodeKdfRecord(c, slot.data(), slot.size());
    EXPECT_EQ(slot[10], 1);
    EXPECT_EQ(slot[11], 2);
    EXPECT_EQ(ByteSum(slot.data(), 13), 0) << "byte 12 is the check byte, not kept byte 3";
}

TEST(KdfRecord, CodeRecordOfThirteenBytesKeepsTwoBytes)
{
    std::mt19937 rng(11);
    const std::vector<uint8_t> device = RandomDeviceRecord(rng, 'C', 13);
    KdfImage image;
    // Of the 13 bytes, the first 10 are fields and the last is the check byte, which leaves bytes
    // 10 and 11 as kept bytes.
    ASSERT_TRUE(KdfParser::DecodeRecord(image, 'C', device.data(), 13));
    const KeptBytes& kept = image.m_codes.back()->kept;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.data()[0], device[10]);
    EXPECT_EQ(kept.data()[1], device[11]);
}

TEST(KdfRecord, ShortSupervisionRecordTakesTheDefaultsOfEveryMissingField)
{
    std::mt19937 rng(29);
    // Every size from 2 up to one below the full layout is tried.
    for (size_t n = 2; n < TKDUeberwachungBytes::kSize; ++n) {
        const std::vector<uint8_t> device = RandomDeviceRecord(rng, 'U', n);
        KdfImage image;
        ASSERT_TRUE(KdfParser::DecodeRecord(image, 'U', device.data(), n));
        const TKDUeberwachung& u = image.m_supervision.back();
        const uint8_t* b = u.FieldBytes();
        for (size_t i = 0; i < TKDUeberwachungBytes::kSize - 1; ++i) {
            uint8_t expected = 0;
            // Device bytes before the check byte are taken as they are. Missing bytes 6, 7 and 8
            // default to 40, 1 and 5, and any other missing byte to 0. For example, n = 7 takes
            // bytes 0 to 5 and defaults bytes 6 to 8.
            if (i < n - 1)
                expected = device[i];
            else if (i == 6)
                expected = 40;
            else if (i == 7)
                expected = 1;
            else if (i == 8)
                expected = 5;
            EXPECT_EQ(b[i], expected) << "size " << n << " byte " << i;
        }
    }
}

TEST(KdfRecord, ADChannelKeepsItsValueBlocksOnly)
{
    std::mt19937 rng(30);
    const std::vector<uint8_t> device = RandomDeviceRecord(rng, 'A', 30);
    KdfImage image;
    ASSERT_TRUE(KdfParser::DecodeRecord(image, 'A', device.data(), 30));
    const TKDADChannel& a = image.m_adChannels.back();
    // The blocks at 1 and 19, the byte at 9 and the value at 27 are kept, the bytes between them
    // are not, and the check field stays 0.
    EXPECT_EQ(0, std::memcmp(a.block1, device.data() + 1, 8));
    EXPECT_EQ(a.keptByte, device[9]);
    EXPECT_EQ(0, std::memcmp(a.block2, device.data() + 19, 8));
    EXPECT_EQ(uint16_t(a.value), GetLe16(device.data() + 27));
    EXPECT_EQ(a.check, 0);
}

TEST(KdfRecord, CharRecordLearnsItsPcCharacter)
{
    uint8_t z[13] = {'Z', 3, 0, 0x0A};
    // KdfSetCheckByte fills the last byte so that the 13 bytes sum to zero.
    KdfSetCheckByte(z, 13);
    KdfImage image;
    ASSERT_TRUE(KdfParser::DecodeRecord(image, 'Z', z, 13));
    // pcChar is not one of the record bytes; decoding derives it.
    EXPECT_EQ(image.m_chars.back().pcChar, 0xF6);
}

TEST(KdfRecord, CopiesShareKeptBytesUntilTheLastIsGone)
{
    const uint8_t extra[3] = {9, 8, 7};
    TKDText copy;
    {
        TKDText original;
        original.kept.Set(extra, 3);
        copy = original;
        // The copy shares the kept buffer and goes on holding it after the original is destroyed.
        EXPECT_EQ(copy.kept.data(), original.kept.data());
    }
    ASSERT_EQ(copy.kept.size(), 3u);
    EXPECT_EQ(copy.kept.data()[2], 7);
    // Set with a null source empties the kept bytes instead of taking 4.
    copy.kept.Set(nullptr, 4);
    EXPECT_TRUE(copy.kept.empty());
}

TEST(KdfImageModel, NewImageAndRecordIndices)
{
    KdfImage image;
    EXPECT_EQ(image.m_general.tag, 'S');
    // The general record of a new image has field bytes whose sum is its tag 'S', so all bytes
    // other than the tag sum to zero.
    EXPECT_EQ(KdfByteSum(image.m_general.FieldBytes(), 77), 'S');
    EXPECT_TRUE(image.m_header.entries.empty());
    // Each AddRecord takes the next index of its kind: texts, codes and characters count from 0,
    // infos and supervision records from 1.
    EXPECT_EQ(image.AddRecord<TKDText>().index, 0);
    EXPECT_EQ(image.AddRecord<TKDText>().index, 1);
    EXPECT_EQ(image.AddRecord<TKDInfo>().index, 1);
    EXPECT_EQ(image.AddRecord<TKDInfo>().index, 2);
    EXPECT_EQ(image.AddRecord<TKDSysAddress>().panelId, 1);
    EXPECT_EQ(image.AddRecord<TKDCode>().index, 0);
    EXPECT_EQ(image.AddRecord<TKDChar>().index, 0);
    const TKDUeberwachung& u = image.AddRecord<TKDUeberwachung>();
    EXPECT_EQ(u.index, 1);
    EXPECT_EQ(u.line1Value4, 40);
    EXPECT_EQ(u.line1Value5, 1);
    EXPECT_EQ(u.line1Value6, 5);
    const TKDLogo& logo = image.AddRecord<TKDLogo>();
    // The logo takes the 396 default bytes, followed by a zero.
    EXPECT_EQ(0, std::memcmp(logo.logo, kKdfDefaultLogo, 396));
    EXPECT_EQ(logo.logo[396], 0);
    const uint8_t set[4] = {1, 2, 3, 4};
    const TKDCharSet& cs = image.AddCharSet(set, 4);
    EXPECT_EQ(cs.data[3], 4);
    EXPECT_EQ(cs.data[4], 0);
    // An index byte of 0xFD moves the first text from the main count to the extension count.
    image.m_texts[0].indexByte = 0xFD;
    EXPECT_EQ(image.CountMainTexts(), 1u);
    EXPECT_EQ(image.CountExtensionTexts(), 1u);
}

TEST(KdfImageModel, SetHeaderRefusesAHeaderShorterThanItsDirectory)
{
    KdfImage donor;
    donor.InitHeader();
    KdfEncodedImage enc;
    ASSERT_TRUE(BuildKdfImage(donor, false, enc));
    std::vector<uint8_t> h(enc.image.begin(), enc.image.begin() + 160);

    KdfImage image;
    // The donor's full 160-byte header is accepted with its 16 entries and no bytes kept beyond
    // the directory.
    ASSERT_TRUE(image.SetHeader(h.data(), h.size()));
    EXPECT_EQ(image.m_header.entries.size(), 16u);
    EXPECT_TRUE(image.m_header.kept.empty());

    std::vector<uint8_t> shortHeader = h;
    PutLe16(shortHeader.data(), 100);  // 16 entries need 160 bytes
    KdfImage other;
    EXPECT_FALSE(other.SetHeader(shortHeader.data(), shortHeader.size()));
    EXPECT_FALSE(other.SetHeader(h.data(), 100)) << "stated length beyond the bytes given";
}
