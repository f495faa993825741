// Whole project files: load, save, load gives the same data, a file written
// by the program is byte-for-byte stable across a second save, and the
// example projects in examples/ are what the program writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

#include "ExampleProjects.h"
#include "model/ProjectLoad.h"
#include "model/SectionFormat.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "support/TestFiles.h"

using namespace examples;

namespace {

// One project to round-trip: `name` also becomes the test name, and `build` fills a freshly made
// CDaten before the first save.
struct RoundTripCase {
    const char* name;
    std::function<void(CDaten&)> build;
    // A built project reads back exactly (no value that loads differently).
    bool exact;
};

class ProjectRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Builds, saves, loads and saves twice more, all with the descriptor of protocol 37. Every case
// must reach a fixed point from the second save on; only exact cases must also match the built
// project and its first file.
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
    ASSERT_TRUE(LoadProjectFile(*loaded, folder.File("first.fat"), info));
    ASSERT_TRUE(SaveProject(*loaded, folder.File("second.fat"), info));
    std::string second = ReadFileBytes(folder.File("second.fat"));

    auto again = std::make_unique<CDaten>();
    ASSERT_TRUE(LoadProjectFile(*again, folder.File("second.fat"), info));
    ASSERT_TRUE(SaveProject(*again, folder.File("third.fat"), info));
    std::string third = ReadFileBytes(folder.File("third.fat"));

    // After one load and save the data and the bytes must no longer change, whatever the first
    // save lost.
    EXPECT_EQ(Fingerprint(*again), Fingerprint(*loaded));
    EXPECT_EQ(third, second);
    // The defaults case skips this block, so a value that loads differently from the built one is
    // allowed only there.
    if (c.exact) {
        EXPECT_EQ(Fingerprint(*loaded), Fingerprint(*original));
        EXPECT_EQ(second, first);
        EXPECT_TRUE(loaded->IsProtocolConsistent());
    }
}

// The defaults case runs `build` as a no-op, so it saves what a new CDaten holds.
const RoundTripCase kCases[] = {
    {"Defaults", [](CDaten&) {}, false},
    {"Demo37", BuildDemo37, true},
    {"Max37", BuildMax37, true},
};

// The case name is used as the test name suffix, so it must stay a valid test-name string, e.g.
// "Demo37".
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
    // Both the written file and the re-saved file go through WithFixedVersion, and the checked-in
    // bytes are compared with those results.
    std::string written = WithFixedVersion(ReadFileBytes(folder.File("built.fat")));
    // With the variable set, the example file is overwritten and the test is skipped, because a
    // comparison against what was just written would prove nothing.
    if (std::getenv("KESTREL_WRITE_EXAMPLES")) {
        std::ofstream(path, std::ios::binary) << written;
        GTEST_SKIP() << "wrote " << path;
    }
    const std::string checkedIn = ReadFileBytes(path);
    // An empty read stands for an unreadable or absent example and stops the test before the byte
    // comparison.
    ASSERT_FALSE(checkedIn.empty()) << path;
    EXPECT_EQ(written, checkedIn);

    // The checked-in file must also load and save back to itself, so it is a fixed point of load
    // and save, not just equal to one build.
    auto loaded = std::make_unique<CDaten>();
    ASSERT_TRUE(LoadProjectFile(*loaded, path, info));
    EXPECT_TRUE(loaded->IsProtocolConsistent());
    ASSERT_TRUE(SaveProject(*loaded, folder.File("saved.fat"), info));
    EXPECT_EQ(WithFixedVersion(ReadFileBytes(folder.File("saved.fat"))), checkedIn);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleProject,
                         ::testing::Values(ExampleCase{"Demo37.fat", BuildDemo37},
                                           ExampleCase{"Max37.fat", BuildMax37}),
                         [](const ::testing::TestParamInfo<ExampleCase>& test) {
                             // The file name up to its first dot names the test, e.g. "Demo37.fat"
                             // gives "Demo37".
                             std::string name = test.param.file;
                             return name.substr(0, name.find('.'));
                         });

// Loads the two checked-in examples and checks sample values: the demo touches every section, and
// the max project holds the table counts it was built with, e.g. 4010 texts and 2999 used LEDs.
TEST(ExampleProjects, DemoUsesEverySectionAndMaxFillsTheTables)
{
    const DlgInfo info = DescriptorOf(37);
    auto demo = std::make_unique<CDaten>();
    ASSERT_TRUE(LoadProjectFile(*demo, std::string(KESTREL_SOURCE_DIR) + "/examples/Demo37.fat", info));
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
    ASSERT_TRUE(LoadProjectFile(*max, std::string(KESTREL_SOURCE_DIR) + "/examples/Max37.fat", info));
    EXPECT_EQ(max->GetTextCount(), 4010u);
    EXPECT_EQ(max->CountUsedLeds(), 2999u);
    EXPECT_EQ(max->CountDetectorRows(), 4076);
    EXPECT_EQ(max->GetGsmEntryCount(), 16u);
}

