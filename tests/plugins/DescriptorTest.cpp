// Loads every built descriptor module from the program folder and checks the
// block it returns against the values of its protocol.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "contract/DlgInfo.h"
#include "platform/DynamicLibrary.h"
#include "platform/VersionInfo.h"
#include "plugins/descriptor/ProtocolValues.h"

namespace {

// One row per descriptor module: its protocol number, the byte range, hex flag and spin maximum of
// address parameter 0, the byte range and hex flag of parameter 1, the detector column and
// maximum, and the titles of columns 1 and 2.
struct Expected {
    const char* module;
    int protocol;
    int p0First, p0Last, p0Hex, p0Max;
    int p1First, p1Last, p1Hex;
    int detectorColumn, maxDetector;
    const char* title1;
    const char* title2;
};

// The maximum of parameter 0 follows its byte range: Kanta37 spans bytes 1 to 3, so 16777215 is
// 0xFFFFFF.
const Expected kModules[] = {
    {"Kanta00", 0, 1, 2, 0, 9999, 3, 3, 0, 1, 9999, "Zone", "Detector"},
    {"Kanta20", 20, 1, 2, 1, 65535, 3, 3, 1, 2, 255, "MG/SB", "0/SB=204/MB"},
    {"Kanta23", 23, 2, 2, 0, 255, 3, 3, 0, 2, 255, "Zone", "Detector"},
    {"Kanta27", 27, 1, 2, 1, 65535, 3, 3, 0, 2, 255, "Zone", "Detector"},
    {"Kanta31", 31, 1, 2, 1, 65535, 3, 3, 0, 2, 255, "Zone", "Detector"},
    {"Kanta37", 37, 1, 3, 1, 16777215, 4, 4, 0, 2, 255, "Zone", "Detector"},
    {"Kanta39", 39, 1, 2, 1, 65535, 3, 3, 0, 2, 255, "Zone", "Detector"},
    {"Kanta42", 42, 2, 3, 0, 9999, 4, 4, 0, 2, 255, "Zone", "Detector"},
    {"Kanta50", 50, 1, 4, 1, 2147483647, 5, 5, 0, 2, 255, "Zone", "Detector"},
};

// The constructor builds the module's path from the build folder, the name and the platform suffix
// and tries to load it. A failed load is not raised here but shown by Loaded(), so the test can
// assert with the path in its message. Each test keeps its Module in scope for every use of the
// block it returns.
class Module {
public:
    explicit Module(const std::string& name)
        : m_path(std::string(KESTREL_BIN_DIR) + "/" + name + DynamicLibrary::Suffix())
    {
        // The result is ignored here; Loaded() reports it.
        m_library.Load(m_path);
    }
    bool Loaded() const { return m_library.IsLoaded(); }
    const std::string& Path() const { return m_path; }
    GetDlgInfoFunc Export() const
    {
        // A missing export gives null, which the test asserts against before calling it.
        return reinterpret_cast<GetDlgInfoFunc>(m_library.GetSymbol("GetDlgInfo"));
    }

private:
    std::string m_path;
    DynamicLibrary m_library;
};

// Runs each test once per row of kModules.
class DescriptorModule : public ::testing::TestWithParam<Expected> {};

TEST_P(DescriptorModule, ReturnsTheBlockOfItsProtocol)
{
    const Expected& e = GetParam();
    Module module(e.module);
    ASSERT_TRUE(module.Loaded()) << module.Path();
    GetDlgInfoFunc get = module.Export();
    ASSERT_NE(get, nullptr);

    const DlgInfo* d = get();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ProtocolNumber, e.protocol);

    // Parameter 0 is shown in column 1 with edit 6001 and spin 6002; only its bytes, hex flag and
    // maximum vary by module.
    const DlgInfo::AddressParam& p0 = d->AddressParams[0];
    EXPECT_EQ(p0.FirstByte, e.p0First);
    EXPECT_EQ(p0.LastByte, e.p0Last);
    EXPECT_EQ(p0.Column, 1);
    EXPECT_EQ(p0.EditId, 6001);
    EXPECT_EQ(p0.HexPairs, e.p0Hex);
    EXPECT_EQ(d->SpinRanges[0].SpinId, 6002);
    EXPECT_EQ(d->SpinRanges[0].Min, 0);
    EXPECT_EQ(d->SpinRanges[0].Max, e.p0Max);
    EXPECT_EQ(d->SpinRanges[0].Radix, 10);
    EXPECT_EQ(d->SpinRanges[0].InitialValue, 0);

    const DlgInfo::AddressParam& p1 = d->AddressParams[1];
    EXPECT_EQ(p1.FirstByte, e.p1First);
    EXPECT_EQ(p1.LastByte, e.p1Last);
    EXPECT_EQ(p1.Column, 2);
    EXPECT_EQ(p1.EditId, 6003);
    EXPECT_EQ(p1.HexPairs, e.p1Hex);
    EXPECT_EQ(d->SpinRanges[1].SpinId, 6004);
    EXPECT_EQ(d->SpinRanges[1].Max, 255);
    EXPECT_EQ(d->SpinRanges[1].Radix, 10);

