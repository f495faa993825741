// Older devices: the fixed memory areas, written and read back.
#include "TransferFixture.h"
#include "model/DNet.h"
#include "model/Led.h"
#include "res/ResString.h"
#include "transfer/KonfigDownload.h"
#include "transfer/LegacyAreas.h"
#include "transfer/ReadBack.h"

namespace {

// Bank that every Peek, Poke and Erased call in these tests reads or writes.
constexpr uint8_t kBank = 5;

// Fixture whose simulated device takes the older personality; its helpers run a download, edit the
// project's raw configuration bytes, fill GSM entries and check flash for erased bytes.
class Legacy : public TransferTest {
protected:
    // Set in the constructor, so the personality is in place before any test body runs a download
    // or read-back.
    Legacy() { device.SetPersonality(sim::Personality::Older()); }
    // Always expects the run to have finished, but returns success separately, so failure tests
    // can expect false without a second assertion failing.
    bool Download()
    {
        KonfigDownload run(link, doc, status, prompt);
        run.SetWaitFunction(Wait());
        run.DoTransfer();
        EXPECT_TRUE(run.Finished());
        return run.Succeeded();
    }
    // Writable byte view of the project's configuration record; writes through it change the
    // project that the download sends.
    uint8_t* ConfigBytes() { return reinterpret_cast<uint8_t*>(doc.data.GetConfigRecordForUpdate()); }
    // Entry i gets number "+4912345" followed by i and first event code i; for example, i = 2
    // gives "+49123452" with code 2. snprintf cuts the number at the field's size.
    void AddGsmEntries(int n)
    {
        for (int i = 0; i < n; ++i) {
            GsmEntry e = CDNet::EmptyEntry();
            std::snprintf(e.PhoneNumber, sizeof e.PhoneNumber, "+4912345%d", i);
            e.EventCodes[0] = uint8_t(i);
            doc.data.SetGsmEntry(uint8_t(i), e);
        }
    }
    // True only when all n bytes are 0xFF; n = 0 gives true.
    bool Erased(uint32_t address, size_t n) const
    {
        for (uint8_t b : device.Peek(kBank, address, n))
            if (b != 0xFF)
                return false;
        return true;
    }
};

TEST_F(Legacy, DownloadWritesEveryAreaAfterClearingSixPages)
{
    LoadExampleProject();
    doc.data.GetEspaPtr()->m_remoteStation = 0x12;
    // Preset to 0x35, so reading 0x25 afterwards shows that the download rewrote byte 16 rather
    // than leaving it.
    ConfigBytes()[16] = 0x35;
    // Clearing bit 0 of the GSM flag is what keeps the 560 bytes at 0x3FDD0 erased below.
    ConfigBytes()[kGsmFlagByte] &= 0xFE;
    EXPECT_TRUE(Download());
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::ProgrammingFinishedSuccessfully)));
    // Exactly six 0x0A commands must cross the link.
    EXPECT_EQ(CountCommands(0x0A), 6);

    const std::string comment = doc.data.GetComment();
    // The comment's bytes must sit at the start of 0x38000.
    const std::vector<uint8_t> head = device.Peek(kBank, 0x38000, comment.size());
    EXPECT_EQ(std::string(head.begin(), head.end()), comment);
    // The ESPA station's nibble went into byte 16, on the device and in the project.
    EXPECT_EQ(device.Peek(kBank, 0x10000 + 16, 1)[0], 0x25);
    EXPECT_EQ(ConfigBytes()[16], 0x25);
    EXPECT_EQ(device.Peek(kBank, 0x30000, 64), std::vector<uint8_t>(64, 0));  // class texts
    EXPECT_EQ(device.Peek(kBank, 0x10040, 48), std::vector<uint8_t>(48, 0));  // permanent LEDs
    // One text page is written and the second stays erased, matching the " 1" text status below.
    EXPECT_FALSE(Erased(0x20000, 48));                                        // first text page
    EXPECT_TRUE(Erased(0x50000, 48));                                         // no second page
    EXPECT_TRUE(Erased(0x3FDD0, 560));                                        // no GSM module
    // Eight consecutive string ids, starting at TransferHeaderData, must each have been shown.
    for (int n = 0; n < 8; ++n)  // "transfer header data" to "transfering Event data"
        EXPECT_TRUE(status.Showed(LoadResString(StrIdAt(StrId::TransferHeaderData, n)))) << n;
    EXPECT_TRUE(status.Showed(LoadResString(StrId::TransferingTextData) + " 1"));
}

