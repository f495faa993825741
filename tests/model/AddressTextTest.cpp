// Address values and the address text of text entries.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "TextTestSupport.h"
#include "model/AddressText.h"
#include "plugins/descriptor/ProtocolValues.h"

using namespace texttest;

namespace {

DlgInfo::AddressParam Param(int first, int last, int hex, int column = 1)
{
    return DlgInfo::AddressParam{uint8_t(first), uint8_t(last), uint8_t(column), 0, 0, hex};
}

TEST(AddressText, PartValues)
{
    DeviceTextRecord r = Record(9, 12, 34, 56, 0x12, 0x34);
    // clang-format off
    struct {
        DlgInfo::AddressParam param;
        uint64_t value;
    } cases[] = {
        {Param(1, 2, 0), 1234},
        {Param(1, 3, 0), 123456},
        {Param(4, 5, 1), 0x1234},
        {Param(3, 3, 0), 56},
        {Param(0, 0, 0), 0},   // not used: the index byte is never part of a value
        {Param(3, 2, 0), 0},   // last before first
        {Param(0, 3, 1), 0},   // first byte 0 with a range: unusable
        {Param(4, 6, 1), 0},   // past the fifth address byte
        {Param(9, 9, 0), 0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(AddressPartValue(r, c.param), c.value)
            << int(c.param.FirstByte) << "-" << int(c.param.LastByte);
}

TEST(AddressText, FiveHexadecimalPairsNeedMoreThan32Bits)
{
    DeviceTextRecord r = Record(0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
    DlgInfo::AddressParam p = Param(1, 5, 1);
    EXPECT_EQ(AddressPartValue(r, p), 0xFFFFFFFFFFull);

    const DeviceTextRecord zero = Record(0, 0, 0, 0, 0, 0);
    DeviceTextRecord out = zero;
    EXPECT_TRUE(SplitAddressValue(0x0102030405ull, zero, out, p));
    EXPECT_EQ(out.AddressBytes[0], 1);
    EXPECT_EQ(out.AddressBytes[4], 5);
}

TEST(AddressText, SplitIsTheInverse)
{
    DlgInfo::AddressParam p = Param(1, 2, 0);
    DeviceTextRecord previous = Record(0, 0, 0, 7, 0, 0);
    DeviceTextRecord r = previous;
    EXPECT_TRUE(SplitAddressValue(1234, previous, r, p));
    EXPECT_EQ(r.AddressBytes[0], 12);
    EXPECT_EQ(r.AddressBytes[1], 34);
    EXPECT_EQ(r.AddressBytes[2], 7);  // outside the run
    const DeviceTextRecord split = r;
    EXPECT_FALSE(SplitAddressValue(1234, split, r, p));
    EXPECT_TRUE(SplitAddressValue(0, split, r, p));
    EXPECT_EQ(r.AddressBytes[0], 0);
    EXPECT_EQ(r.AddressBytes[1], 0);
    EXPECT_FALSE(SplitAddressValue(55, r, r, Param(4, 2, 0)));  // unusable: no change
}

TEST(AddressText, Formats)
{
    DlgInfo d = Descriptor(37, 1, 1, 0, 2, 2, 0);
    EXPECT_EQ(FormatAddressText(d, Record(0, 12, 3, 0, 0, 0)), "   12/03 ");
    EXPECT_EQ(FormatAddressText(d, Record(0, 5, 120, 0, 0, 0)), "   05/120");

    // Radix 16 of the spin range shows the value in hexadecimal.
    d.SpinRanges[0].Radix = 16;
    EXPECT_EQ(FormatAddressText(d, Record(0, 0xAB, 1, 0, 0, 0)), "   AB/01 ");

    // Two zone columns: 1 and 2 give 0102.
    DlgInfo two = Descriptor(37, 1, 1, 0, 2, 2, 0, 3);
    two.AddressParams[2] = Param(3, 3, 0, 3);
    two.ZoneEndColumn = 3;
    EXPECT_EQ(FormatAddressText(two, Record(0, 1, 2, 9, 0, 0)), " 0102/09 ");
    EXPECT_EQ(+BuildTextItem(Record(0, 1, 2, 9, 0, 0), two).GroupNumber, 102);

    // A zone part without a parameter gives five blanks.
    DlgInfo none = d;
    none.ZoneFirstColumn = 7;
    none.ZoneEndColumn = 8;
    EXPECT_EQ(FormatAddressText(none, Record(0, 1, 2, 0, 0, 0)), "     /02 ");
}

// The group number is what strtoll reads from the text before "/", for every
// protocol's descriptor, hexadecimal zones and zones of many columns whose
// digits run past what 64 bits hold.
TEST(AddressText, GroupNumberIsTheNumberBeforeTheSlash)
{
    std::vector<DlgInfo> descriptors;
    for (const ProtocolValues& v : kProtocolValues) {
        DlgInfo d = DescriptorOf(v.protocol);
        descriptors.push_back(d);
        d.SpinRanges[0].Radix = 16;
        descriptors.push_back(d);
    }
    DlgInfo wide = Descriptor(37, 1, 1, 0, 2, 2, 0, 5);
    for (int i = 2; i < DlgInfo::ParamCount; ++i)
        wide.AddressParams[i] = Param(static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 1), 1,
                                      static_cast<uint8_t>(i + 1));
    wide.ColumnCount = 8;
    wide.ZoneEndColumn = 6;
    descriptors.push_back(wide);
    DlgInfo longZone = Descriptor(37, 1, 1, 0, 2, 2, 0, 5);
    longZone.AddressParams[0] = Param(1, 5, 1, 1);
    longZone.AddressParams[1] = Param(1, 5, 0, 2);
    longZone.ColumnCount = 8;
    longZone.ZoneEndColumn = 3;
    descriptors.push_back(longZone);

    std::mt19937 random(3);
    for (const DlgInfo& d : descriptors) {
        for (int n = 0; n < 500; ++n) {
            auto byte = [&] { return static_cast<uint8_t>(random() % 4 == 0 ? 0xFF : random()); };
            const DeviceTextRecord r = Record(byte(), byte(), byte(), byte(), byte(), byte());
            const std::string text = FormatAddressText(d, r);
            const std::string zone = text.substr(0, text.find('/'));
            EXPECT_EQ(AddressGroupNumber(d, r), static_cast<int32_t>(std::strtoll(zone.c_str(), nullptr, 10)))
                << text;
        }
    }
}

// A zeroed or damaged descriptor indexes nothing and gives a harmless text.
TEST(AddressText, DamagedDescriptorsAreHarmless)
{
    DeviceTextRecord r = Record(3, 1, 2, 3, 4, 5, "Text");
    DlgInfo zero = ZeroDescriptor();
    EXPECT_EQ(FormatAddressText(zero, r), "     /   ");
    TextItem item = BuildTextItem(r, zero);
    EXPECT_EQ(+item.GroupNumber, 0);

    DlgInfo bad = Protocol37();
    bad.DetectorColumn = 200;
    bad.AddressParams[0].FirstByte = 6;
    bad.AddressParams[0].LastByte = 250;
    bad.ZoneFirstColumn = 0;
    bad.ZoneEndColumn = 255;
    EXPECT_EQ(FormatAddressText(bad, r), "   04/   ");
    // A column past the column count is no list column.
    DlgInfo narrow = Protocol37();
    narrow.ColumnCount = 2;
    EXPECT_EQ(FormatAddressText(narrow, r), "66051/   ");
    EXPECT_EQ(+BuildTextItem(r, narrow).ElementNumber, 0);
    narrow.AddressParams[0].Column = 40;
    narrow.ColumnCount = 100;
    EXPECT_FALSE(IsAddressParamUsable(narrow, 0));
}

}  // namespace