    // The parameter slots from 2 upward are unused: ORing their fields checks that all are zero in
    // one expectation, while each spin radix stays 10.
    for (int i = 2; i < DlgInfo::ParamCount; ++i) {
        const DlgInfo::AddressParam& p = d->AddressParams[i];
        EXPECT_EQ(p.FirstByte | p.LastByte | p.Column | p.Reserved, 0) << i;
        EXPECT_EQ(p.EditId, 0);
        EXPECT_EQ(p.HexPairs, 0);
        const DlgInfo::SpinRange& s = d->SpinRanges[i];
        EXPECT_EQ(s.SpinId | s.Min | s.Max | s.InitialValue, 0) << i;
        EXPECT_EQ(s.Radix, 10);
    }

    // The control ids and the column layout are the same in every module; only the detector column
    // and maximum vary.
    EXPECT_EQ(d->ZoneFirstColumn, 1);
    EXPECT_EQ(d->ZoneEndColumn, 2);
    EXPECT_EQ(d->ListId, 6020);
    EXPECT_EQ(d->CodeComboId, 6012);
    EXPECT_EQ(d->NextDetectorCheckId, 6011);
    EXPECT_EQ(d->ZoneDetCheckId, 6022);
    EXPECT_EQ(d->ZoneDetEditId, 6014);
    EXPECT_EQ(d->Text1EditId, 6015);
    EXPECT_EQ(d->Text2EditId, 6013);
    EXPECT_EQ(d->ImportButtonId, 26000);
    EXPECT_EQ(d->SpareId, 6000);
    EXPECT_EQ(d->Line1TextStart, 10);
    EXPECT_EQ(d->CodeColumn, 0);
    EXPECT_EQ(d->DetectorColumn, e.detectorColumn);
    EXPECT_EQ(d->ZoneDetColumn, 3);
    EXPECT_EQ(d->Text1Column, 4);
    EXPECT_EQ(d->Text2Column, 5);
    EXPECT_EQ(d->ColumnCount, 6);
    EXPECT_EQ(d->MaxDetector, e.maxDetector);

    // Each title is copied into a zeroed slot of TitleSize bytes, so the memcmp also requires the
    // bytes after the title to be zero.
    const char* titles[6] = {"Code", e.title1, e.title2, "Zone/Det", "Text line 1", "Text line 2"};
    for (int i = 0; i < 6; ++i) {
        char slot[DlgInfo::TitleSize] = {};
        std::strncpy(slot, titles[i], DlgInfo::TitleSize - 1);
        EXPECT_EQ(0, std::memcmp(d->ColumnTitles[i], slot, DlgInfo::TitleSize)) << i;
    }

    // Reserved bytes and the unused title slots are zero.
    const auto* raw = reinterpret_cast<const uint8_t*>(d);
    EXPECT_EQ(raw[0x0A3], 0);
    EXPECT_EQ(raw[0x272], 0);
    EXPECT_EQ(raw[0x273], 0);
    // The title slots from 6 up to TitleCount must be zero throughout.
    for (int i = 6; i < DlgInfo::TitleCount; ++i)
        for (int k = 0; k < DlgInfo::TitleSize; ++k)
            EXPECT_EQ(d->ColumnTitles[i][k], 0) << "slot " << i;

    // The block that tests and tools build without the module is the same.
    DlgInfo built = DescriptorOf(e.protocol);
    // The comparison covers every byte of the block, padding included.
    EXPECT_EQ(0, std::memcmp(&built, d, sizeof(DlgInfo)));

    // A second call gives the same block at the same address.
    std::vector<uint8_t> first(raw, raw + sizeof(DlgInfo));
    // The same address shows that the module hands out one block rather than a new copy. The copy
    // taken before this call shows that calling again does not rewrite it.
    const DlgInfo* again = get();
    EXPECT_EQ(again, d);
    EXPECT_EQ(0, std::memcmp(first.data(), again, sizeof(DlgInfo)));
}

TEST_P(DescriptorModule, CarriesItsVersionRecord)
{
    // The version is read from the module file on disk, not from the loaded module.
    std::string name = GetParam().module;
    ModuleVersion version;
    ASSERT_TRUE(
        ReadModuleVersion(std::string(KESTREL_BIN_DIR) + "/" + name + DynamicLibrary::Suffix(), version));
    bool newer = name == "Kanta37" || name == "Kanta39";
    EXPECT_EQ(FormatModuleVersion(version), newer ? "2.0.0.0" : "1.3.0.0");
}

INSTANTIATE_TEST_SUITE_P(AllModules, DescriptorModule, ::testing::ValuesIn(kModules),
                         [](const ::testing::TestParamInfo<Expected>& test) {
                             // Each test instance is named after its module, such as
                             // AllModules/DescriptorModule.ReturnsTheBlockOfItsProtocol/Kanta37.
                             return std::string(test.param.module);
                         });

}  // namespace