TEST_F(Legacy, GsmAreaDependsOnTheNumberOfEntries)
{
    LoadExampleProject();
    // Each round pokes 0x230 bytes of 0xFF first, so the previous round's writes cannot make the
    // 0x100-byte check pass or fail. With 8 entries that front part stays erased; with 9 it is
    // written. The 32 bytes at 0x3FED0 are written in both rounds.
    for (int entries : {8, 9}) {
        SCOPED_TRACE(entries);
        device.Poke(kBank, 0x3FDD0, std::vector<uint8_t>(0x230, 0xFF));
        doc.data.ResetGsm();
        AddGsmEntries(entries);
        ConfigBytes()[kGsmFlagByte] |= 1;
        EXPECT_TRUE(Download());
        EXPECT_EQ(Erased(0x3FDD0, 0x100), entries == 8);
        EXPECT_FALSE(Erased(0x3FED0, 32));
    }
}

TEST_F(Legacy, GsmDataOfAnOlderDeviceReadsBack)
{
    // Up to 8 entries are written at 0xFED0 (304 bytes), while the read-back
    // takes 545 bytes at 0x3FDD0: the short area is the tail of the long one,
    // and the 256 bytes in front of it are erased flash whose entries are
    // skipped.
    LoadExampleProject();
    // Reset first, so exactly the three added entries are sent.
    doc.data.ResetGsm();
    AddGsmEntries(3);
    doc.data.SetGsmPin("4711");
    doc.data.SetSmsCentre("+491710760000");
    ConfigBytes()[kGsmFlagByte] |= 1;
    ASSERT_TRUE(Download());
    // Confirms that only the short area was written before reading back.
    EXPECT_TRUE(Erased(0x3FDD0, 0x100));

    prompt.answers = {Answer::Cancel};
    ReadBack run(link, doc, status, prompt);
    run.SetWaitFunction(Wait());
    run.RunReadBack(folder.path + "back.fat");
    ASSERT_TRUE(run.Succeeded());
    EXPECT_TRUE(status.Showed(LoadResString(StrId::ReadingDNetData)));
    CDaten& back = run.GetReadData();
    // Exactly three entries, so none are taken from the erased front part.
    ASSERT_EQ(back.GetGsmEntryCount(), 3u);
    for (uint8_t i = 0; i < 3; ++i)
        EXPECT_EQ(back.GetGsmEntry(i), doc.data.GetGsmEntry(i)) << int(i);
    EXPECT_EQ(back.GetGsmPin(), "4711");
    EXPECT_EQ(back.GetSmsCentre(), "+491710760000");
}

