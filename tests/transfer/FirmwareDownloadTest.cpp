#include "transfer/FirmwareDownload.h"

#include "TransferFixture.h"
#include "link/DeviceIdentifier.h"
#include "platform/MemoryFile.h"
#include "res/ResString.h"
#include "sim/SimFrame.h"

namespace {

// Firmware lines: data records of 16 bytes at rising addresses, then the
// end record, as an Intel HEX file has them.
std::string HexFile(int records, const char* lineEnd = "\n")
{
    std::string text;
    for (int i = 0; i < records; ++i) {
        sim::Record r;
        r.type = 0;
        r.address = uint16_t(0x0FE0 + i * 16);
        for (int k = 0; k < 16; ++k)
            r.data.push_back(uint8_t(i * 16 + k));
        std::string line = sim::FormatRecord(r);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += line + lineEnd;
    }
    return text;
}

class Firmware : public TransferTest {
protected:
    Firmware()
    {
        device.PlaceModeRecord(0x40);
        path = folder.path + "fw.hex";
        std::ofstream(path, std::ios::binary) << HexFile(5);
    }
    CFirmwareDownload& Download()
    {
        run = std::make_unique<CFirmwareDownload>(link, status);
        run->SetWaitFunction(Wait());
        return *run;
    }
    std::vector<sim::Record> DataRecords() const
    {
        std::vector<sim::Record> out;
        for (const sim::Record& r : device.FirmwareRecords())
            if (r.type == 0 && r.address >= 0x0FE0 && r.address < 0x1100)
                out.push_back(r);
        return out;
    }
    std::string path;
    std::unique_ptr<CFirmwareDownload> run;
};

TEST_F(Firmware, NormalDeviceIsSwitchedProgrammedAndRestored)
{
    CFirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(path);
    EXPECT_TRUE(fw.Succeeded());
    EXPECT_EQ(DataRecords().size(), 5u);
    EXPECT_FALSE(device.InBootloader());  // back in normal operation
    EXPECT_TRUE(prompt.Shown(LoadResString(31053)));
    EXPECT_TRUE(status.Showed(LoadResString(44131)));
    EXPECT_TRUE(status.Showed("writing address 0000"));
    EXPECT_TRUE(status.Showed("writing address 1010"));  // the fourth line's address
    EXPECT_EQ(fw.ProgressPercent(), 100);
    ASSERT_FALSE(status.deviceTexts.empty());
    EXPECT_EQ(status.deviceTexts.back().DeviceName, "Tessel-Q7E");
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(status.closed, 1);
}

TEST_F(Firmware, DeviceThatStaysInNormalModeIsSwitchedTwiceThenAsked)
{
    device.GetPersonality().canSwitchMode = false;
    prompt.answers = {Answer::Retry, Answer::Cancel};
    CFirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(path);
    EXPECT_FALSE(fw.Succeeded());
    int switches = 0;
    for (const std::string& t : status.texts)
        switches += t == LoadResString(44131);
    EXPECT_EQ(switches, 2);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{LoadResString(35502), LoadResString(35502)}));
    EXPECT_TRUE(DataRecords().empty());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(status.closed, 1);
}

TEST_F(Firmware, BootloaderDeviceIsNotSwitched)
{
    device.SetPersonality(sim::Personality::BootloaderMode());
    CFirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(path);
    EXPECT_TRUE(fw.Succeeded());
    EXPECT_FALSE(status.Showed(LoadResString(44131)));
    ASSERT_EQ(status.deviceTexts.size(), 1u);
    EXPECT_EQ(status.deviceTexts[0].FirmwareVersion, "--.--.--.--");
    EXPECT_EQ(status.deviceTexts[0].FirmwareName, "");
    EXPECT_EQ(status.deviceTexts[0].FirmwareDate, "");
    EXPECT_EQ(DataRecords().size(), 5u);
}

TEST_F(Firmware, VersionOnlyShowsTheDevice)
{
    CFirmwareDownload& fw = Download();
    EXPECT_TRUE(fw.ShowVersion());
    ASSERT_EQ(status.deviceTexts.size(), 1u);
    EXPECT_EQ(status.deviceTexts[0].DeviceName, "Tessel-Q7E");
    EXPECT_EQ(status.deviceTexts[0].BootloaderVersion, "V1.02.03.04");
    EXPECT_FALSE(device.InBootloader());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(status.closed, 0);
}

