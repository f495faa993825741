// The firmware download over a pseudo-terminal, through the serial layer.

#include <gtest/gtest.h>

#include <fstream>

#include "FirmwareFiles.h"
#include "TransferFixture.h"
#include "res/ResString.h"
#include "sim/SimPty.h"
#include "transfer/FirmwareDownload.h"

TEST(FirmwareOverPty, NormalDeviceIsSwitchedProgrammedAndRestored)
{
    ScriptedPrompt prompt;
    TempFolder folder;
    sim::Device device;
    device.PlaceModeRecord(0x40);
    sim::PtyDevice pty(device);
    ASSERT_TRUE(pty.Start());
    CIHex link;
    link.GetCommParam().SetPortName(pty.SlavePath());
    link.GetCommParam().SetBaud(57600, false);
    const std::string path = folder.path + "fw.hex";
    std::ofstream(path, std::ios::binary) << FirmwareText(5);

    RecordingStatus status;
    FirmwareDownload fw(link, status, prompt);
    // The wait function never blocks: it reports Signalled when the event is already set and
    // TimedOut otherwise, so each wait in the download ends at once instead of after a real
    // timeout.
    fw.SetWaitFunction(
        [](const CEvent& e, unsigned) { return e.IsSet() ? WaitResult::Signalled : WaitResult::TimedOut; });
    fw.SetRunning(true);
    fw.Transfer(path);
    pty.Stop();

    EXPECT_TRUE(fw.Succeeded());
    EXPECT_TRUE(status.Showed(LoadResString(StrId::SetDeviceToBootloaderMode)));
    EXPECT_EQ(FileDataRecords(device.FirmwareRecords()).size(), 5u);
    EXPECT_EQ(device.Restarts(), 2);  // into the bootloader and back
    EXPECT_FALSE(device.InBootloader());
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{LoadResString(StrId::FirmwareTransferedSuccessfully)});
    EXPECT_FALSE(link.IsOpen());
}
