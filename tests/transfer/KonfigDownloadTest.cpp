#include "transfer/KonfigDownload.h"

#include <algorithm>
#include <cerrno>

#include "TransferFixture.h"
#include "contract/ITextCatalog.h"
#include "link/SerialPort.h"
#include "res/ResString.h"
#include "transfer/KdfHelper.h"
#include "transfer/KdfImage.h"

namespace {

class Download : public TransferTest {
protected:
    void Run()
    {
        KonfigDownload run(link, doc, status, prompt);
        run.SetWaitFunction(Wait());
        run.DoTransfer();
        succeeded = run.Succeeded();
        EXPECT_TRUE(run.Finished());
        EXPECT_FALSE(run.IsRunning());
    }
    bool succeeded = false;
};

TEST_F(Download, CurrentDeviceGetsTheImageOfTheProject)
{
    LoadExampleProject();
    Run();
    const std::vector<uint8_t> golden = ReadWholeFile(kExampleImage37);
    ASSERT_FALSE(golden.empty());
    // No customer data in the device: the default header; no language texts.
    EXPECT_EQ(ReadWholeFile(folder.path + "Original.dat"), golden);
    EXPECT_EQ(device.Peek(2, 0x20000, golden.size()), golden);
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::ProgrammingFinishedSuccessfully)));
    EXPECT_EQ(CountCommands(0xF5), 1);  // announced
    EXPECT_EQ(CountCommands(0xF7), 1);  // ended
    EXPECT_EQ(CountCommands(0x0A), 1);  // the one page the area touches
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(port.dtr);
    EXPECT_EQ(status.closed, 1);
    EXPECT_EQ(status.progressShown, 1);
    EXPECT_FALSE(status.progressOpen);
    EXPECT_TRUE(status.Showed("writing customer data page 1/1"));
}

