// GSM destinations read back from a device: a project's entries come back as
// they were sent, numbers the project file could not read back are fitted
// and counted, and what a project cannot keep is said.
#include <algorithm>
#include <cstring>

#include "TransferFixture.h"
#include "model/DNet.h"
#include "model/ProjectLoad.h"
#include "res/ResString.h"
#include "transfer/KdfEncoder.h"
#include "transfer/KdfParser.h"
#include "transfer/KonfigDownload.h"
#include "transfer/LegacyAreas.h"
#include "transfer/ReadBack.h"

namespace {

const std::string kMax37 = std::string(KESTREL_SOURCE_DIR) + "/examples/Max37.fat";

class ReadBackGsm : public TransferTest {
protected:
    void Download()
    {
        KonfigDownload download(link, doc, status, prompt);
        download.SetWaitFunction(Wait());
        download.DoTransfer();
        ASSERT_TRUE(download.Succeeded()) << prompt.All();
    }
    // The current device now holds customer data: the pointer list names
    // the length of the header just written.
    uint16_t HoldsCustomerData()
    {
        const std::vector<uint8_t> head = device.Peek(layout.dataBank, layout.dataAddress, 2);
        layout.headerLength = uint16_t(head[0] | head[1] << 8);
        SetDevice(layout);
        return layout.headerLength;
    }
    // Max37 read from its file, and a device with room for the whole image
    // of the biggest project.
    bool LoadMax37()
    {
        doc.pathName = folder.path + "Max37.fat";
        layout.dataAddress = 0x40000;
        layout.dataLength = 0x3C000;
        SetDevice(layout);
        return LoadProjectFile(doc.data, kMax37, plugins.descriptor);
    }
    PointerListLayout layout;
    std::unique_ptr<ReadBack> ReadBackInto(const std::string& target)
    {
        status.texts.clear();
        prompt.Clear();
        auto run = std::make_unique<ReadBack>(link, doc, status, prompt);
        run->SetWaitFunction(Wait());
        run->RunReadBack(target);
        return run;
    }
    static std::vector<GsmEntry> Entries(DatenInterface& data)
    {
        std::vector<GsmEntry> out;
        for (uint32_t n = 0; n < data.GetGsmEntryCount(); ++n)
            out.push_back(data.GetGsmEntry(uint8_t(n)));
        return out;
    }
};

TEST_F(ReadBackGsm, TheEntriesOfAProjectComeBackAsTheyWereSent)
{
    ASSERT_TRUE(LoadMax37());
    const std::vector<GsmEntry> sent = Entries(doc.data);
    ASSERT_EQ(sent.size(), 16u);
    for (const GsmEntry& e : sent)
        ASSERT_EQ(std::count(e.EventCodes, e.EventCodes + 8, 0xFF), 5)
            << "three codes each, as the dialog gives";
    Download();
    HoldsCustomerData();
    prompt.answers = {Answer::Cancel};  // keep the open project
    auto run = ReadBackInto(folder.path + "back.fat");
    ASSERT_TRUE(run->Succeeded()) << prompt.All();
    EXPECT_TRUE(prompt.messages.size() == 1u) << prompt.All();  // only the take-over question
    CDaten back;
    ASSERT_TRUE(LoadProjectFile(back, folder.path + "back.fat", plugins.descriptor));
    EXPECT_TRUE(Entries(back) == sent);
    EXPECT_EQ(back.GetGsmPin(), doc.data.GetGsmPin());
    EXPECT_EQ(back.GetSmsCentre(), doc.data.GetSmsCentre());
}

TEST_F(ReadBackGsm, EntriesWithMoreCodesThanTheDialogShowsComeBackByThreeAndWhatIsLostIsSaid)
{
    // Sixteen numbers with four codes each, as another program may write
    // them: each number comes back as two entries, three codes and one.
    ASSERT_TRUE(LoadMax37());
    std::vector<GsmEntry> sent = Entries(doc.data);
    ASSERT_EQ(sent.size(), 16u);
    for (uint8_t n = 0; n < CDNet::MaxEntries; ++n) {
        sent[n].EventCodes[3] = 0x2F;
        doc.data.SetGsmEntry(n, sent[n]);
    }
    Download();
    HoldsCustomerData();
    prompt.answers = {Answer::Ok, Answer::Cancel};
    auto run = ReadBackInto(folder.path + "back.fat");
    ASSERT_TRUE(run->Succeeded()) << prompt.All();
    ASSERT_EQ(prompt.messages.size(), 2u) << prompt.All();
    EXPECT_EQ(prompt.messages[0],
              FormatNewString(LoadResString(StrId::TheFatHoldsMoreGsmDestinations).c_str(), 16));
    CDaten back;
    ASSERT_TRUE(LoadProjectFile(back, folder.path + "back.fat", plugins.descriptor));
    ASSERT_EQ(back.GetGsmEntryCount(), 16u);
    for (uint8_t n = 0; n < 16; ++n) {
        SCOPED_TRACE(int(n));
        GsmEntry expected = sent[n / 2];
        if (n % 2 == 0) {
            expected.EventCodes[3] = 0xFF;
        } else {
            std::fill(std::begin(expected.EventCodes), std::end(expected.EventCodes), 0xFF);
            expected.EventCodes[0] = 0x2F;
        }
        EXPECT_TRUE(back.GetGsmEntry(n) == expected);
    }
}

TEST_F(ReadBackGsm, NumbersAProjectCannotKeepAreCounted)
{
    // An image written by another program: more destinations with one code
    // each than the sixteen a project keeps. The message counts them.
    LoadExampleProject();
    Download();
    const uint16_t headerLength = HoldsCustomerData();
    const std::vector<uint8_t> header = device.Peek(2, 0x20000, headerLength);
    const std::vector<uint8_t> area = device.Peek(2, 0x20000 + headerLength, 0x8000 - headerLength);
    struct Case {
        int destinations;
        std::string message;
    } const cases[] = {
        {17, FormatNewString(LoadResString(StrId::TheFatHoldsMoreGsmDestinationsThan).c_str(), 1)},
        {20, FormatNewString(LoadResString(StrId::TheFatHoldsMoreGsmDestinations).c_str(), 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destinations);
        KdfParser parser(header.data(), header.size(), area.data(), area.size(), prompt);
        std::unique_ptr<KdfImage> image = parser.Parse();
        ASSERT_TRUE(image);
        std::erase_if(image->m_gsm, [](const TKDGSM& g) { return g.code != kKdfGsmFixedCode; });
        for (int n = 0; n < c.destinations; ++n) {
            TKDGSM g;
            g.code = uint16_t(n + 1);
            const std::string number = "+49171000" + std::to_string(100 + n);
            std::memcpy(g.text, number.data(), number.size());
            image->m_gsm.push_back(g);
        }
        KdfEncodedImage encoded;
        ASSERT_TRUE(BuildKdfImage(*image, false, encoded));
        device.Poke(2, 0x20000, encoded.image);

        const std::string target = folder.path + "back" + std::to_string(c.destinations) + ".fat";
        prompt.answers = {Answer::Ok, Answer::Cancel};
        auto run = ReadBackInto(target);
        ASSERT_TRUE(run->Succeeded()) << prompt.All();
        ASSERT_EQ(prompt.messages.size(), 2u) << prompt.All();
        EXPECT_EQ(prompt.messages[0], c.message);
        CDaten back;
        ASSERT_TRUE(LoadProjectFile(back, target, plugins.descriptor));
        ASSERT_EQ(back.GetGsmEntryCount(), 16u);
        EXPECT_STREQ(back.GetGsmEntry(15).PhoneNumber, "+49171000115");
    }
}

TEST_F(ReadBackGsm, NumbersOfAnOlderDeviceAreFittedToTheProjectFile)
{
    // What an older device holds, as a program that did not check wrote it:
    // numbers with blanks, dashes and brackets, which the project file's
    // reader would cut at the first of them.
    device.SetPersonality(sim::Personality::Older());
    LoadExampleProject();
    reinterpret_cast<uint8_t*>(doc.data.GetConfigRecordForUpdate())[kGsmFlagByte] |= 1;
    doc.data.ResetGsm();
    const char* numbers[] = {"0171-555 12", "+49 (30) 1234"};
    for (uint8_t n = 0; n < 2; ++n) {
        GsmEntry e = CDNet::EmptyEntry();
        std::strcpy(e.PhoneNumber, numbers[n]);
        e.EventCodes[0] = uint8_t(n + 1);
        doc.data.SetGsmEntry(n, e);
    }
    doc.data.SetSmsCentre("+49 171 0760000");
    Download();
    prompt.answers = {Answer::Cancel};
    auto run = ReadBackInto(folder.path + "back.fat");
    ASSERT_TRUE(run->Succeeded()) << prompt.All();
    EXPECT_TRUE(status.Showed(
        FormatNewString(LoadResString(StrId::CharactersATelephoneNumberCannotHold).c_str(), 2 + 4 + 2)))
        << status.texts.size();
    CDaten back;
    ASSERT_TRUE(LoadProjectFile(back, folder.path + "back.fat", plugins.descriptor));
    ASSERT_EQ(back.GetGsmEntryCount(), 2u);
    EXPECT_STREQ(back.GetGsmEntry(0).PhoneNumber, "017155512");
    EXPECT_STREQ(back.GetGsmEntry(1).PhoneNumber, "+49301234");
    EXPECT_EQ(back.GetGsmEntry(1).EventCodes[0], 2);
    EXPECT_EQ(back.GetSmsCentre(), "+491710760000");
}

}
