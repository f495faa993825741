#include "transfer/FirmwareDownload.h"

#include <algorithm>
#include <cerrno>

#include "FirmwareFiles.h"
#include "TransferFixture.h"
#include "link/DeviceIdentifier.h"
#include "link/ModeRecord.h"
#include "platform/MemoryFile.h"
#include "res/ResString.h"
#include "sim/SimFrame.h"

namespace {

class Firmware : public TransferTest {
protected:
    Firmware()
    {
        device.PlaceModeRecord(0x40);
        PlaceFirmwareInformation();
        path = folder.path + "fw.hex";
        std::ofstream(path, std::ios::binary) << FirmwareText(5);
    }
    FirmwareDownload& Download()
    {
        run = std::make_unique<FirmwareDownload>(link, status, prompt);
        run->SetWaitFunction(Wait());
        return *run;
    }
    std::vector<sim::Record> DataRecords() const { return FileDataRecords(device.FirmwareRecords()); }
    std::string path;
    std::unique_ptr<FirmwareDownload> run;
};

TEST_F(Firmware, NormalDeviceIsSwitchedProgrammedAndRestored)
{
    FirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(path);
    EXPECT_TRUE(fw.Succeeded());
    EXPECT_EQ(DataRecords().size(), 5u);
    EXPECT_FALSE(device.InBootloader());  // back in normal operation
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::FirmwareTransferedSuccessfully)));
    EXPECT_TRUE(status.Showed(LoadResString(StrId::SetDeviceToBootloaderMode)));
    EXPECT_TRUE(status.Showed("writing address 0000"));
    EXPECT_TRUE(status.Showed("writing address 1010"));  // the fourth line's address
    EXPECT_EQ(fw.ProgressPercent(), 100);
    ASSERT_FALSE(status.deviceTexts.empty());
    EXPECT_EQ(status.deviceTexts.back().DeviceName, "Tessel-Q7E");
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(status.closed, 1);
}

TEST_F(Firmware, DeviceThatDoesNotReturnToNormalOperationIsNoSuccess)
{
    // Once the file is sent the device refuses everything: it stays in its
    // bootloader.
    bool refusing = false;
    onWait = [&] {
        if (!refusing && DataRecords().size() == 5) {
            refusing = true;
            for (int type : {0x00, 0x03, 0x06, 0x07, 0x0B})
                device.AddFault({sim::Fault::Nak, type, 1000, 0x21});
        }
    };
    FirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(path);
    EXPECT_TRUE(refusing);
    EXPECT_TRUE(device.InBootloader());
    EXPECT_FALSE(fw.Succeeded());
    EXPECT_FALSE(prompt.Shown(LoadResString(StrId::FirmwareTransferedSuccessfully))) << prompt.All();
    ASSERT_EQ(prompt.messages.size(), 1u) << prompt.All();
    EXPECT_EQ(prompt.messages[0], LoadResString(StrId::TheFirmwareWasSentButThe));
    EXPECT_EQ(prompt.types[0], Box::Ok | Box::IconExclamation);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(status.closed, 1);
}

TEST_F(Firmware, ADeviceThatAnswersAfterItsRestartButNotWithItsPointerListIsBackInNormalOperation)
{
    // The device is restarted into normal operation, answers start of
    // communication and acknowledges the probe, but refuses its pointer
    // list: it answers as a device in normal operation, and is back.
    bool refusing = false;
    onWait = [&] {
        if (!refusing && DataRecords().size() == 5) {
            refusing = true;
            device.AddFault({sim::Fault::Nak, 0x33, 1000, 0x16});
        }
    };
    FirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(path);
    EXPECT_TRUE(refusing);
    EXPECT_FALSE(device.InBootloader());
    EXPECT_TRUE(fw.Succeeded());
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{LoadResString(StrId::FirmwareTransferedSuccessfully)});
    EXPECT_EQ(prompt.types[0], Box::Ok | Box::IconInformation);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(status.closed, 1);
}

TEST_F(Firmware, AnOlderDeviceTakesItsFirmwareInNormalOperationAndThatIsASuccess)
{
    // No pointer list and no mode record: the device is not switched, takes
    // every line in normal operation and never leaves it.
    device.SetPersonality(sim::Personality::Older());
    device.Poke(0, 0x8700, std::vector<uint8_t>(512, 0xFF));
    FirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(path);
    EXPECT_EQ(DataRecords().size(), 5u);
    EXPECT_FALSE(status.Showed(LoadResString(StrId::SetDeviceToBootloaderMode)));
    EXPECT_TRUE(fw.Succeeded());
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{LoadResString(StrId::FirmwareTransferedSuccessfully)});
    EXPECT_FALSE(device.InBootloader());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(status.closed, 1);
}