TEST_F(Download, ProbeRefusedDeviceIsNotAnnounced)
{
    // Such a device refuses the end of the download as it refuses its
    // announcement: its image written whole is a success. Silent at the
    // end, it has not confirmed anything.
    LoadExampleProject();
    sim::Personality p = sim::Personality::CheckResult2();
    p.pointerList = PointerListLayout{}.Bytes();
    device.SetPersonality(p);
    const std::string unconfirmed = FormatNewString(LoadResString(StrId::TheFatDidNotConfirmThe).c_str(),
                                                    PortMessageText(link.GetCommParam()).c_str());
    struct Case {
        const char* name;
        bool silentAtTheEnd;
        bool succeeds;
        std::string message;
    } const cases[] = {
        {"refuses the end", false, true, LoadResString(StrId::ProgrammingFinishedSuccessfully)},
        {"silent at the end", true, false, unconfirmed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.ClearTranscript();
        prompt.Clear();
        if (c.silentAtTheEnd)
            device.AddFault({sim::Fault::DropAnswer, 0xF7, 1});
        Run();
        EXPECT_EQ(succeeded, c.succeeds);
        EXPECT_EQ(prompt.messages, std::vector<std::string>{c.message}) << prompt.All();
        EXPECT_EQ(CountCommands(0xF5), 0);
        EXPECT_EQ(CountCommands(0xF7), 1);
        const std::vector<uint8_t> golden = ReadWholeFile(kExampleImage37);
        EXPECT_EQ(device.Peek(2, 0x20000, golden.size()), golden);
    }
}

TEST_F(Download, ImageOfExactlyTheAreaLengthGoesToTheOverflowArea)
{
    LoadExampleProject();
    const size_t size = ReadWholeFile(kExampleImage37).size();
    PointerListLayout fields;
    fields.dataLength = uint32_t(size);
    fields.overflowAddress = 0x40000 - uint32_t(size / 2);  // crosses into the next page
    SetDevice(fields);
    Run();
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(device.Peek(3, fields.overflowAddress, size), ReadWholeFile(kExampleImage37));
    EXPECT_EQ(CountCommands(0x0A), 2);  // only the pages the image needs
}

TEST_F(Download, SizeLimitRefusesBeforeAnythingIsSent)
{
    LoadExampleProject();
    const size_t size = ReadWholeFile(kExampleImage37).size();
    for (bool fits : {false, true}) {
        SCOPED_TRACE(fits);
        device.ClearTranscript();
        prompt.messages.clear();
        PointerListLayout fields;
        fields.sizeLimitFlag = 1;
        // A limit of exactly the image size refuses it; one KB more accepts it.
        fields.sizeLimitKb = uint16_t(size / 1024 + (fits ? 1 : 0));
        if (!fits)
            fields.sizeLimitKb = uint16_t(size / 1024);
        SetDevice(fields);
        Run();
        EXPECT_EQ(succeeded, fits);
        EXPECT_EQ(prompt.Shown(LoadResString(StrId::SizeOfCustomerDataIsTo)), !fits);
        EXPECT_EQ(CountCommands(0x0A) > 0, fits);
    }
}

TEST_F(Download, VersionOneZeroDevicesHaveNoSizeLimit)
{
    LoadExampleProject();
    PointerListLayout fields;
    fields.version[1] = 0;
    fields.sizeLimitFlag = 1;
    fields.sizeLimitKb = 1;
    SetDevice(fields);
    Run();
    EXPECT_TRUE(succeeded);
}

TEST_F(Download, ExtensionMemoryTakesTheTextsOfTheExtensionImage)
{
    LoadExampleProject();
    PointerListLayout fields;
    fields.extFlag = 1;
    fields.extCapacity = 0x10000;
    fields.extAddress = 0;
    SetDevice(fields);
    Run();
    EXPECT_TRUE(succeeded);
    const std::vector<uint8_t> head = device.Peek(4, 0, 16);
    EXPECT_EQ(head[0], 1);  // extension header version
    EXPECT_TRUE(status.Showed("writing extension memory page 1/1"));
    EXPECT_EQ(ReadWholeFile(folder.path + "Original.dat").size() < ReadWholeFile(kExampleImage37).size(),
              true);
}

TEST_F(Download, NoInterpreterIsReported)
{
    LoadExampleProject();
    doc.interpreter = nullptr;
    Run();
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(prompt.Shown(LoadResString(KdfErrorStringId(KdfErrorCodes::InterpreterMissing))));
    EXPECT_EQ(CountCommands(0x0A), 0);
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(Download, ReportsShowAsTheReporterShowsThem)
{
    // The same box, caption and answer as the read-back's reports, for every
    // type: a question is asked with OK and Cancel and answered.
    const struct {
        int type;
        int answer;
    } cases[] = {
        {KdfBoxType::Stop, Answer::Ok},         {KdfBoxType::Question, Answer::Ok},
        {KdfBoxType::Question, Answer::Cancel}, {KdfBoxType::Warning, Answer::Ok},
        {KdfBoxType::Information, Answer::Ok},
    };
    KonfigDownload run(link, doc, status, prompt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        RecordingPrompt reporter;
        reporter.answer = c.answer;
        const int expected = KdfErrorReporter(reporter).Show(KdfErrorCodes::NoCustomerData, c.type);
        prompt.Clear();
        prompt.answer = c.answer;
        EXPECT_EQ(run.Report(KdfErrorCodes::NoCustomerData, c.type), expected);
        EXPECT_EQ(prompt.messages, reporter.messages);
        EXPECT_EQ(prompt.types, reporter.types);
        EXPECT_EQ(prompt.captions, reporter.captions);
    }
}

TEST_F(Download, DeviceThatStopsAnsweringFailsTheWrite)
{
    LoadExampleProject();
    device.AddFault({sim::Fault::DropAnswer, 0x00, 1000});
    Run();
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(prompt.Shown(LoadResString(KdfErrorStringId(KdfErrorCodes::WriteError))));
    EXPECT_FALSE(prompt.Shown(LoadResString(StrId::ProgrammingFinishedSuccessfully)));
    EXPECT_EQ(CountCommands(0xF7), 0);  // no end after a write error
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(Download, CancelWhileWritingSkipsTheRestAndIsNoSuccess)
{
    LoadExampleProject();
    KonfigDownload run(link, doc, status, prompt);
    run.SetWaitFunction(Wait());
    int writes = 0;
    port.onWrite = [&] {
        if (++writes == 60)
            run.RequestCancel();
    };
    run.DoTransfer();
    EXPECT_TRUE(run.IsCancelRequested());
    EXPECT_FALSE(run.Succeeded());
    EXPECT_FALSE(prompt.Shown(LoadResString(StrId::ProgrammingFinishedSuccessfully)));
    EXPECT_FALSE(prompt.Shown(LoadResString(KdfErrorStringId(KdfErrorCodes::WriteError))));
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(Download, BootloaderDeviceIsRefusedWithAQuestion)
{
    device.SetPersonality(sim::Personality::BootloaderMode());
    prompt.answers = {Answer::Retry, Answer::Cancel};
    Run();
    EXPECT_FALSE(succeeded);
    int asked = 0;
    for (const std::string& m : prompt.messages)
        asked += m == LoadResString(StrId::ToTransferCustomerDataTheFatOnyx);
    EXPECT_EQ(asked, 2);  // Retry ran the whole phase again
    EXPECT_EQ(status.progressShown, 2);
}

TEST_F(Download, UnusablePointerListIsReported)
{
    device.SetPersonality(sim::Personality::ShortPointerList());
    Run();
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(prompt.Shown(LoadResString(KdfErrorStringId(KdfErrorCodes::PointerListInvalid))));
}

// The pointer list names the areas the download clears before it writes:
// the data area, or the overflow area when the image does not fit in it, and
// the extension memory. One that runs past the end of its bank is refused
// before anything is sent.
TEST_F(Download, AnAreaPastTheEndOfTheBankIsRefusedUntouched)
{
    LoadExampleProject();
    const uint32_t size = uint32_t(ReadWholeFile(kExampleImage37).size());
    auto listWith = [](auto change) {
        PointerListLayout fields;
        change(fields);
        return fields.Bytes();
    };
    std::vector<uint8_t> erased = PointerListLayout{}.Bytes();
    std::fill(erased.begin() + 12, erased.end(), uint8_t(0xFF));
    const struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // the pointer list as the device streams it
    } cases[] = {
        {"fields erased behind the ident", erased},
        {"erased length", listWith([](PointerListLayout& f) { f.dataLength = 0xFFFFFFFFu; })},
        {"area 0x100 bytes before the bank's end",
         listWith([](PointerListLayout& f) { f.dataAddress = 0xFFFFFF00u; })},
        // The image goes to the overflow area, whose end would wrap onto the
        // bank's first page.
        {"overflow area across the bank's end", listWith([size](PointerListLayout& f) {
             f.dataLength = size;
             f.overflowAddress = 0u - size / 2;
         })},
        {"extension memory 0x100 bytes before the bank's end", listWith([](PointerListLayout& f) {
             f.extFlag = 1;
             f.extCapacity = 0x10000;
             f.extAddress = 0xFFFFFF00u;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Personality p = sim::Personality::CurrentNormal();
        p.pointerList = c.bytes;
        device.SetPersonality(p);
        // A download that went ahead would clear up to 65537 pages; the
        // device refuses every clear, so that it ends at the first.
        device.AddFault({sim::Fault::Nak, 0x0A, 1000, 0x20});
        device.ClearTranscript();
        prompt.messages.clear();
        Run();
        EXPECT_FALSE(succeeded);
        EXPECT_TRUE(prompt.Shown(LoadResString(KdfErrorStringId(KdfErrorCodes::AreaDamaged))));
        EXPECT_EQ(CountCommands(0xF5), 0);  // not announced
        EXPECT_EQ(CountCommands(0x0A), 0);  // nothing cleared
        EXPECT_EQ(CountCommands(0x03), 0);  // nothing written
        EXPECT_FALSE(link.IsOpen());
    }
}

TEST_F(Download, APageClearTheDeviceRefusesEndsTheDownloadAsFailed)
{
    // The device refuses to clear its flash; the operator gives up at the
    // question. Nothing is written into flash that was not cleared, and the
    // download does not report success.
    LoadExampleProject();
    device.AddFault({sim::Fault::Nak, 0x0A, 1000, 0x20});
    prompt.answers = {Answer::Cancel};
    Run();
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::ErrorDuringFlashClearPage)));
    EXPECT_GT(CountCommands(0x0A), 0);
    EXPECT_EQ(CountCommands(0x03), 0);  // nothing written
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(Download, SaveOnlyWritesTheImageBesideTheProject)
{
    LoadExampleProject();
    KonfigDownload run(link, doc, status, prompt);
    run.SaveOnly();
    EXPECT_EQ(run.GetImagePath(), folder.path + "plant.kdf");
    EXPECT_EQ(ReadWholeFile(folder.path + "plant.kdf"), ReadWholeFile(kExampleImage37));
    EXPECT_TRUE(prompt.Shown(FormatNewString(LoadResString(StrId::TheBinaryCustomerDataWasSaved).c_str(),
                                             (folder.path + "plant.kdf").c_str())));
    EXPECT_TRUE(device.Transcript().empty());
    EXPECT_FALSE(run.Finished());
    EXPECT_EQ(status.closed, 0);
    EXPECT_FALSE(run.IsRunning());
}

TEST_F(Download, SaveOnlyIntoAFolderThatIsGoneSaysSo)
{
    LoadExampleProject();
    doc.pathName = folder.path + "gone/plant.fat";
    KonfigDownload run(link, doc, status, prompt);
    run.SaveOnly();
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::TheBinaryCustomerDataCouldNot)));
}

// ---- records before the export

struct CatalogStub final : ITextCatalog {
    const char* GetText(unsigned n) override
    {
        return n == 2 ? "A text longer than twenty characters" : "\xE4";
    }
    uint16_t GetTextCount() override { return 3; }
    const char* GetEventText(unsigned) override { return nullptr; }
    uint16_t GetEventTextCount() override { return 4; }
};

TEST_F(Download, PreparedRecords)
{
    LoadExampleProject();
    CatalogStub catalog;
    doc.catalog = &catalog;
    doc.language = 7;
    std::ofstream(folder.path + "system.chs") << "charset";
    KonfigDownload run(link, doc, status, prompt);
    for (uint8_t type : {uint8_t(0x22), uint8_t(0x27)}) {
        KdfImage image;
        image.InitHeader();
        run.PrepareImage(image, type);
        EXPECT_EQ(image.m_chars.size(), 11u);
        ASSERT_EQ(image.m_lexors.size(), 3u);
        EXPECT_EQ(uint16_t(image.m_lexors[0].index), 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.m_lexors[1].text), 20),
                  "A text longer than t");
        EXPECT_NE(image.m_lexors[0].text[0], 0xE4);  // a display code now
        EXPECT_EQ(image.m_codeTexts.size(), 5u);     // codes 0 to 4
        EXPECT_EQ(image.m_texts.size(), doc.data.GetTextCount() + 2);
        EXPECT_EQ(image.m_codes.size(), 16u);
        EXPECT_EQ(image.m_charSets.size(), type == 0x27 ? 1u : 0u);
    }
    doc.catalog = nullptr;
    std::filesystem::remove(folder.path + "system.chs");
    KdfImage image;
    run.PrepareImage(image, 0x27);
    EXPECT_TRUE(image.m_lexors.empty());
    EXPECT_TRUE(image.m_codeTexts.empty());
    EXPECT_TRUE(image.m_charSets.empty());
}

