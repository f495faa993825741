// Every section written with its defaults matches its golden file, and the
// golden file reads back into the defaults.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SectionTestSupport.h"
#include "model/ClassTable.h"
#include "model/DNet.h"
#include "model/FatEvent.h"
#include "model/Led.h"
#include "model/OutputOnyx.h"
#include "model/Permled.h"
#include "model/Sio.h"
#include "model/SystemOnyx.h"
#include "model/Ueberwachung.h"

using namespace sectiontest;

namespace {

// One row per section: the golden file with its default text, the header the section must report,
// a factory, and the text expected when the read-back is written again.
struct DefaultCase {
    const char* golden;
    const char* name;
    std::function<std::unique_ptr<CDataPool>()> make;
    // The text a default section reads back to, written again; empty when
    // it is the golden text itself.
    const char* rewritten;
};

template <typename T>
std::function<std::unique_ptr<CDataPool>()> Make()
{
    // The lambda captures nothing and builds a fresh default T on each call; T* must convert to
    // CDataPool* for the return type to accept it.
    return [] { return std::make_unique<T>(); };
}

class SectionDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(SectionDefaults, WriteGoldenAndReadBack)
{
    const DefaultCase& c = GetParam();
    std::unique_ptr<CDataPool> section = c.make();
    // The expected name keeps its brackets, as in "[EVENT]".
    EXPECT_EQ(section->GetSectionName(), c.name);
    std::string golden = ReadGolden(c.golden);
    EXPECT_EQ(Written(*section), golden);

    // A second object from the same factory means the read-back starts from untouched defaults,
    // not from the section just written.
    std::unique_ptr<CDataPool> back = c.make();
    std::string rest;
    // ReadFrom skips the header line of the golden text and reads the body; what the reader leaves
    // unread lands in rest.
    EXPECT_TRUE(ReadFrom(*back, golden, &rest));
    // An empty rewritten text has NUL as its first character, so the comparison falls back to the
    // golden text; only the class row supplies its own.
    EXPECT_EQ(Written(*back), *c.rewritten ? std::string(c.rewritten) : golden);
}

const DefaultCase kCases[] = {
    {"event_default.txt", "[EVENT]", Make<CFatEvent>(), ""},
    {"led_default.txt", "[LED]", Make<CLed>(), ""},
    {"permled_default.txt", "[PERMLED]", Make<CPermled>(), ""},
    // An empty class name reads back as eight blanks.
    {"class_default.txt", "[TYP_CLASS]", Make<CClass>(),
     "[TYP_CLASS]  \r\n"
     "00 0000 0 0000 0          \r\n00 0000 0 0000 0          \r\n"
     "00 0000 0 0000 0          \r\n00 0000 0 0000 0          \r\n"
     "00 0000 0 0000 0          \r\n00 0000 0 0000 0          \r\n"
     "00 0000 0 0000 0          \r\n00 0000 0 0000 0          \r\n\r\n"},
    {"dnet_default.txt", "[D-NET]", Make<CDNet>(), ""},
    {"systemonyx_default.txt", "[System Onyx]", Make<CSystemOnyx>(), ""},
    {"ueberwachung_default.txt", "[UEBERWACHUNG]", Make<CUeberwachung>(), ""},
    {"outputs_default.txt", "[OUTPUT_ONYX]", Make<COutputOnyx>(), ""},
    {"sio_default.txt", "[Sio]", Make<CSio>(), ""},
};

INSTANTIATE_TEST_SUITE_P(AllSections, SectionDefaults, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DefaultCase>& test) {
                             // Test names are the golden file name up to its first underscore, so
                             // "event_default.txt" gives "event"; every prefix in kCases differs.
                             std::string name = test.param.golden;
                             return name.substr(0, name.find('_'));
                         });

}  // namespace