TEST_F(Firmware, CancelDuringTheSwitchIntoTheBootloaderEndsTheRun)
{
    // Cancel pressed while the switch waits for the device to take its
    // request: no further attempt, no question, the port closed.
    port.onWait = [this] {
        if (CountCommands(0x03) == 1)
            link.Cancel();
    };
    FirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(path);
    port.onWait = {};
    EXPECT_FALSE(fw.Succeeded());
    int switches = 0;
    for (const std::string& t : status.texts)
        switches += t == LoadResString(StrId::SetDeviceToBootloaderMode);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(CountCommands(0x33), 1) << "identified once";
    EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
    EXPECT_TRUE(DataRecords().empty());
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(Firmware, DeviceThatStaysInNormalModeIsSwitchedTwiceThenAsked)
{
    device.GetPersonality().canSwitchMode = false;
    prompt.answers = {Answer::Retry, Answer::Cancel};
    FirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(path);
    EXPECT_FALSE(fw.Succeeded());
    int switches = 0;
    for (const std::string& t : status.texts)
        switches += t == LoadResString(StrId::SetDeviceToBootloaderMode);
    EXPECT_EQ(switches, 2);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{LoadResString(StrId::ToTransferTheFirmwareTheFat),
                                                         LoadResString(StrId::ToTransferTheFirmwareTheFat)}));
    EXPECT_TRUE(DataRecords().empty());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(status.closed, 1);
}

TEST_F(Firmware, BootloaderDeviceIsNotSwitched)
{
    device.SetPersonality(sim::Personality::BootloaderMode());
    FirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(path);
    EXPECT_TRUE(fw.Succeeded());
    EXPECT_FALSE(status.Showed(LoadResString(StrId::SetDeviceToBootloaderMode)));
    ASSERT_EQ(status.deviceTexts.size(), 1u);
    EXPECT_EQ(status.deviceTexts[0].FirmwareVersion, "--.--.--.--");
    EXPECT_EQ(status.deviceTexts[0].FirmwareName, "");
    EXPECT_EQ(status.deviceTexts[0].FirmwareDate, "");
    EXPECT_EQ(DataRecords().size(), 5u);
    EXPECT_FALSE(device.InBootloader());  // normal operation restored
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::FirmwareTransferedSuccessfully)));
}

TEST_F(Firmware, VersionOnlyShowsTheDevice)
{
    FirmwareDownload& fw = Download();
    EXPECT_TRUE(fw.ShowVersion());
    ASSERT_EQ(status.deviceTexts.size(), 1u);
    EXPECT_EQ(status.deviceTexts[0].DeviceName, "Tessel-Q7E");
    EXPECT_EQ(status.deviceTexts[0].BootloaderVersion, "V1.02.03.04");
    EXPECT_EQ(status.deviceTexts[0].FirmwareName, "Onyx main");
    EXPECT_EQ(status.deviceTexts[0].FirmwareVersion, "V3.10.00.01");
    EXPECT_EQ(status.deviceTexts[0].FirmwareDate, "2026-11-02");
    EXPECT_FALSE(device.InBootloader());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(status.closed, 0);
}

TEST_F(Firmware, MissingFileEndsWithoutTheEndRecord)
{
    device.SetPersonality(sim::Personality::BootloaderMode());
    FirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(folder.path + "none.hex");
    EXPECT_FALSE(fw.Succeeded());
    EXPECT_TRUE(prompt.Shown(LoadResString(StrId::ErrorOpenFile)));
    EXPECT_TRUE(device.Transcript().empty());  // the file is read before the device is touched
    EXPECT_TRUE(device.InBootloader());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(status.closed, 1);
}