// ---- page arithmetic

TEST_F(Download, RangeAcrossAPageBoundaryIsClearedAndWrittenPerPage)
{
    ASSERT_EQ(link.Open(), 0);
    KonfigDownload run(link, doc, status, prompt);
    std::vector<uint8_t> data(0x2000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 13);
    run.ClearPages(StrId::ClearingFlashPages, 0x2000, 0x1F000, 2);
    EXPECT_EQ(CountCommands(0x0A), 2);
    device.ClearTranscript();
    EXPECT_TRUE(run.WritePages(StrId::WritingCustomerDataPage, data.data(), data.size(), 0x1F000, 2));
    EXPECT_EQ(CountCommands(0x03), 2);  // two chunks of 0x1000
    EXPECT_EQ(device.Peek(2, 0x1F000, data.size()), data);
    EXPECT_TRUE(status.Showed("writing customer data page 1/1"));
    EXPECT_TRUE(status.Showed("writing customer data page 2/1"));

    // A whole page from its start: page 1 of 2 and one chunk.
    status.texts.clear();
    device.ClearTranscript();
    std::vector<uint8_t> page(0x10000, 0x5A);
    EXPECT_TRUE(run.WritePages(StrId::WritingCustomerDataPage, page.data(), page.size(), 0x30000, 2));
    EXPECT_EQ(CountCommands(0x03), 1);
    EXPECT_EQ(status.texts, std::vector<std::string>{"writing customer data page 1/2"});
}

