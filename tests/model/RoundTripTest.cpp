// Whole project files: load, save, load gives the same data, a file written
// by the program is byte-for-byte stable across a second save, and the
// example projects in examples/ are what the program writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "ExampleProjects.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "support/TestFiles.h"

using namespace examples;

namespace {

struct RoundTripCase {
    const char* name;
    std::function<void(CDaten&)> build;
    // A built project reads back exactly (no value that loads differently).
    bool exact;
};

class ProjectRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ProjectRoundTrip, LoadSaveLoad)
{
    const RoundTripCase& c = GetParam();
    const DlgInfo info = DescriptorOf(37);
    TempDir folder;

    auto original = std::make_unique<CDaten>();
    c.build(*original);
    ASSERT_TRUE(SaveProject(*original, folder.File("first.fat"), info));
    std::string first = ReadFileBytes(folder.File("first.fat"));

    auto loaded = std::make_unique<CDaten>();
    ASSERT_TRUE(LoadProject(*loaded, folder.File("first.fat"), info));
    ASSERT_TRUE(SaveProject(*loaded, folder.File("second.fat"), info));
    std::string second = ReadFileBytes(folder.File("second.fat"));

    auto again = std::make_unique<CDaten>();
    ASSERT_TRUE(LoadProject(*again, folder.File("second.fat"), info));
    ASSERT_TRUE(SaveProject(*again, folder.File("third.fat"), info));
    std::string third = ReadFileBytes(folder.File("third.fat"));

    EXPECT_EQ(Fingerprint(*again), Fingerprint(*loaded));
    EXPECT_EQ(third, second);
    if (c.exact) {
        EXPECT_EQ(Fingerprint(*loaded), Fingerprint(*original));
        EXPECT_EQ(second, first);
        EXPECT_TRUE(loaded->IsProtocolConsistent());
    }
}

const RoundTripCase kCases[] = {
    {"Defaults", [](CDaten&) {}, false},
    {"Demo37", BuildDemo37, true},
    {"Max37", BuildMax37, true},
};

INSTANTIATE_TEST_SUITE_P(Projects, ProjectRoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& test) {
                             return std::string(test.param.name);
                         });

struct ExampleCase {
    const char* file;
    std::function<void(CDaten&)> build;
};

class ExampleProject : public ::testing::TestWithParam<ExampleCase> {};

// KESTREL_WRITE_EXAMPLES=1 writes the examples anew instead of checking them.
TEST_P(ExampleProject, IsWhatTheProgramWritesAndStaysByteStable)
{
    const ExampleCase& c = GetParam();
    const DlgInfo info = DescriptorOf(37);
    const std::string path = std::string(KESTREL_SOURCE_DIR) + "/examples/" + c.file;
    TempDir folder;

    auto built = std::make_unique<CDaten>();
    c.build(*built);
    ASSERT_TRUE(SaveProject(*built, folder.File("built.fat"), info));
    std::string written = WithFixedVersion(ReadFileBytes(folder.File("built.fat")));
    if (std::getenv("KESTREL_WRITE_EXAMPLES")) {
        std::ofstream(path, std::ios::binary) << written;
        GTEST_SKIP() << "wrote " << path;
    }
    const std::string checkedIn = ReadFileBytes(path);
    ASSERT_FALSE(checkedIn.empty()) << path;
    EXPECT_EQ(written, checkedIn);

    auto loaded = std::make_unique<CDaten>();
    ASSERT_TRUE(LoadProject(*loaded, path, info));
    EXPECT_TRUE(loaded->IsProtocolConsistent());
    ASSERT_TRUE(SaveProject(*loaded, folder.File("saved.fat"), info));
    EXPECT_EQ(WithFixedVersion(ReadFileBytes(folder.File("saved.fat"))), checkedIn);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleProject,
                         ::testing::Values(ExampleCase{"Demo37.fat", BuildDemo37},
                                           ExampleCase{"Max37.fat", BuildMax37}),
                         [](const ::testing::TestParamInfo<ExampleCase>& test) {
                             std::string name = test.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(ExampleProjects, DemoUsesEverySectionAndMaxFillsTheTables)
{
    const DlgInfo info = DescriptorOf(37);
    auto demo = std::make_unique<CDaten>();
    ASSERT_TRUE(LoadProject(*demo, std::string(KESTREL_SOURCE_DIR) + "/examples/Demo37.fat", info));
    EXPECT_EQ(demo->GetConfigRecord()->Protocol, 37);
    EXPECT_NE(demo->GetComment().find("\xC4nderungen"), std::string::npos);
    EXPECT_GT(demo->GetTextCount(), 30u);
    EXPECT_EQ(demo->GetGsmEntryCount(), 3u);
    EXPECT_EQ(demo->GetLogoPtr()->m_bytes.size(), 768u);
    EXPECT_GT(demo->CountUsedLeds(), 0u);
    EXPECT_GT(demo->CountDetectorRows(), 0);
    EXPECT_EQ(demo->GetSystemOnyxPtr()->GetPanelAddressCount(), 2u);
    EXPECT_EQ(demo->GetSio().GetSioEntry(1).Kind, 0x80);
    EXPECT_EQ(demo->GetOutputs().GetOutput(2).OutputValue, 0x80000u);
    EXPECT_EQ(demo->GetSupervision().MinimumUb, 21);
    EXPECT_EQ(demo->GetEspaPtr()->m_maxWait, 3000);
    EXPECT_EQ(demo->FindClass("Voralarm"), 3);

    auto max = std::make_unique<CDaten>();
    ASSERT_TRUE(LoadProject(*max, std::string(KESTREL_SOURCE_DIR) + "/examples/Max37.fat", info));
    EXPECT_EQ(max->GetTextCount(), 4010u);
    EXPECT_EQ(max->CountUsedLeds(), 2999u);
    EXPECT_EQ(max->CountDetectorRows(), 4076);
    EXPECT_EQ(max->GetGsmEntryCount(), 16u);
}

}  // namespace
