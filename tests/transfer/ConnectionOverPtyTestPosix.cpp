// The connection phase through the serial layer to a device on a
// pseudo-terminal behind a symbolic link, as a USB adapter's stable name is.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "TransferFixture.h"
#include "res/ResString.h"
#include "sim/SimPty.h"
#include "transfer/ConnectionPhase.h"
#include "transfer/KonfigDownload.h"

namespace {

class ConnectionOverPty : public TransferTest {};

// The FAT on a USB adapter, reached by a name that stays when the adapter is
// plugged in again (as under /dev/serial/by-id/), while the device behind it
// is a new one.
class Adapter {
public:
    explicit Adapter(const std::string& name) : m_name(name) {}
    ~Adapter() { Pull(); }
    bool Plug(sim::Device& device)
    {
        m_pty = std::make_unique<sim::PtyDevice>(device);
        return m_pty->Start() && symlink(m_pty->SlavePath().c_str(), m_name.c_str()) == 0;
    }
    void Pull()
    {
        std::remove(m_name.c_str());
        m_pty.reset();
    }

private:
    std::string m_name;
    std::unique_ptr<sim::PtyDevice> m_pty;
};

}

TEST_F(ConnectionOverPty, RetryAfterTheAdapterWasPluggedInAgainReachesTheDevice)
{
    const std::string name = folder.path + "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    sim::Device before(sim::Personality::CurrentNormal());
    sim::Device after(device.GetPersonality());
    Adapter adapter(name);
    ASSERT_TRUE(adapter.Plug(before));
    CIHex real;  // through the serial layer
    real.GetCommParam().SetPortName(name);
    ConnectionPhase phase(real, status, prompt);
    // The adapter is pulled out once the port is open, and plugged in again
    // while the question is shown.
    bool pulled = false;
    phase.SetWaitFunction([&](const CEvent& e, unsigned) {
        if (!pulled) {
            pulled = true;
            adapter.Pull();
        }
        return e.IsSet() ? WaitResult::Signalled : WaitResult::TimedOut;
    });
    prompt.answers = {Answer::Retry, Answer::Cancel};
    prompt.onShow = [&](const std::string&) {
        if (!after.Transcript().empty())
            return;
        adapter.Plug(after);
    };
    PointerList list{};
    DeviceInfo info;
    EXPECT_TRUE(phase.Connect(list, info, false));
    EXPECT_EQ(info.CheckResult, DeviceCheckResult::Normal);
    EXPECT_FALSE(after.CommandLog().empty());
    // The question named the port and what the system said of it.
    ASSERT_EQ(prompt.messages.size(), 1u) << prompt.All();
    EXPECT_NE(prompt.messages[0].find(name), std::string::npos) << prompt.messages[0];
    EXPECT_NE(prompt.messages[0].find(std::strerror(EIO)), std::string::npos) << prompt.messages[0];
    real.Close();
}

TEST_F(ConnectionOverPty, RetryAfterTheAdapterWasPluggedInAgainWhileFlashIsClearedReachesTheDevice)
{
    // The adapter is pulled out as the download is to clear the flash, and
    // plugged in again while the question is shown. The device behind it
    // must be started anew before it takes a command.
    LoadExampleProject();
    const std::string name = folder.path + "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    sim::Personality p = device.GetPersonality();
    p.startRequired = true;
    sim::Device before(p);
    sim::Device after(p);
    Adapter adapter(name);
    ASSERT_TRUE(adapter.Plug(before));
    CIHex real;  // through the serial layer
    real.GetCommParam().SetPortName(name);
    KonfigDownload run(real, doc, status, prompt);
    run.SetWaitFunction(Wait());
    bool pulled = false;
    status.onText = [&](const std::string& text) {
        if (!pulled && text == LoadResString(StrId::ClearingFlashPages)) {
            pulled = true;
            adapter.Pull();
        }
    };
    prompt.answers = {Answer::Retry};
    prompt.onShow = [&](const std::string&) {
        if (after.Transcript().empty())
            adapter.Plug(after);
    };
    run.DoTransfer();
    EXPECT_TRUE(pulled);
    EXPECT_TRUE(run.Succeeded());
    ASSERT_EQ(prompt.messages.size(), 2u) << prompt.All();
    EXPECT_EQ(prompt.messages[0].rfind(LoadResString(StrId::ErrorDuringFlashClearPage), 0), 0u);
    EXPECT_NE(prompt.messages[0].find(name), std::string::npos) << prompt.messages[0];
    EXPECT_EQ(prompt.messages[1], LoadResString(StrId::ProgrammingFinishedSuccessfully));
    // The device that came back was started, told of the download, cleared
    // and written.
    const std::vector<std::string> log = after.CommandLog();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].substr(0, 2), "06");
    EXPECT_EQ(log[1].substr(0, 2), "F5");
    EXPECT_EQ(log[2].substr(0, 2), "0A");
    const std::vector<uint8_t> golden = ReadWholeFile(kExampleImage37);
    EXPECT_EQ(after.Peek(2, 0x20000, golden.size()), golden);
    EXPECT_FALSE(real.IsOpen());
}
