// The address text, element and group number of a text entry under the
// descriptor of every built module.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "contract/DlgInfo.h"
#include "model/AddressText.h"
#include "model/FatText.h"
#include "platform/DynamicLibrary.h"

namespace {

struct AddressCase {
    const char* module;
    uint8_t bytes[5];
    const char* text;
    uint64_t zone;
    uint64_t detector;
    uint16_t element;
    int32_t group;
    uint16_t type;  // a third address byte above 166 is the type itself
};

const AddressCase kCases[] = {
    // Decimal pairs, bytes 1-2 and 3; the detector column names parameter 0.
    {"Kanta00", {12, 34, 56, 0, 4}, " 1234/1234", 1234, 56, 1234, 1234, TextEntryAE},
    {"Kanta00", {0, 5, 1, 0, 0}, "   05/05 ", 5, 1, 5, 5, TextEntryZone},
    // Hexadecimal pairs, bytes 1-2; byte 3 hexadecimal too.
    {"Kanta20", {0x01, 0x00, 0xFF, 0, 0}, "  256/255", 256, 255, 255, 256, 255},
    // Decimal, byte 2 and 3.
    {"Kanta23", {99, 5, 120, 0, 0}, "   05/120", 5, 120, 120, 5, TextEntryZone},
    {"Kanta27", {0x12, 0x34, 9, 0, 0}, " 4660/09 ", 0x1234, 9, 9, 4660, TextEntryZone},
    {"Kanta31", {0xFF, 0xFF, 255, 0, 0}, "65535/255", 65535, 255, 255, 65535, 255},
    // Hexadecimal bytes 1-3; byte 3 above 166 gives the entry type itself.
    {"Kanta37", {0x01, 0x02, 0xF3, 12, 0}, "66291/12 ", 0x0102F3, 12, 12, 66291, TextEntryOutput},
    {"Kanta39", {0x00, 0x07, 3, 0, 0}, "   07/03 ", 7, 3, 3, 7, TextEntryZone},
    {"Kanta42", {0, 12, 34, 3, 0}, " 1234/03 ", 1234, 3, 3, 1234, TextEntryZone},
    // Hexadecimal bytes 1-4: the value needs all 32 bits.
    {"Kanta50", {0x00, 0x01, 0x02, 0x03, 7}, "66051/07 ", 66051, 7, 7, 66051, TextEntryZone},
    {"Kanta50", {0xFF, 0xFF, 0xFF, 0xFF, 1}, "4294967295/01 ", 0xFFFFFFFFu, 1, 1, -1, 255},
};

class DescriptorAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(DescriptorAddress, TextAndNumbers)
{
    const AddressCase& c = GetParam();
    std::string path = std::string(KESTREL_BIN_DIR) + "/" + c.module + DynamicLibrary::Suffix();
    DlgInfo info;
    {
        DynamicLibrary module;
        ASSERT_TRUE(module.Load(path)) << path;
        auto get = reinterpret_cast<GetDlgInfoFunc>(module.GetSymbol("GetDlgInfo"));
        ASSERT_NE(get, nullptr);
        std::memcpy(&info, get(), sizeof info);
    }

    DeviceTextRecord record;
    std::memset(&record, 0, sizeof record);
    record.IndexByte = 1;
    std::memcpy(record.AddressBytes, c.bytes, 5);

    EXPECT_EQ(FormatAddressText(info, record), c.text);
    EXPECT_EQ(AddressPartValue(record, info.AddressParams[0]), c.zone);
    EXPECT_EQ(AddressPartValue(record, info.AddressParams[1]), c.detector);
    TextItem item = BuildTextItem(record, info);
    EXPECT_EQ(+item.ElementNumber, c.element);
    EXPECT_EQ(+item.GroupNumber, c.group);
    EXPECT_EQ(+item.EntryType, c.type);

    // Splitting the values again gives the same bytes.
    DeviceTextRecord split;
    std::memset(&split, 0, sizeof split);
    SplitAddressValue(c.zone, split, split, info.AddressParams[0]);
    SplitAddressValue(c.detector, split, split, info.AddressParams[1]);
    for (int k = 1; k <= 5; ++k) {
        bool covered = false;
        for (int p = 0; p < 2; ++p)
            covered |= info.AddressParams[p].FirstByte <= k && k <= info.AddressParams[p].LastByte;
        if (covered) {
            EXPECT_EQ(split.Byte(k), record.Byte(k)) << "byte " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllModules, DescriptorAddress, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AddressCase>& test) {
                             return std::string(test.param.module) + "_" + std::to_string(test.index);
                         });

}  // namespace
