// The GSM section: text form, reading, the device image and the list rules.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SectionTestSupport.h"
#include "model/DNet.h"

using namespace sectiontest;

namespace {

const std::string kHead = "[D-NET]  \r\n";

TEST(GsmSection, RoundTripOfAFullSection)
{
    CDNet gsm;
    for (uint8_t i = 0; i < 16; ++i)
        gsm.SetGsmEntry(i, MakeGsmEntry({i, 2, 3, 4, 5, 6, 7, 255}, "+491701234567"));
    gsm.SetGsmPin("0815");
    gsm.SetSmsCentre("+491710760000");
    std::string text = Written(gsm);
    EXPECT_NE(text.find(kHead + "000 002 003 004 005 006 007 255 +491701234567 \r\n"), std::string::npos);
    EXPECT_NE(text.find(" \r\n0815\r\n+491710760000\r\n\r\n"), std::string::npos);

    CDNet back;
    ASSERT_TRUE(ReadFrom(back, text));
    ASSERT_EQ(back.GetGsmEntryCount(), 16u);
    EXPECT_EQ(back.GetGsmEntry(15), gsm.GetGsmEntry(15));
    EXPECT_EQ(back.GetGsmPin(), "0815");
    EXPECT_EQ(back.GetSmsCentre(), "+491710760000");
    EXPECT_EQ(Written(back), text);

    // The document reads a file again after a cancelled progress dialog.
    ASSERT_TRUE(ReadFrom(back, text));
    EXPECT_EQ(back.GetGsmEntryCount(), 16u);
}

TEST(GsmSection, ReadCases)
{
    CDNet gsm;
    std::string rest;
    std::string body = kHead + "1 2 3 255 255 255 255 255 +4917012345 \r\n" +
                       "255 255 255 255 255 255 255 255  \r\n" +  // the empty entry: not taken
                       "123456789\r\n" +                          // PIN: first eight digits
                       "not a number\r\n" +                       // ignored
                       "+12345678901234567890123456\r\n" +        // too long for a number line
                       "004912345678901234567890123\r\n" +        // 27 digits: not a number line
                       "+4917107600001234567890\r\n" +            // service centre
                       "+49999999\r\n" +                          // ignored: centre taken
                       "[System Onyx]  \r\n";
    ASSERT_TRUE(ReadFrom(gsm, body, &rest));
    EXPECT_EQ(rest, "[System Onyx]  \r\n");
    ASSERT_EQ(gsm.GetGsmEntryCount(), 1u);
    EXPECT_EQ(gsm.GetGsmEntry(0), MakeGsmEntry({1, 2, 3}, "+4917012345"));
    EXPECT_EQ(gsm.GetGsmPin(), "12345678");
    EXPECT_EQ(gsm.GetSmsCentre(), "+4917107600001234567890");

    CDNet pin;
    ASSERT_TRUE(ReadFrom(pin, kHead + "  12ab  \r\n"));
    EXPECT_EQ(pin.GetGsmPin(), "12ab");
    // Cut to 8 characters, the PIN keeps no blank at its end: it reads back
    // from the saved file the same.
    CDNet cut;
    ASSERT_TRUE(ReadFrom(cut, kHead + "255 255 255 255\r\n"));
    EXPECT_EQ(cut.GetGsmPin(), "255 255");
    CDNet again;
    ASSERT_TRUE(ReadFrom(again, Written(cut)));
    EXPECT_EQ(Written(again), Written(cut));
    // A PIN line that would read as a section header is not taken: saved,
    // it would end the section before the service centre.
    CDNet bracket;
    ASSERT_TRUE(ReadFrom(bracket, kHead + "  [4\r\n+491710760000\r\n"));
    EXPECT_EQ(bracket.GetGsmPin(), "");
    EXPECT_EQ(bracket.GetSmsCentre(), "+491710760000");
    CDNet reread;
    ASSERT_TRUE(ReadFrom(reread, Written(bracket)));
    EXPECT_EQ(reread.GetSmsCentre(), "+491710760000");

    std::string many = kHead;
    for (int i = 0; i < 18; ++i)
        many += "001 001 001 001 001 001 001 001 12345\r\n";
    CDNet capped;
    ASSERT_TRUE(ReadFrom(capped, many + "\r\n"));
    EXPECT_EQ(capped.GetGsmEntryCount(), 16u);
    EXPECT_EQ(capped.GetGsmPin(), "");
}

TEST(GsmSection, ListOperations)
{
    CDNet gsm;
    for (uint8_t i = 0; i < 5; ++i)
        gsm.SetGsmEntry(i, MakeGsmEntry({i}, "1234"));
    gsm.SetGsmEntry(2, MakeGsmEntry({9}, "5678"));
    EXPECT_EQ(gsm.GetGsmEntryCount(), 3u);
    EXPECT_EQ(gsm.GetGsmEntry(2), MakeGsmEntry({9}, "5678"));
    EXPECT_EQ(gsm.GetGsmEntry(3), CDNet::EmptyEntry());
    gsm.SetGsmEntry(6, MakeGsmEntry({1}, "1"));
    EXPECT_EQ(gsm.GetGsmEntryCount(), 7u);
    EXPECT_EQ(gsm.GetGsmEntry(4), CDNet::EmptyEntry());

    gsm.SetSmsCentre("123456789012345678901234567890");
    EXPECT_EQ(gsm.GetSmsCentre(), "123456789012345678901234");
    EXPECT_EQ(std::strlen(gsm.GetSmsCentreText()), 24u);
    gsm.SetGsmPin("1234567890");
    EXPECT_STREQ(gsm.GetGsmPinText(), "1234567890");

    CDNet copy;
    copy = gsm;
    EXPECT_EQ(copy.GetGsmPin(), "12345678");
    EXPECT_EQ(copy.GetSmsCentre(), "12345678901234567890123");
    EXPECT_EQ(copy.GetGsmEntryCount(), 7u);

    gsm.ResetGsm();
    EXPECT_EQ(gsm.GetGsmEntryCount(), 0u);
    EXPECT_EQ(gsm.GetGsmPin(), "");
    EXPECT_EQ(gsm.GetSmsCentre(), "");
}

uint8_t Sum(const std::vector<uint8_t>& bytes, size_t n)
{
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += bytes[i];
    return uint8_t(sum);
}

TEST(GsmSection, DeviceImage)
{
    CDNet gsm;
    gsm.SetGsmEntry(0, MakeGsmEntry({1, 2, 3, 4, 5}, "+4917012345"));
    gsm.SetGsmPin("1234");
    gsm.SetSmsCentre("+49171");

    std::vector<uint8_t> image(600, 0xEE);
    uint32_t length = uint32_t(image.size());
    gsm.GetDeviceImage(image.data(), length);
    ASSERT_EQ(length, 545u);
    EXPECT_EQ(Sum(image, 545), 0);
    EXPECT_EQ(image[32], 0xFF);  // entry 1 is the empty entry
    EXPECT_EQ(image[512], '1');
    EXPECT_EQ(image[520], '+');
    EXPECT_EQ(image[545], 0xEE);

    CDNet back;
    ASSERT_TRUE(back.SetDeviceImage(image.data(), length));
    ASSERT_EQ(back.GetGsmEntryCount(), 1u);
    // Codes 3 to 7 are dropped.
    EXPECT_EQ(back.GetGsmEntry(0), MakeGsmEntry({1, 2, 3}, "+4917012345"));
    EXPECT_EQ(back.GetGsmPin(), "1234");
    EXPECT_EQ(back.GetSmsCentre(), "+49171");

    image[544]++;
    CDNet refused;
    EXPECT_FALSE(refused.SetDeviceImage(image.data(), length));
    EXPECT_FALSE(refused.SetDeviceImage(image.data(), 544));
    EXPECT_EQ(refused.GetGsmEntryCount(), 0u);

    // Room for 8 entries.
    std::vector<uint8_t> small(310, 0xEE);
    length = 304;
    gsm.GetDeviceImage(small.data(), length);
    ASSERT_EQ(length, 289u);
    EXPECT_EQ(small[256], '1');
    EXPECT_EQ(small[264], '+');
    EXPECT_EQ(Sum(small, 289), 0);
    EXPECT_EQ(small[289], 0xEE);

    // Less room than the fixed part: nothing is written.
    length = 20;
    std::vector<uint8_t> tiny(40, 0xEE);
    gsm.GetDeviceImage(tiny.data(), length);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(tiny[0], 0xEE);
}

}  // namespace