TEST_F(Download, FailedPageClearAsksAndCancelStops)
{
    ASSERT_EQ(link.Open(), 0);
    KonfigDownload run(link, doc, status, prompt);
    device.AddFault({sim::Fault::Nak, 0x0A, 12, 0x20});
    prompt.answers = {Answer::Retry, Answer::Cancel};
    EXPECT_FALSE(run.ClearFlashPage(1));
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{LoadResString(StrId::ErrorDuringFlashClearPage),
                                                         LoadResString(StrId::ErrorDuringFlashClearPage)}));
    // A device that refuses is asked again on the same port.
    EXPECT_EQ(CountCommands(0x0A), 12);
    EXPECT_EQ(port.closeCalls, 0);
}

TEST_F(Download, ALineThatFailsIsNamedWithItsPort)
{
    // The adapter is pulled out as the download is announced, and as the
    // data are written: the warning says that writing failed, and that the
    // port stopped working.
    LoadExampleProject();
    port.lineFailure = {EIO, "/dev/ttyUSB0", ""};
    const std::string expected = KdfErrorText(KdfErrorCodes::WriteError) + ":  " +
                                 CIHex::LineFailureText(port.lineFailure);
    enum Stage { Announce, Write };
    struct Case {
        const char* name;
        Stage stage;
    } const cases[] = {{"announcing the download", Announce}, {"writing the data", Write}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.ClearTranscript();
        prompt.Clear();
        RecordingStatus shown;
        bool writing = false;
        shown.onText = [&](const std::string& text) {
            writing = writing ||
                      text == FormatNewString(LoadResString(StrId::WritingCustomerDataPage).c_str(), 1, 1);
        };
        bool pulled = false;
        port.onWrite = [&] {
            // The first thing sent after the connection phase is the announce.
            const bool now = c.stage == Announce ? shown.progressShown > 0 && !shown.progressOpen
                                                 : writing && CountCommands(0x00) == 2;
            if (!pulled && now) {
                pulled = true;
                port.lineGone = true;
            }
        };
        KonfigDownload run(link, doc, shown, prompt);
        run.SetWaitFunction(Wait());
        run.DoTransfer();
        port.onWrite = nullptr;
        EXPECT_TRUE(pulled);
        EXPECT_FALSE(run.Succeeded());
        EXPECT_EQ(prompt.messages, std::vector<std::string>{expected}) << prompt.All();
        EXPECT_EQ(prompt.types, std::vector<unsigned>{Box::Ok | Box::IconExclamation});
        EXPECT_FALSE(link.IsOpen());
    }
}

