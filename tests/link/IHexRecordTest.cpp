/*
 * Tests CIHexRecord, one record in the Intel HEX text form (colon, length, 16-bit address, type,
 * data, checksum, carriage return). Format writes into a caller buffer and reports the length it
 * wrote. Parse reads text back and returns 0 or a numeric failure code, and NakCode maps those
 * codes to the bytes the link sends in a NAK. Round trips check that Format and Parse agree on
 * every field. The last test also checks how the address is split into high and low bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "link/IHexRecord.h"

namespace {

// size is the buffer capacity passed in, and Format writes back the length it produced. A result
// of 0 characters means the record did not fit. The default of 50 stays below the 64-byte buffer,
// so the longest record of 44 characters always fits.
std::string Format(const CIHexRecord& r, size_t size = 50)
{
    char buf[64];
    size_t len = size;
    r.Format(buf, len);
    return std::string(buf, len);
}

}

TEST(IHexRecord, FormatsUpperCaseBodyAndLowerCaseChecksum)
{
    CIHexRecord eof;
    eof.SetType(0x01);
    // End-of-file record: the byte sum 00+00+00+01 = 1, so the checksum is 0x100 - 1 = 0xFF,
    // written in lower case.
    EXPECT_EQ(Format(eof), ":00000001ff\r");

    CIHexRecord r;
    const uint8_t data[] = {0xAB, 0xCD, 0x0F};
    r.SetAddress16(0x12EF);
    r.SetType(0x00);
    r.SetData(data, 3);
    // 03 + 12 + EF + 00 + AB + CD + 0F = 0x28B -> checksum 0x75
    EXPECT_EQ(Format(r), ":0312EF00ABCD0F75\r");
}

TEST(IHexRecord, FormatNeedsRoomForTheWholeRecord)
{
    CIHexRecord r;
    uint8_t data[16];
    std::memset(data, 0x5A, sizeof data);
    r.SetData(data, 16);
    // 16 data bytes take 1 colon + 8 header digits + 32 data digits + 2 checksum digits + CR = 44
    // characters. A capacity of 43 yields nothing at all, not a cut-off record.
    EXPECT_EQ(Format(r, 43).size(), 0u);
    EXPECT_EQ(Format(r, 44).size(), 44u);
    CIHexRecord empty;
    // An empty record is 1 + 8 + 2 + 1 = 12 characters, so 11 is one short.
    EXPECT_EQ(Format(empty, 12).size(), 12u);
    EXPECT_EQ(Format(empty, 11).size(), 0u);
}

TEST(IHexRecord, ParseResultTable)
{
    // clang-format off
    struct Case {
        const char* text;
        int result;
    } cases[] = {
        {":00000001ff\r", 0},
        {":00000001FF\r", 0},                 // either case is accepted
        {":00000001fe\r", 252},               // checksum
        {":00000001ff", 251},                 // no carriage return
        {":00000001ffX", 251},
        {"X00000001ff\r", 254},               // no colon
        {"", 254},
        {":11000000\r", 247},                 // 17 data bytes announced
        {":0200000012\r", 247},               // carriage return inside the data field
        {":020000001G\r", 253},               // not a hex digit
        {":0312EF00abcd0f75\r", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        CIHexRecord r;
        // Each case gets a fresh record. The codes are the same ones NakCode maps in the last
        // test: 247, 251, 252, 253 and 254.
        EXPECT_EQ(r.Parse(c.text, std::strlen(c.text)), c.result) << c.text;
    }
}

TEST(IHexRecord, ParseTakesAtMost45Characters)
{
    CIHexRecord r;
    uint8_t data[16] = {};
    r.SetData(data, 16);
    std::string text = Format(r);  // 44 characters
    ASSERT_EQ(text.size(), 44u);
    std::string t45 = text + "x";
    // The 45th character follows the CR and is ignored. A 46th character makes the text too long,
    // and the parse fails with 254, the same code as a missing colon.
    EXPECT_EQ(r.Parse(t45.data(), t45.size()), 0);
    std::string t46 = t45 + "y";
    EXPECT_EQ(r.Parse(t46.data(), t46.size()), 254);
}

TEST(IHexRecord, ALengthAbove16FromTheLineNeverReachesPastTheData)
{
    // 0xFF announced: the parse fails, and copying, reading or formatting
    // the record afterwards stays inside its 16 data bytes (ASan watches).
    CIHexRecord r;
    const char text[] = ":FF000000\r";
    ASSERT_EQ(r.Parse(text, sizeof text - 1), 247);
    // The copy duplicates whatever length the failed parse left behind; GetData and Format on it
    // must still be clipped to 16 data bytes.
    CIHexRecord copy(r);
    uint8_t out[32];
    size_t cap = sizeof out;
    copy.GetData(out, cap);
    EXPECT_LE(cap, 16u);
    char buf[64];
    size_t len = sizeof buf;
    copy.Format(buf, len);
    EXPECT_LE(len, CIHexRecord::kMaxText);
}

TEST(IHexRecord, RoundTripKeepsFields)
{
    for (uint8_t len : {0, 1, 15, 16}) {
        CIHexRecord r;
        uint8_t data[16];
        for (int i = 0; i < 16; ++i)
            data[i] = static_cast<uint8_t>(i * 17 + len);
        r.SetAddress16(static_cast<uint16_t>(0xF000 + len));
        r.SetType(0x33);
        r.SetData(data, len);
        std::string text = Format(r);
        // Each data byte adds two hex digits to the 12 fixed characters: len 15 gives 42.
        EXPECT_EQ(text.size(), 12u + 2 * len);
        CIHexRecord back;
        ASSERT_EQ(back.Parse(text.data(), text.size()), 0) << text;
        EXPECT_EQ(back.GetAddress(), r.GetAddress());
        EXPECT_EQ(back.GetType(), 0x33);
        ASSERT_EQ(back.GetLength(), len);
        EXPECT_EQ(std::memcmp(back.Data(), data, len), 0);
    }
}

TEST(IHexRecord, DataAccessAndAddressBytes)
{
    CIHexRecord r;
    uint8_t data[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    r.SetData(data, 17);
    EXPECT_EQ(r.GetLength(), 0);  // more than 16 changes nothing
    r.SetData(data, 16);
    uint8_t out[4];
    size_t cap = 4;
    // GetData copies min(cap, length) bytes and writes that count back into cap: 4 here, and 16
    // with a capacity of 20.
    r.GetData(out, cap);
    EXPECT_EQ(cap, 4u);
    EXPECT_EQ(out[3], 4);
    uint8_t all[20];
    cap = 20;
    r.GetData(all, cap);
    EXPECT_EQ(cap, 16u);

    r.SetAddress16(0x1234);
    // SetAddressHigh replaces only the high byte: 0x1234 becomes 0xAB34.
    r.SetAddressHigh(0xAB);
    EXPECT_EQ(r.GetAddress(), 0xAB34);
    r.SetAddressLow(0xCD);
    EXPECT_EQ(r.GetAddress(), 0xABCD);
    EXPECT_EQ(r.GetAddressHigh(), 0xAB);
    EXPECT_EQ(r.GetAddressLow(), 0xCD);
}

TEST(IHexRecord, NakCodesAndChecksum)
{
    EXPECT_EQ(CIHexRecord::NakCode(247), 0x12);
    EXPECT_EQ(CIHexRecord::NakCode(251), 0x01);
    EXPECT_EQ(CIHexRecord::NakCode(252), 0x04);
    EXPECT_EQ(CIHexRecord::NakCode(253), 0x15);
    EXPECT_EQ(CIHexRecord::NakCode(254), 0x00);
    // Codes outside the table pass through unchanged.
    EXPECT_EQ(CIHexRecord::NakCode(7), 7);
    EXPECT_EQ(CIHexRecord::Checksum(":00000001", 9), 0xFF);
    // A leading colon is skipped, so both calls sum to 1 and give 0xFF.
    EXPECT_EQ(CIHexRecord::Checksum("00000001", 8), 0xFF);
}