TEST_F(Firmware, MissingFileEndsWithoutTheEndRecord)
{
    device.SetPersonality(sim::Personality::BootloaderMode());
    CFirmwareDownload& fw = Download();
    fw.SetRunning(true);
    fw.Transfer(folder.path + "none.hex");
    EXPECT_FALSE(fw.Succeeded());
    EXPECT_TRUE(prompt.Shown(LoadResString(30000)));
    EXPECT_TRUE(device.FirmwareRecords().empty());
    EXPECT_TRUE(device.InBootloader());
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(Firmware, CancelSkipsTheRemainingLines)
{
    device.SetPersonality(sim::Personality::BootloaderMode());
    std::ofstream(path, std::ios::binary) << HexFile(40);
    CFirmwareDownload& fw = Download();
    fw.SetRunning(true);
    int lines = 0;
    port.onWrite = [&] {
        if (!device.FirmwareRecords().empty() && ++lines == 3)
            fw.RequestCancel();
    };
    fw.Transfer(path);
    EXPECT_FALSE(fw.Succeeded());
    EXPECT_LT(DataRecords().size(), 40u);
    EXPECT_FALSE(prompt.Shown(LoadResString(31052)));
    EXPECT_FALSE(prompt.Shown(LoadResString(31053)));
    for (const sim::Record& r : device.FirmwareRecords())
        EXPECT_NE(r.type, 1);  // no end record
}

TEST_F(Firmware, LineFraming)
{
    device.SetPersonality(sim::Personality::BootloaderMode());
    ASSERT_EQ(link.Open(), 0);
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> sent;  // lines the device received
        bool refused;
    };
    const std::string a = HexFile(1, "");
    const std::string longLine = a + std::string(60 - a.size(), '0');
    const Case cases[] = {
        {"CR LF", HexFile(2, "\r\n"), {HexFile(1, ""), HexFile(2, "\n").substr(a.size() + 1)}, false},
        {"last line without LF", a + "\n" + a, {a}, false},
        {"over-long line", longLine + "\n", {longLine.substr(0, 49)}, true},
        // A lone CR: the device takes it for no line and never answers it.
        {"empty line", "\n", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.ClearTranscript();
        prompt.messages.clear();
        RecordingStatus quiet;
        CFirmwareDownload fw(link, quiet);
        ASSERT_EQ(link.Open(), 0);
        fw.SetRunning(true);
        MemoryFile file(c.file);
        fw.SendLines(file);
        std::vector<std::string> sent;
        for (const auto& l : device.Transcript())
            if (l.kind == sim::Line::Command || l.kind == sim::Line::Junk)
                if (sent.empty() || sent.back() != l.text || !c.refused)
                    sent.push_back(l.text);
        std::vector<std::string> expected = c.sent;
        for (std::string& e : expected)
            if (!e.empty() && e.back() == '\n')
                e.pop_back();
        EXPECT_EQ(sent, expected);
        EXPECT_EQ(fw.IsCancelRequested(), c.refused);
        EXPECT_EQ(prompt.Shown(LoadResString(31052)), c.refused);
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
    CFirmwareDownload fw(link, quiet);
    ASSERT_EQ(link.Open(), 0);
    fw.SetRunning(true);
    // Addresses 0FE0, 0FF0, 1000, 1010, 1020, 1030: from the fourth line on
    // every third digit differs from the one shown before.
    MemoryFile file(HexFile(6));
    fw.SendLines(file);
    const std::vector<std::string> expected = {
        FormatNewString(LoadResString(35509).c_str(), 0),
        FormatNewString(LoadResString(35510).c_str(), "1010"),
        FormatNewString(LoadResString(35510).c_str(), "1020"),
        FormatNewString(LoadResString(35510).c_str(), "1030"),
    };
    EXPECT_EQ(quiet.texts, expected);
    EXPECT_FALSE(fw.IsCancelRequested());
}
