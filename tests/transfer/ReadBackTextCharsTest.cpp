// Texts read back from a device that hold characters a project file cannot
// carry in a text line ("@" in line 1, "#" in line 2, "$" in either): the
// read-back replaces them before it saves, and says how many.
#include <cstring>

#include "TransferFixture.h"
#include "model/ProjectLoad.h"
#include "res/ResString.h"
#include "transfer/KonfigDownload.h"
#include "transfer/LegacyAreas.h"
#include "transfer/ReadBack.h"

namespace {

void SetLines(TextItem& item, const char* line1, const char* line2)
{
    for (char* field : {item.Line1, item.Record.Line1})
        std::strncpy(field, line1, 20);
    for (char* field : {item.Line2, item.Record.Line2})
        std::strncpy(field, line2, 20);
}

std::string Line(const char* field)
{
    return std::string(field, strnlen(field, 20));
}

// Older devices keep the texts in fixed areas, current ones in their
// customer-data image.
class ReadBackTexts : public TransferTest, public testing::WithParamInterface<bool> {
protected:
    bool Older() const { return GetParam(); }
};

TEST_P(ReadBackTexts, CharactersAProjectFileCannotCarryAreReplacedAndCounted)
{
    if (Older())
        device.SetPersonality(sim::Personality::Older());
    LoadExampleProject();
    reinterpret_cast<uint8_t*>(doc.data.GetConfigRecordForUpdate())[kGsmFlagByte] &= 0xFE;
    // What the device holds, as a program that did not check wrote it there.
    ASSERT_GT(doc.data.GetTextCount(), 1u);
    TextItem item = doc.data.GetTextItem(1);
    SetLines(item, "Tor@1 $", "Raum #2 @ Hof");
    doc.data.SetTextItem(1, item);
    doc.data.SetIdleLine1("Mail@Werk");
    {
        KonfigDownload download(link, doc, status, prompt);
        download.SetWaitFunction(Wait());
        download.DoTransfer();
        ASSERT_TRUE(download.Succeeded());
    }
    if (!Older()) {
        PointerListLayout fields;
        fields.headerLength = 160;  // the device now holds customer data
        SetDevice(fields);
    }
    status.texts.clear();
    prompt.answers = {Answer::Cancel};  // keep the open project
    ReadBack run(link, doc, status, prompt);
    run.SetWaitFunction(Wait());
    run.RunReadBack(folder.path + "back.fat");
    ASSERT_TRUE(run.Succeeded());
    EXPECT_TRUE(
        status.Showed(FormatNewString(LoadResString(StrId::CharactersATextCannotHoldReplaced).c_str(), 4)));

    // The saved project reads back with every text, the characters replaced.
    CDaten back;
    ASSERT_TRUE(LoadProjectFile(back, folder.path + "back.fat", plugins.descriptor));
    ASSERT_EQ(back.GetTextCount(), doc.data.GetTextCount());
    int found = 0;
    for (uint32_t i = 0; i < back.GetTextCount(); ++i) {
        const TextItem t = back.GetTextItem(i);
        if (Line(t.Record.Line1) == "Tor?1 ?") {
            ++found;
            EXPECT_EQ(Line(t.Record.Line2).substr(0, 13), "Raum ?2 @ Hof");
        }
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(back.GetIdleLine1().substr(0, 9), "Mail?Werk");
}

INSTANTIATE_TEST_SUITE_P(Devices, ReadBackTexts, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Older" : "Current"; });

}  // namespace
