// The general settings section: its text form, reading it back, the parity
// byte that must not break the file, and the device image.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "SectionTestSupport.h"
#include "model/Config.h"

using namespace sectiontest;

namespace {

// These are the raw bytes of the record, so two records compare byte for byte, padding included.
std::string RecordBytes(const ConfigRecord& r)
{
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

TEST(ConfigSection, DefaultTextFormIsGolden)
{
    CConfig config;
    EXPECT_EQ(Written(config), ReadGolden("config_default.txt"));
    EXPECT_EQ(config.GetSectionName(), "[CONFIG]");
}

// Protocol is written as two decimal digits, ZetaCtrl and ExtendWord in 0x form, and the Sys bytes
// as hex pairs grouped three to a word, so 0x0A 0x0B 0x0C becomes 0a0b0c.
TEST(ConfigSection, PrintfFormsOfProtocolAndHexBytes)
{
    CConfig config;
    ConfigRecord& r = *config.GetConfigRecordForUpdate();
    r.SIOparity = 'e';
    r.SIObaud = 9600;
    r.Protocol = 7;
    r.ZetaCtrl = 0x40;
    r.ExtendWord = 0x1234;
    r.Sys[0] = 0x0A;
    r.Sys[1] = 0x0B;
    r.Sys[2] = 0x0C;
    std::string text = Written(config);
    // The first line ends with the baud rate, the parity letter and the protocol.
    EXPECT_NE(text.find("0  0  0  9600  e  07\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0x40  0  0  0  0  0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("00  00  0a0b0c  000000  000000  000000\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0  0x1234  0  0\r\n"), std::string::npos) << text;
    r.Protocol = 37;
    EXPECT_NE(Written(config).find("  e  37\r\n"), std::string::npos);
}

// Any record whose parity is one of the five letters reads back from its own
// text as the same 64 bytes.
TEST(ConfigSection, RandomRecordsRoundTrip)
{
    // The seed is fixed, so every run checks the same 200 records.
    std::mt19937 random(1234);
    const char parities[] = {'n', 'o', 'e', '0', '1'};
    for (int round = 0; round < 200; ++round) {
        CConfig config;
        ConfigRecord& r = *config.GetConfigRecordForUpdate();
        auto* bytes = reinterpret_cast<uint8_t*>(&r);
        for (size_t i = 0; i < sizeof r; ++i)
            bytes[i] = static_cast<uint8_t>(random() % (round % 3 == 0 ? 2 : 256));
        // Parity is forced to one of the five letters, because any other value reads back as 'n'
        // and the bytes would differ.
        r.SIOparity = parities[round % 5];
        std::string text = Written(config);

        CConfig back;
        ASSERT_TRUE(ReadFrom(back, text)) << text;
        ASSERT_EQ(RecordBytes(*back.GetConfigRecord()), RecordBytes(r)) << text;
        // Writing the record that was read gives the same text again, so the text form is stable.
        EXPECT_EQ(Written(back), text);
    }
}

// A parity outside the five letters is written as 'n' so the line keeps its six fields. The later
// fields are checked to show that every value after the parity still lands in its own place.
TEST(ConfigSection, ParityOutsideTheLettersIsWrittenAsN)
{
    for (char parity : {'\0', 'x', ' ', '@'}) {
        CConfig config;
        ConfigRecord& r = *config.GetConfigRecordForUpdate();
        r.SIOparity = parity;
        r.Protocol = 37;
        r.SelfChkLen = 12;
        r.FileOnly = 9;
        CConfig back;
        ASSERT_TRUE(ReadFrom(back, Written(config)));
        const ConfigRecord& b = *back.GetConfigRecord();
        EXPECT_EQ(b.SIOparity, 'n') << int(parity);
        // Nothing after the parity byte shifted.
        EXPECT_EQ(b.Protocol, 37);
        EXPECT_EQ(b.SelfChkLen, 12);
        EXPECT_EQ(b.FileOnly, 9);
    }
}

// check inspects the record after the read. Every record is preset to 0xAA, so the fields the read
// did not touch stand out.
struct ReadCase {
    const char* name;
    std::string body;
    bool result;
    void (*check)(const ConfigRecord&);
};

const std::string kHeader = "[CONFIG]  \r\n";
const std::string kLine1 = "1  2  300  9600  o  37\r\n";
const std::string kLine2 = "0x40  3  4  5  70000  6\r\n";
const std::string kTail = "0  0x1234  7  8\r\n"
                          "00  0x01  0x02  0x03  0x04  0x05  0x06  0x07\r\n"
                          "0x08  0x09  0x0a  0x0b  0x0c  0x0d  0x0e  0xff\r\n"
                          "1  2  3  4  5\r\n"
                          "0x10  0x11  0x12  0x13  0x14  0x15  0x16  0x17\r\n"
                          "63\r\n\r\n";

TEST(ConfigSection, ReadCases)
{
    // Byte fields keep the low 8 bits of a number, so the second case stores 300 as 300 - 256 =
    // 44.
    const ReadCase cases[] = {
        {"values cut to their fields",
         kLine1 + kLine2 + "0x01  0x02  0a0b0c  0x0d0e0f  ffffff  000102\r\n" + kTail, true,
         [](const ConfigRecord& r) {
             EXPECT_EQ(r.ICDeep[0], 1);
             EXPECT_EQ(+r.ZetaAddress, 300);
             EXPECT_EQ(+r.SIObaud, 9600);
             EXPECT_EQ(r.SIOparity, 'o');
             EXPECT_EQ(r.Protocol, 37);
             EXPECT_EQ(r.ZetaCtrl, 64);
             // 70000 does not fit the 16-bit EventNr and keeps its low 16 bits: 70000 - 65536 =
             // 4464.
             EXPECT_EQ(+r.EventNr, 70000 % 65536);
             // The four three-byte groups after the first two values fill Sys in order. A group
             // with a 0x prefix reads the same as one without, so 0x0d0e0f gives 0D 0E 0F.
             const uint8_t sys[12] = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0xFF, 0xFF, 0xFF, 0, 1, 2};
             EXPECT_EQ(0, std::memcmp(r.Sys, sys, 12));
             EXPECT_EQ(+r.ExtendWord, 0x1234);
             EXPECT_EQ(r.IntEventMask[0], 0);
             EXPECT_EQ(r.IntEventMask[15], 0xFF);
             EXPECT_EQ(r.Special[7], 0x17);
             EXPECT_EQ(r.FileOnly, 63);
         }},
        {"300 in a byte field stores 44",
         "300  0  0  0  n  00\r\n" + kLine2 + "00  00  0  0  0  0\r\n" + kTail, true,
         [](const ConfigRecord& r) { EXPECT_EQ(r.ICDeep[0], 44); }},
        {"a Sys group of non-hex letters keeps its bytes",
         kLine1 + kLine2 + "00  00  zzzzzz  0x0a0b0c  000000  000000\r\n" + kTail, true,
         [](const ConfigRecord& r) {
             EXPECT_EQ(r.Sys[0], 0xAA);  // preset, unchanged
             // The next group is read normally into Sys[3] to Sys[5], so one unreadable group does
             // not shift the groups after it.
             EXPECT_EQ(r.Sys[3], 0x0A);
             EXPECT_EQ(r.Sys[5], 0x0C);
         }},
        {"a body cut by the end of the file fills zeros", kLine1, true,
         [](const ConfigRecord& r) {
             // When the file ends inside the body, the fields that were not reached read as zero
             // and the read still succeeds.
             EXPECT_EQ(r.Protocol, 37);
             EXPECT_EQ(r.ZetaCtrl, 0);
             EXPECT_EQ(r.FileOnly, 0);
         }},
        {"a body cut by the next header fails", kLine1 + "[CODE]  \r\n", false,
         [](const ConfigRecord& r) {
             // The fields on the first line are taken even though the read then fails.
             EXPECT_EQ(r.Protocol, 37);
             EXPECT_EQ(r.ZetaCtrl, 0xAA);  // not reached: keeps its old value
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CConfig config;
        // The 0xAA fill marks every field the read leaves alone.
        std::memset(config.GetConfigRecordForUpdate(), 0xAA, sizeof(ConfigRecord));
        std::string rest;
        EXPECT_EQ(ReadFrom(config, kHeader + c.body, &rest), c.result);
        c.check(*config.GetConfigRecord());
        if (!c.result) {
            // The header line is given back whole, for the next section search.
            EXPECT_NE(rest.find("[CODE]  \r\n"), std::string::npos) << rest;
        }
    }
}

TEST(ConfigSection, ResetAndCopy)
{
    CConfig config;
    config.GetConfigRecordForUpdate()->Protocol = 37;
    // The read-only and update accessors return the same record, so a change made through one is
    // seen through the other.
    EXPECT_EQ(config.GetConfigRecord(), config.GetConfigRecordForUpdate());
    CConfig copy(config);
    EXPECT_EQ(copy.GetConfigRecord()->Protocol, 37);
    config.ResetConfig();
    // ResetConfig zeros all 64 bytes of the record.
    EXPECT_EQ(RecordBytes(*config.GetConfigRecord()), std::string(64, '\0'));
}

TEST(ConfigSection, DeviceImageKeepsToTheRoomGiven)
{
    CConfig config;
    std::memset(config.GetConfigRecordForUpdate(), 0x5A, sizeof(ConfigRecord));
    uint8_t buffer[80];
    std::memset(buffer, 0xEE, sizeof buffer);
    uint32_t length = sizeof buffer;
    config.GetDeviceImage(buffer, length);
    // With room to spare, exactly the 64 record bytes are copied and length reports 64, so the
    // byte after them keeps its 0xEE.
    EXPECT_EQ(length, 64u);
    EXPECT_EQ(buffer[63], 0x5A);
    EXPECT_EQ(buffer[64], 0xEE);

    std::memset(buffer, 0xEE, sizeof buffer);
    length = 10;
    config.GetDeviceImage(buffer, length);
    // With less room, only length bytes are copied, and byte 10 is left alone.
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(buffer[9], 0x5A);
    EXPECT_EQ(buffer[10], 0xEE);

    CConfig fresh;
    length = sizeof buffer;
    fresh.GetDeviceImage(buffer, length);
    EXPECT_EQ(length, 64u);
    // A new config's record is all zeros.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 64), std::string(64, '\0'));
}

}  // namespace