TEST_F(Legacy, DownloadThenReadBackGivesCommentAndTextsBack)
{
    LoadExampleProject();
    ConfigBytes()[kGsmFlagByte] &= 0xFE;
    doc.data.SetComment("Plant north\r\nHall 2");
    ASSERT_TRUE(Download());
    prompt.answers = {Answer::Cancel};
    ReadBack run(link, doc, status, prompt);
    run.SetWaitFunction(Wait());
    run.RunReadBack(folder.path + "back.fat");
    EXPECT_TRUE(run.Succeeded());
    CDaten& back = run.GetReadData();
    // What the comment section makes of the same bytes.
    CDaten same;
    const std::string sent = doc.data.GetComment();
    // The comment is put through the same section image and save as the read-back's data, so any
    // change the section makes to the CR LF text appears on both sides.
    same.SetSectionImage(SectionId::Comment, reinterpret_cast<const uint8_t*>(sent.data()),
                         uint32_t(sent.size()));
    ASSERT_TRUE(same.SaveProject(folder.path + "same.fat"));  // as the read-back saved its data
    EXPECT_EQ(back.GetComment(), same.GetComment());
    ASSERT_EQ(back.GetTextCount(), doc.data.GetTextCount());
    for (uint32_t i = 0; i < back.GetTextCount(); ++i) {
        const TextItem a = back.GetTextItem(i);
        const TextItem b = doc.data.GetTextItem(i);
        // Compares whole raw records, not single fields.
        EXPECT_EQ(std::memcmp(&a.Record, &b.Record, sizeof(DeviceTextRecord)), 0) << i;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.path + "back.fat"));
    for (int n = 0; n < 8; ++n)  // "reading header data" to "reading event data"
        EXPECT_TRUE(status.Showed(LoadResString(StrIdAt(StrId::ReadingHeaderData, n)))) << n;
}

// No project is loaded, so the read-back meets an erased header area; its comment is expected to
// equal what a saved project makes of "  \n  \n".
TEST_F(Legacy, ErasedHeaderAreaAndTheOpenProjectsLeds)
{
    doc.data.SetLedEntry(0, LedEntry{1, 2, 'r'});
    doc.data.SetLedEntry(1, LedEntry{3, 4, 'g'});
    doc.data.SetLedEntry(2, LedEntry{5, 6, 'y'});
    const uint16_t used = uint16_t(doc.data.CountUsedLeds());
    ASSERT_GE(used, 2u);
    prompt.answers = {Answer::Cancel};
    ReadBack run(link, doc, status, prompt);
    run.SetWaitFunction(Wait());
    run.RunReadBack(folder.path + "back.fat");
    EXPECT_TRUE(run.Succeeded());
    CDaten blank;
    blank.SetComment("  \n  \n");
    ASSERT_TRUE(blank.SaveProject(folder.path + "same.fat"));  // as the read-back saved its data
    EXPECT_EQ(run.GetReadData().GetComment(), blank.GetComment());
    // Entries 0 up to and including the number of used ones.
    for (uint16_t i = 0; i <= used; ++i)
        EXPECT_EQ(run.GetReadData().GetLedEntry(i), doc.data.GetLedEntry(i)) << i;
}

TEST_F(Legacy, FailedWriteShowsTheLinkError)
{
    LoadExampleProject();
    device.AddFault({sim::Fault::DropAnswer, 0x00, 1000});
    EXPECT_FALSE(Download());
    ASSERT_FALSE(prompt.messages.empty());
    // rfind at position 0 tests that the last message starts with the error text followed by a
    // colon and two spaces.
    EXPECT_EQ(prompt.messages.back().rfind(LoadResString(StrId::ErrorDuringDataTransfer) + ":  ", 0), 0u);
    EXPECT_FALSE(prompt.Shown(LoadResString(StrId::ProgrammingFinishedSuccessfully)));
}

TEST_F(Legacy, CancelStopsBeforeTheNextArea)
{
    LoadExampleProject();
    KonfigDownload run(link, doc, status, prompt);
    run.SetWaitFunction(Wait());
    prompt.onShow = nullptr;
    int writes = 0;
    // The cancel request is made from inside the 30th port write, so the current area ends and no
    // event-data status, error or success message follows.
    port.onWrite = [&] {
        if (++writes == 30)
            run.RequestCancel();
    };
    run.DoTransfer();
    EXPECT_FALSE(run.Succeeded());
    EXPECT_FALSE(status.Showed(LoadResString(StrId::TransferingEventData)));
    EXPECT_FALSE(prompt.Shown(LoadResString(StrId::ErrorDuringDataTransfer)));
    EXPECT_FALSE(prompt.Shown(LoadResString(StrId::ProgrammingFinishedSuccessfully)));
}

}