TEST_F(Download, AnEndOfTheDownloadTheDeviceDoesNotConfirmIsNoSuccess)
{
    // Every data record was acknowledged, but not the end of the download:
    // the device may not have taken the configuration.
    LoadExampleProject();
    const std::string expected = FormatNewString(LoadResString(StrId::TheFatDidNotConfirmThe).c_str(),
                                                 PortMessageText(link.GetCommParam()).c_str());
    enum End { Silent, Refused, Pulled };
    struct Case {
        const char* name;
        End end;
    } const cases[] = {{"no answer", Silent}, {"refused", Refused}, {"adapter pulled out", Pulled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.ClearTranscript();
        prompt.Clear();
        if (c.end == Silent)
            device.AddFault({sim::Fault::DropAnswer, 0xF7, 1});
        if (c.end == Refused)
            device.AddFault({sim::Fault::Nak, 0xF7, 1, 0x16});
        port.lineFailure = {EIO, "/dev/ttyUSB0", ""};
        port.onWrite = [&] {
            // The write ended with its end-of-file record; what follows is
            // the end of the download.
            const std::vector<sim::Line> lines = device.Transcript();
            if (c.end == Pulled && CountCommands(0x00) > 0 && lines.back().kind == sim::Line::Command &&
                lines.back().record.type == 0x01)
                port.lineGone = true;
        };
        Run();
        port.onWrite = nullptr;
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(prompt.messages, std::vector<std::string>{expected}) << prompt.All();
        EXPECT_EQ(prompt.types, std::vector<unsigned>{Box::Ok | Box::IconExclamation});
        EXPECT_EQ(CountCommands(0xF7), c.end == Pulled ? 0 : 1);
        const std::vector<uint8_t> golden = ReadWholeFile(kExampleImage37);
        EXPECT_EQ(device.Peek(2, 0x20000, golden.size()), golden);
        EXPECT_FALSE(link.IsOpen());
    }
}

TEST_F(Download, RetryAfterTheLineFailedWhileClearingReachesTheDeviceThatCameBack)
{
    // The adapter is pulled out as the flash is to be cleared and plugged in
    // again while the question is shown; the device behind it has to be
    // started anew. Retry opens the port anew, starts the device, announces
    // the download again and clears.
    LoadExampleProject();
    sim::Personality p = device.GetPersonality();
    p.startRequired = true;
    device.SetPersonality(p);
    port.lineFailure = {EIO, "/dev/ttyUSB0", ""};
    bool pulled = false;
    status.onText = [&](const std::string& text) {
        if (!pulled && text == LoadResString(StrId::ClearingFlashPages)) {
            pulled = true;
            port.lineGone = true;
        }
    };
    prompt.onShow = [&](const std::string&) { device.ForgetStart(); };
    prompt.answers = {Answer::Retry};
    Run();
    EXPECT_TRUE(pulled);
    EXPECT_TRUE(succeeded);
    ASSERT_EQ(prompt.messages.size(), 2u) << prompt.All();
    EXPECT_EQ(prompt.messages[0], LoadResString(StrId::ErrorDuringFlashClearPage) + ":  " +
                                      CIHex::LineFailureText(port.lineFailure));
    EXPECT_EQ(prompt.types[0], Box::RetryCancel | Box::IconExclamation);
    EXPECT_EQ(prompt.messages[1], LoadResString(StrId::ProgrammingFinishedSuccessfully));
    // Announced, then (nothing reached the device while the line was gone)
    // started, announced again and cleared.
    std::vector<int> types = CommandTypes();
    const auto announced = std::find(types.begin(), types.end(), 0xF5);
    ASSERT_GE(types.end() - announced, 4);
    EXPECT_EQ(std::vector<int>(announced, announced + 4), (std::vector<int>{0xF5, 0x06, 0xF5, 0x0A}));
    const std::vector<uint8_t> golden = ReadWholeFile(kExampleImage37);
    EXPECT_EQ(device.Peek(2, 0x20000, golden.size()), golden);
    EXPECT_EQ(port.closeCalls, 2);  // opened anew, and closed at the end
}

}