// Line ends chosen per line from CR LF, LF and a lone CR, starting the cycle
// at `shift`. A lone CR is never followed by an empty line that ends in LF:
// the two would be one CR LF, one line less than the clean file holds.
std::string WithMixedLineEnds(const std::string& text, size_t shift)
{
    // The text is split at each CR LF; a lone CR or LF stays inside its line.
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2)
        lines.push_back(text.substr(begin, end - begin));
    // Whatever follows the last CR LF, such as a last line without a line end, is appended
    // unchanged.
    const std::string tail = text.substr(begin);
    static const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string mixed;
    std::string previousEnd;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string end = ends[(i + shift) % 3];
        if (previousEnd == "\r" && lines[i].empty() && end == "\n")
            end = "\r\n";
        mixed += lines[i] + end;
        previousEnd = end;
    }
    return mixed + tail;
}

// Every line end of a free text as CR LF.
std::string WithCrLf(const std::string& text)
{
    // Turns each CR LF pair, lone CR or lone LF into one CR LF, e.g. "a\rb\nc\r\n" becomes
    // "a\r\nb\r\nc\r\n"; an LF followed by a CR counts as two line ends.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Three shifts of the cycle put each end kind on each line position of both examples; the loaded
// data must then equal the clean load in counts and fingerprint.
TEST(ProjectLineEnds, MixedLineEndsLoseNoLine)
{
    const DlgInfo info = DescriptorOf(37);
    for (const char* file : {"Demo37.fat", "Max37.fat"}) {
        const std::string path = std::string(KESTREL_SOURCE_DIR) + "/examples/" + file;
        auto clean = std::make_unique<CDaten>();
        ASSERT_TRUE(LoadProjectFile(*clean, path, info));
        const std::string cleanPrint = Fingerprint(*clean);
        for (size_t shift = 0; shift < 3; ++shift) {
            SCOPED_TRACE(std::string(file) + ", cycle shifted by " + std::to_string(shift));
            TempDir folder;
            WriteAll(folder.File("mixed.fat"), WithMixedLineEnds(ReadFileBytes(path), shift));
            auto mixed = std::make_unique<CDaten>();
            ASSERT_TRUE(LoadProjectFile(*mixed, folder.File("mixed.fat"), info));
            // The comment is free text and keeps the line ends it was given.
            EXPECT_EQ(WithCrLf(mixed->GetComment()), clean->GetComment());
            mixed->SetComment(clean->GetComment());
            EXPECT_EQ(mixed->GetTextCount(), clean->GetTextCount());
            EXPECT_EQ(mixed->CountUsedLeds(), clean->CountUsedLeds());
            EXPECT_EQ(mixed->CountDetectorRows(), clean->CountDetectorRows());
            EXPECT_TRUE(Fingerprint(*mixed) == cleanPrint);
        }
    }
}

// A section key that appears in a text line or in the comment must not be taken as a header: after
// save and load the LED count and the fingerprint stay as built.
TEST(ProjectHeaders, AKeyInsideALineIsNoHeader)
{
    const DlgInfo info = DescriptorOf(37);
    const struct {
        const char* name;
        std::function<void(CDaten&)> change;
        bool hasComment;
    } cases[] = {
        // A new project has no comment; a text names the LED panel.
        {"no comment, key in a text line",
         [&info](CDaten& data) {
             data.SetComment("");
             // Text item 0 is rebuilt from its changed record with the descriptor, and its entry
             // type and system address are carried over from the old item.
             TextItem item = data.GetTextItem(0);
             CopyPadded(item.Record.Line1, sizeof item.Record.Line1, "[LED] Halle 1");
             TextItem rebuilt = BuildTextItem(item.Record, info);
             rebuilt.EntryType = item.EntryType;
             rebuilt.SystemAddress = item.SystemAddress;
             data.SetTextItem(0, rebuilt);
         },
         false},
        // The header-data area of an older device: no blank at any line start.
        {"comment read back from an older device",
         [](CDaten& data) {
             // The comment holds the LED key both inside a line and at the start of its second
             // line.
             const std::string image = "Umbau [LED] Halle 1\r\n[LED] geprueft\r\n";
             // The comment is set as raw section bytes, as read from a device, rather than through
             // SetComment.
             data.SetSectionImage(SectionId::Comment, reinterpret_cast<const uint8_t*>(image.data()),
                                  static_cast<uint32_t>(image.size()));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        auto original = std::make_unique<CDaten>();
        BuildDemo37(*original);
        c.change(*original);
        ASSERT_TRUE(SaveProject(*original, folder.File("p.fat"), info));
        auto loaded = std::make_unique<CDaten>();
        ASSERT_TRUE(LoadProjectFile(*loaded, folder.File("p.fat"), info));
        // An LED count that changes after loading would show the key being taken for the LED
        // section.
        EXPECT_EQ(loaded->CountUsedLeds(), original->CountUsedLeds());
        if (c.hasComment) {
            EXPECT_EQ(loaded->GetComment(), original->GetComment());
        }
        loaded->SetDescriptor(&info);  // the text lines are written with it
        EXPECT_TRUE(Fingerprint(*loaded) == Fingerprint(*original));
    }
}

}  // namespace