TEST_F(Firmware, CancelSkipsTheRemainingLines)
{
    device.SetPersonality(sim::Personality::BootloaderMode());
    std::ofstream(path, std::ios::binary) << FirmwareText(40);
    FirmwareDownload& fw = Download();
    fw.SetRunning(true);
    int lines = 0;
    port.onWrite = [&] {
        if (!device.FirmwareRecords().empty() && ++lines == 3)
            fw.RequestCancel();
    };
    fw.Transfer(path);
    EXPECT_FALSE(fw.Succeeded());
    EXPECT_LT(DataRecords().size(), 40u);
    EXPECT_FALSE(prompt.Shown(LoadResString(StrId::ErrorDuringDataTransfer)));
    EXPECT_FALSE(prompt.Shown(LoadResString(StrId::FirmwareTransferedSuccessfully)));
    for (const sim::Record& r : device.FirmwareRecords())
        EXPECT_NE(r.type, 1);  // no end record
}

TEST_F(Firmware, RefusedFileNeverReachesTheDevice)
{
    const std::string a = DataLine(0);
    std::string badSum = DataLine(1);
    badSum.back() = badSum.back() == '0' ? '1' : '0';
    std::string notHex = DataLine(1);
    notHex[12] = 'G';
    const std::string wrongLength = ":10" + DataLine(1, 8).substr(3);
    const std::string bigRecord = DataLine(1, 32);  // what many tools write
    auto text = [](unsigned line, StrId problem) {
        return FormatNewString(LoadResString(StrId::TheFirmwareFileCannotBeSentLine).c_str(), line,
                               LoadResString(problem).c_str());
    };
    // clang-format off
    struct Case {
        const char* name;
        std::string file;
        std::string message;
    } const cases[] = {
        {"record of 32 data bytes", a + "\n" + bigRecord + "\n" + kEndLine + "\n", text(2, StrId::IsLongerThanOneRecord)},
        {"line of 60 characters", a + std::string(60 - a.size(), '0') + "\n" + kEndLine + "\n", text(1, StrId::IsLongerThanOneRecord)},
        {"checksum", a + "\n\n" + badSum + "\n" + kEndLine + "\n", text(3, StrId::HasAWrongChecksum)},
        {"not hexadecimal", a + "\r\n" + notHex + "\r\n" + kEndLine + "\r\n", text(2, StrId::HoldsCharactersThatAreNotHexadecimal)},
        {"not a record", "S1130000285F245F2212226A000424290008237C2A\n" + kEndLine + "\n", text(1, StrId::IsNotAnIntelHexRecord)},
        {"length field", a + "\n" + wrongLength + "\n" + kEndLine + "\n", text(2, StrId::HasALengthFieldThatDoes)},
        {"record after the end", a + "\n" + kEndLine + "\n" + a + "\n", text(3, StrId::FollowsTheEndOfFileRecord)},
        {"no end-of-file record", HexFile(3), LoadResString(StrId::TheFirmwareFileCannotBeSentIt)},
        {"empty file", "", LoadResString(StrId::TheFirmwareFileCannotBeSentIt)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.file;
        device.ClearTranscript();
        prompt.messages.clear();
        status.closed = 0;
        FirmwareDownload& fw = Download();
        fw.SetRunning(true);
        fw.Transfer(path);
        EXPECT_FALSE(fw.Succeeded());
        EXPECT_EQ(prompt.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(device.Transcript().empty());
        EXPECT_FALSE(device.InBootloader());
        EXPECT_FALSE(link.IsOpen());
        EXPECT_EQ(status.closed, 1);
    }
}

TEST_F(Firmware, RecordsGoOutOneLineEachWithoutBlankLines)
{
    device.SetPersonality(sim::Personality::BootloaderMode());
    const std::string a = DataLine(0);
    const std::string b = DataLine(1);
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> sent;  // lines the device received, in order
    } const cases[] = {
        {"LF", a + "\n" + b + "\n" + kEndLine + "\n", {a, b, kEndLine}},
        {"CR LF", a + "\r\n" + b + "\r\n" + kEndLine + "\r\n", {a, b, kEndLine}},
        {"blank lines and trailing white space",
         "\n" + a + " \t\r\n\n  \r\n" + b + "\n" + kEndLine + "\n\n",
         {a, b, kEndLine}},
        {"lower-case digits",
         ":10" + std::string("0fe0") + a.substr(7) + "\n" + kEndLine + "\n",
         {":100fe0" + a.substr(7), kEndLine}},
        // The download ends with an end record of its own.
        {"end record without a line end", a + "\n" + kEndLine, {a}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatus quiet;
        FirmwareDownload fw(link, quiet, prompt);
        ASSERT_EQ(link.Open(), 0);
        device.ClearTranscript();
        int writes = 0;
        port.onWrite = [&] { ++writes; };
        MemoryFile text(c.file);
        FirmwareFile file;
        ASSERT_TRUE(file.Read(text));
        fw.SetRunning(true);
        fw.SendLines(file);
        port.onWrite = nullptr;
        std::vector<std::string> sent;
        for (const auto& l : device.Transcript())
            sent.push_back(l.text);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(writes, int(c.sent.size()));  // one write per record, no lone CR
        EXPECT_FALSE(fw.IsCancelRequested());
        EXPECT_EQ(fw.ProgressPercent(), 100);  // what is not sent is not waited for
    }
}

TEST(FirmwareFileCheck, EachLineOnItsOwn)
{
    struct Case {
        std::string line;
        FirmwareFile::Problem problem;
        bool end;
    } const cases[] = {
        {DataLine(0), FirmwareFile::Problem::None, false},
        {DataLine(0, 0), FirmwareFile::Problem::None, false},
        {kEndLine, FirmwareFile::Problem::None, true},
        {":020000040800F2", FirmwareFile::Problem::None, false},  // extended linear address
        {DataLine(0, 17), FirmwareFile::Problem::TooLong, false},
        {":", FirmwareFile::Problem::BadLength, false},
        {":00000001F", FirmwareFile::Problem::BadLength, false},
        {":00000001FE", FirmwareFile::Problem::BadChecksum, false},
        {":0000 0001FF", FirmwareFile::Problem::NotHex, false},
        {"00000001FF", FirmwareFile::Problem::NotARecord, false},
    };
    for (const Case& c : cases) {
        bool end = !c.end;
        EXPECT_EQ(FirmwareFile::CheckLine(c.line, end), c.problem) << c.line;
        EXPECT_EQ(end, c.end) << c.line;
    }
}

TEST(FirmwareFile, InfoOfAFile)
{
    TempFolder folder;
    const std::string path = folder.path + "fw.hex";
    std::ofstream(path) << "0123456789";
    FirmwareFileInfo info;
    ASSERT_TRUE(ReadFirmwareFileInfo(path, info));
    EXPECT_EQ(info.Name, "fw.hex");
    EXPECT_EQ(info.Size, "10 Bytes");
    EXPECT_EQ(info.Date.size(), 19u);  // dd.mm.yyyy hh:mm:ss
    EXPECT_FALSE(ReadFirmwareFileInfo(folder.path + "none", info));
}

}

TEST_F(Firmware, AddressShownFromTheFourthLineWhenItsThirdDigitChanges)
{
    device.SetPersonality(sim::Personality::BootloaderMode());
    RecordingStatus quiet;
    FirmwareDownload fw(link, quiet, prompt);
    ASSERT_EQ(link.Open(), 0);
    fw.SetRunning(true);
    // Addresses 0FE0, 0FF0, 1000, 1010, 1020, 1030: from the fourth line on
    // every third digit differs from the one shown before.
    MemoryFile text(HexFile(6) + kEndLine);
    FirmwareFile file;
    ASSERT_TRUE(file.Read(text));
    fw.SendLines(file);
    const std::vector<std::string> expected = {
        FormatNewString(LoadResString(StrId::WritingAddressHex).c_str(), 0),
        FormatNewString(LoadResString(StrId::WritingAddressText).c_str(), "1010"),
        FormatNewString(LoadResString(StrId::WritingAddressText).c_str(), "1020"),
        FormatNewString(LoadResString(StrId::WritingAddressText).c_str(), "1030"),
    };
    EXPECT_EQ(quiet.texts, expected);
    EXPECT_FALSE(fw.IsCancelRequested());
}

TEST_F(Firmware, AFirmwareNotSentCompletelyIsNotStartedAndTheOperatorIsToldWhereTheDeviceWasLeft)
{
    // The run stops in the line phase after two of the file's five lines: by
    // Cancel, by a line the device refuses, or by the adapter pulled out.
    // The device is not told to return to normal operation with part of
    // its firmware, and the operator learns that it holds incomplete
    // firmware (in its bootloader, unless it is an older device without one).
    enum Stop { Cancel, Refuse, Pull };
    const SerialOpenFailure pulled{EIO, "/dev/ttyUSB0", ""};
    const std::string inBootloader = LoadResString(StrId::TheFirmwareWasNotSentCompletelyTheFatIs);
    const std::string dataTransfer = LoadResString(StrId::ErrorDuringDataTransfer);
    struct Case {
        const char* name;
        bool older;
        Stop stop;
        std::vector<std::string> messages;
    };
    // clang-format off
    const Case cases[] = {
        {"older device, cancel", true, Cancel, {LoadResString(StrId::TheFirmwareWasNotSentCompletelyTheFatHolds)}},
        {"cancel", false, Cancel, {inBootloader}},
        {"refused line", false, Refuse, {dataTransfer, inBootloader}},
        {"adapter pulled", false, Pull, {dataTransfer + ":  " + CIHex::LineFailureText(pulled), inBootloader}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.older) {
            device.SetPersonality(sim::Personality::Older());
            device.Poke(0, 0x8700, std::vector<uint8_t>(512, 0xFF));  // no mode record
        } else {
            device.SetPersonality(sim::Personality::CurrentNormal());
            device.PlaceModeRecord(0x40);
        }
        device.ClearTranscript();
        prompt.Clear();
        status.closed = 0;
        const size_t before = DataRecords().size();
        FirmwareDownload& fw = Download();
        fw.SetRunning(true);
        bool stopped = false;
        port.onWrite = [&] {
            if (stopped || DataRecords().size() != before + 2)
                return;
            stopped = true;
            if (c.stop == Cancel)
                fw.RequestCancel();
            else if (c.stop == Refuse)
                device.AddFault({sim::Fault::Nak, 0x00, CIHex::kTries, 0x20});
            else {
                port.lineFailure = pulled;
                port.lineGone = true;
            }
        };
        fw.Transfer(path);
        port.onWrite = nullptr;
        EXPECT_TRUE(stopped);
        EXPECT_FALSE(fw.Succeeded());
        EXPECT_EQ(prompt.messages, c.messages) << prompt.All();
        EXPECT_LT(DataRecords().size(), before + 5);
        EXPECT_EQ(device.InBootloader(), !c.older);
        // Neither the end record nor the restart followed the file's lines.
        const std::vector<std::string> log = device.CommandLog();
        const auto lines = std::find_if(log.begin(), log.end(),
                                        [](const std::string& l) { return l.rfind("00 0FE0", 0) == 0; });
        ASSERT_NE(lines, log.end());
        for (auto l = lines; l != log.end(); ++l) {
            EXPECT_NE(l->substr(0, 2), "01") << *l;
            EXPECT_NE(l->substr(0, 2), "0B") << *l;
        }
        EXPECT_FALSE(link.IsOpen());
        EXPECT_EQ(status.closed, 1);
    }
}

TEST_F(Firmware, WhatTheDeviceAnswersAfterItsReturnToNormalOperationDecidesTheRun)
{
    // A device that is still starting after its restart misses the one
    // start of communication, but answers the next as a device in normal
    // operation: it is back. A device that refuses the restart stays in its
    // bootloader, and says so when asked.
    sim::Personality slowStart = sim::Personality::CurrentNormal();
    slowStart.startRequired = true;
    slowStart.startsMissedAfterRestart = 1;
    // A device that refuses the probe in normal operation and misses the
    // first ask after its restart; a device whose probe is acknowledged but
    // whose pointer list is short. Each is in its bootloader for
    // the firmware and answers as a device in normal operation afterwards.
    sim::Personality slowProbeRefused = sim::Personality::CheckResult2();
    slowProbeRefused.bootloader = true;
    slowProbeRefused.startRequired = true;
    slowProbeRefused.startsMissedAfterRestart = 1;
    sim::Personality shortList = sim::Personality::ShortPointerList();
    shortList.bootloader = true;
    struct Case {
        const char* name;
        sim::Personality personality;
        bool refuseRestart;
        bool succeeded;
        std::string message;
    } const cases[] = {
        {"misses the start after its restart", slowStart, false, true,
         LoadResString(StrId::FirmwareTransferedSuccessfully)},
        {"refuses the restart", sim::Personality::BootloaderMode(), true, false,
         LoadResString(StrId::TheFirmwareWasSentButThe)},
        {"refuses the probe and misses the first ask", slowProbeRefused, false, true,
         LoadResString(StrId::FirmwareTransferedSuccessfully)},
        {"pointer list short", shortList, false, true, LoadResString(StrId::FirmwareTransferedSuccessfully)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.SetPersonality(c.personality);
        if (c.refuseRestart)
            device.AddFault({sim::Fault::Nak, 0x0B, 1, 0x16});
        device.ClearTranscript();
        prompt.Clear();
        FirmwareDownload& fw = Download();
        fw.SetRunning(true);
        fw.Transfer(path);
        EXPECT_EQ(fw.Succeeded(), c.succeeded);
        EXPECT_EQ(prompt.messages, std::vector<std::string>{c.message}) << prompt.All();
        EXPECT_EQ(device.InBootloader(), !c.succeeded);
        // Communication ends only with a device back in normal operation.
        EXPECT_EQ(CountCommands(0x05), c.succeeded ? 1 : 0);
        EXPECT_FALSE(link.IsOpen());
    }
}

TEST_F(Firmware, WhileASilentDeviceIsAskedWhereItIsTheProgressWindowAndItsCancelAreOnScreen)
{
    // The device falls silent with its restart after the firmware. While it
    // is asked where it is, the progress window is shown; its Cancel ends
    // the run at once with what is known: the firmware went whole, the
    // return is not confirmed.
    device.SetPersonality(sim::Personality::BootloaderMode());
    bool silenced = false;
    bool asked = false;
    int timeoutsAtCancel = -1;
    port.onWait = [&] {
        if (!silenced && device.Restarts() > 0) {
            silenced = true;
            device.AddFault({sim::Fault::DropAnswer, -1, 1000});
        }
        if (silenced && status.progressOpen && timeoutsAtCancel < 0) {
            asked = true;
            timeoutsAtCancel = port.timeouts;
            link.Cancel();  // the progress window's Cancel
        }
    };
    FirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(path);
    port.onWait = nullptr;
    EXPECT_TRUE(asked) << "no progress window while the device was asked";
    EXPECT_EQ(port.timeouts, timeoutsAtCancel) << "answers awaited after Cancel";
    EXPECT_FALSE(fw.Succeeded());
    EXPECT_EQ(prompt.messages, std::vector<std::string>{LoadResString(StrId::TheFirmwareWasSentButWhether)})
        << prompt.All();
    EXPECT_FALSE(status.progressOpen);
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(Firmware, ASwitchCutShortWhoseRequestCannotBeWithdrawnIsNamed)
{
    // Cancel in the progress window while the device is switched into its
    // bootloader, just after the request went to its mode record (before
    // and after the restart), and the device refuses to take the neutral
    // frame back: the operator is told where the FAT is and what its next
    // restart does.
    const std::string requestRecord = "00 8740";
    struct Case {
        const char* name;
        std::string cancelAfter;  // the command whose answer is awaited
        bool inBootloader;
        StrId message;
    } const cases[] = {
        {"before the restart", requestRecord, false, StrId::TheFatStillRunsButStarts},
        {"after the restart", "0B", true, StrId::TheFatIsInItsBootloaderAndA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.SetPersonality(sim::Personality::CurrentNormal());
        device.PlaceModeRecord(0x40);
        device.ClearTranscript();
        prompt.Clear();
        bool pressed = false;
        port.onWait = [&] {
            const std::vector<std::string> log = device.CommandLog();
            if (pressed || log.empty() || log.back().rfind(c.cancelAfter, 0) != 0 ||
                device.Peek(0, 0x8740, 14) ==
                    std::vector<uint8_t>(ModeRecord::kNeutralFrame.begin(), ModeRecord::kNeutralFrame.end()))
                return;
            pressed = true;
            device.AddFault({sim::Fault::Nak, 0x00, 1, 0x21});  // the neutral frame
            link.Cancel();
        };
        FirmwareDownload& fw = Download();
        fw.SetRunning(true);
        fw.Transfer(path);
        port.onWait = nullptr;
        EXPECT_TRUE(pressed);
        EXPECT_FALSE(fw.Succeeded());
        EXPECT_EQ(prompt.messages, std::vector<std::string>{LoadResString(c.message)}) << prompt.All();
        EXPECT_EQ(device.InBootloader(), c.inBootloader);
        EXPECT_NE(device.Peek(0, 0x8740, 14),
                  std::vector<uint8_t>(ModeRecord::kNeutralFrame.begin(), ModeRecord::kNeutralFrame.end()));
        EXPECT_TRUE(DataRecords().empty());
        EXPECT_FALSE(link.IsOpen());
    }
}
