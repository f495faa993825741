// The connection phase through the serial layer to a device on a
// pseudo-terminal behind a symbolic link, as a USB adapter's stable name is.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "TransferFixture.h"
#include "sim/SimPty.h"
#include "transfer/ConnectionPhase.h"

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