namespace {

// The device's header decides the image only when it is complete and every
// known record size is large enough.
TEST_F(Download, DeviceHeaderOrTheDefault)
{
    ASSERT_EQ(link.Open(), 0);
    const std::vector<uint8_t> golden = ReadWholeFile(kExampleImage37);
    ASSERT_GE(golden.size(), 160u);
    auto withSum = [](std::vector<uint8_t> h) {
        h.back() = 0;
        uint8_t s = 0;
        for (uint8_t b : h)
            s = uint8_t(s + b);
        h.back() = uint8_t(0u - s);
        return h;
    };
    auto entryOf = [](const std::vector<uint8_t>& h, char tag) {
        for (size_t at = 15; at + 9 <= 159; at += 9)
            if (h[at] == uint8_t(tag))
                return at;
        return size_t(0);
    };
    const std::vector<uint8_t> base(golden.begin(), golden.begin() + 160);
    ASSERT_NE(entryOf(base, 'T'), 0u);

    std::vector<uint8_t> shortT = base;
    shortT[entryOf(shortT, 'T') + 3] = 55;
    shortT[entryOf(shortT, 'T') + 4] = 0;
    std::vector<uint8_t> longer = base;
    longer.insert(longer.end() - 1, 10, 0xA5);
    longer[0] = 170;
    std::vector<uint8_t> fewEntries = base;
    fewEntries[13] = 15;
    std::vector<uint8_t> unknownTag = base;
    unknownTag[entryOf(unknownTag, 'T')] = 'q';  // not tested: any size goes
    unknownTag[entryOf(unknownTag, 'q') + 3] = 1;
    std::vector<uint8_t> twice = base;
    twice[entryOf(twice, 'I')] = 'U';  // 85-byte records pass the 'U' minimum

    // clang-format off
    const struct {
        const char* name;
        std::vector<uint8_t> header;
        int result;
        size_t kept;
    } cases[] = {
        {"device header", withSum(base), 0, 0},
        {"'T' records of 55 bytes", withSum(shortT), 100, 0},
        {"170 bytes keep 10", withSum(longer), 0, 10},
        {"15 entries", withSum(fewEntries), 100, 0},
        {"unknown tag", withSum(unknownTag), 0, 0},
        {"'U' named twice", withSum(twice), 100, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.Poke(2, 0x20000, c.header);
        PointerListLayout fields;
        fields.headerLength = uint16_t(c.header.size());
        PointerList list;
        const std::vector<uint8_t> b = fields.Bytes();
        std::copy(b.begin(), b.end(), list.begin());
        KonfigDownload run(link, doc, status, prompt);
        ASSERT_EQ(link.Open(), 0);
        KdfImage image;
        EXPECT_EQ(run.ReadDeviceHeader(list, image), c.result);
        if (c.result == 0) {
            EXPECT_EQ(image.m_header.kept.size(), c.kept);
            if (c.kept) {
                EXPECT_EQ(image.m_header.kept.front(), 0xA5);
            }
        }
        EXPECT_TRUE(prompt.messages.empty());
    }
}

}
