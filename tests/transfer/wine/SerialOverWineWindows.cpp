// The Windows program's half of the serial tests under Wine: the link, the
// transfers and the Windows serial back end against the device simulator,
// which runs on the Linux side on a pseudo-terminal mapped as a COM port.
// The driver (SerialOverWineDriverPosix.cpp) sets the device up for each
// test, runs one test of this program, and checks the device afterwards.
//
// The driver names the port the device is on in KESTREL_WINE_PORT ("COM5").

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "FirmwareFiles.h"
#include "TransferFixture.h"
#include "link/DeviceIdentifier.h"
#include "model/ProjectLoad.h"
#include "platform/DynamicLibrary.h"
#include "platform/VersionInfo.h"
#include "res/ResString.h"
#include "transfer/FirmwareDownload.h"
#include "transfer/KonfigDownload.h"
#include "transfer/ReadBack.h"

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

class WineSerial : public ::testing::Test {
protected:
    WineSerial()
    {
        doc.exeDir = folder.path;
        doc.descriptor = &plugins.descriptor;
        doc.interpreter = plugins.interpreter;
    }
    void SetUp() override
    {
        port = Env("KESTREL_WINE_PORT");
        ASSERT_FALSE(port.empty()) << "KESTREL_WINE_PORT names no port: run through the driver";
        link.GetCommParam().SetPortName(port);
        link.GetCommParam().SetBaud(57600, true);
        // The trace of the last test stays beside the program for a look.
        link.SetLogging(true);
    }
    void LoadExampleProject()
    {
        ASSERT_TRUE(plugins.interpreter != nullptr) << "Varnex37 is built into " KESTREL_BIN_DIR;
        ASSERT_TRUE(LoadProjectFile(doc.data, kExampleProject37, plugins.descriptor));
        doc.pathName = folder.path + "plant.fat";
    }
    // A wait that ends at once: the link's own time-outs pace the exchange.
    static TransferWait Wait()
    {
        return [](const CEvent& e, unsigned) {
            return e.IsSet() ? WaitResult::Signalled : WaitResult::TimedOut;
        };
    }

    std::string port;
    ScriptedPrompt prompt;
    TempFolder folder;
    Protocol37 plugins;
    CIHex link;
    RecordingStatus status;
    FakeDocument doc;
};

}

// Identification over the port, traced: the trace file is the one the
// POSIX back end writes, beside the program and named after the port.
TEST_F(WineSerial, IdentifiesTheDevice)
{
    ASSERT_EQ(link.Open(), 0) << link.OpenErrorText();
    DeviceIdentifier id(link);
    PointerList list;
    EXPECT_EQ(id.CheckDevice(list), DeviceCheckResult::Normal);
    link.Close();

    const std::string trace = ReadAll(ProgramDir() + "\\_" + port + ".log");
    EXPECT_EQ(trace.rfind(":", 0), 0u);
    EXPECT_NE(trace.find(": COMM_SioOpen \n"), std::string::npos) << trace.substr(0, 200);
    EXPECT_NE(trace.find(": HandleWriteData \n:"), std::string::npos);
    EXPECT_NE(trace.find(": HandleReadData \n"), std::string::npos);
    EXPECT_NE(trace.find("<0d>\n"), std::string::npos);  // the end of every line
    EXPECT_NE(trace.find(": COMM_SioClose \n"), std::string::npos);
}

// The port opened and closed several times, each time with an exchange,
// and a plug-in module loaded afterwards: every module carries thread-local
// storage, and a port's threads come and go with each open.
TEST_F(WineSerial, APlugInLoadsAfterThePortWasOpenedAndClosed)
{
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(link.Open(), 0) << link.OpenErrorText();
        DeviceIdentifier id(link);
        PointerList list;
        EXPECT_EQ(id.CheckDevice(list), DeviceCheckResult::Normal);
        link.Close();
    }
    DynamicLibrary language;
    ASSERT_TRUE(language.Load(std::string(KESTREL_BIN_DIR) + "/LexorEN" + DynamicLibrary::Suffix()));
    EXPECT_NE(language.GetSymbol("Exemplar"), nullptr);
}

// A port that is not there is named, with why, in words the user can act on.
TEST_F(WineSerial, MissingPortSaysSo)
{
    link.GetCommParam().SetPortName("COM9");
    EXPECT_NE(link.Open(), 0);
    EXPECT_NE(link.OpenErrorText().find("COM9 does not exist"), std::string::npos) << link.OpenErrorText();
}

TEST_F(WineSerial, DownloadsTheCustomerData)
{
    LoadExampleProject();
    KonfigDownload run(link, doc, status, prompt);
    run.SetWaitFunction(Wait());
    run.DoTransfer();
    EXPECT_TRUE(run.Succeeded()) << (status.texts.empty() ? "" : status.texts.back());
    EXPECT_EQ(ReadWholeFile(folder.path + "Original.dat"), ReadWholeFile(kExampleImage37));
    EXPECT_FALSE(link.IsOpen());
}

// After DownloadsTheCustomerData, on the same device.
TEST_F(WineSerial, ReadsTheCustomerDataBack)
{
    LoadExampleProject();
    prompt.answers = {Answer::Ok};  // take the read data over
    ReadBack run(link, doc, status, prompt);
    run.SetWaitFunction(Wait());
    run.RunReadBack(folder.path + "back.fat");
    ASSERT_TRUE(run.Finished());
    EXPECT_TRUE(run.Succeeded());
    EXPECT_EQ(doc.opened, std::vector<std::string>{folder.path + "back.fat"});

    // What came back gives the same image as the project that went down.
    FakeDocument other;
    ASSERT_TRUE(LoadProjectFile(other.data, folder.path + "back.fat", plugins.descriptor));
    other.descriptor = doc.descriptor;
    other.interpreter = doc.interpreter;
    other.exeDir = folder.path;
    other.pathName = folder.path + "image.fat";
    RecordingStatus quiet;
    KonfigDownload image(link, other, quiet, prompt);
    image.SaveOnly();
    EXPECT_EQ(ReadWholeFile(folder.path + "image.kdf"), ReadWholeFile(kExampleImage37));
}

TEST_F(WineSerial, DownloadsFirmwareToADeviceInNormalMode)
{
    const std::string path = folder.path + "fw.hex";
    std::ofstream(path, std::ios::binary) << FirmwareText(5);
    FirmwareDownload fw(link, status, prompt);
    fw.SetWaitFunction(Wait());
    fw.SetRunning(true);
    fw.Transfer(path);
    EXPECT_TRUE(fw.Succeeded());
    EXPECT_TRUE(status.Showed(LoadResString(StrId::SetDeviceToBootloaderMode)));
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{LoadResString(StrId::FirmwareTransferedSuccessfully)});
    EXPECT_FALSE(link.IsOpen());
}

// The driver makes the device refuse or lose answers; the link repeats
// until the page is written and read back whole.
TEST_F(WineSerial, WritesAndReadsAPageThroughFaults)
{
    std::vector<uint8_t> data(4096);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 31 + 7);
    link.SetTimeout(1000);
    ASSERT_EQ(link.Open(), 0) << link.OpenErrorText();
    ASSERT_EQ(link.StartCommunication(), 0);
    link.SetAddressLow(3);
    link.SetMemoryType(2);
    ASSERT_EQ(link.WriteMemory(0x1000, data.data(), data.size()), 0);
    std::vector<uint8_t> back(data.size());
    size_t length = back.size();
    ASSERT_EQ(link.ReadMemoryAt(0x21000, back.data(), length), 0);
    EXPECT_EQ(length, data.size());
    EXPECT_EQ(back, data);
    link.Close();
}
