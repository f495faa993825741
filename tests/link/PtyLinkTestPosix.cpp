// The link over a real pseudo-terminal against the simulated device thread.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "link/DeviceIdentifier.h"
#include "link/IHex.h"
#include "res/ResString.h"
#include "sim/SimPty.h"

using sim::Fault;

namespace {

class PtyLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.Start());
        link.GetCommParam().SetPortName(pty.SlavePath());
        link.GetCommParam().SetBaud(57600, false);
        ASSERT_EQ(link.Open(), 0);
    }
    void TearDown() override
    {
        link.Close();
        pty.Stop();
    }

    sim::Device device;
    sim::PtyDevice pty{device, Options()};
    static sim::PtyOptions Options()
    {
        sim::PtyOptions o;
        // A late answer lands in the middle of the second try's wait, with
        // room on both sides for a busy machine.
        o.lateDelayMs = 1500;
        return o;
    }
    CIHex link;
};

}

TEST_F(PtyLink, WritesAndReadsBackAPage)
{
    std::vector<uint8_t> data(4096);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 31 + 7);
    ASSERT_EQ(link.StartCommunication(), 0);
    link.SetAddressLow(3);
    link.SetMemoryType(2);
    ASSERT_EQ(link.WriteMemory(0x1000, data.data(), data.size()), 0);
    EXPECT_EQ(device.Peek(3, 0x21000, data.size()), data);

    std::vector<uint8_t> back(data.size());
    size_t len = back.size();
    ASSERT_EQ(link.ReadMemoryAt(0x21000, back.data(), len), 0);
    EXPECT_EQ(len, data.size());
    EXPECT_EQ(back, data);
}

TEST_F(PtyLink, StreamFaultsOverTheLine)
{
    const std::vector<uint8_t> memory(64, 0x5A);
    device.Poke(0, 0x1000, memory);
    device.AddFault({Fault::SplitRecord, 0x08});
    device.AddFault({Fault::CorruptRecord, -1, 1, -1, 2});
    device.AddFault({Fault::JunkBeforeAck, 0x08});
    std::vector<uint8_t> back(64);
    size_t len = back.size();
    ASSERT_EQ(link.ReadMemoryAt(0x1000, back.data(), len), 0);
    EXPECT_EQ(back, memory);
}

TEST_F(PtyLink, ClassifiesTheDevice)
{
    DeviceIdentifier id(link);
    PointerList list;
    EXPECT_EQ(id.CheckDevice(list), DeviceCheckResult::Normal);
    device.SetPersonality(sim::Personality::BootloaderMode());
    EXPECT_EQ(id.CheckDevice(list), DeviceCheckResult::Bootloader);
}

TEST_F(PtyLink, ALateAnswerIsRetried)
{
    link.SetTimeout(1000);
    device.AddFault({Fault::LateAnswer, 0x06});
    EXPECT_EQ(link.StartCommunication(), 0);
    // The late answer to the first try is taken for the retry's, so the link
    // can be done before the device thread has read the retry off the line:
    // give it time to, rather than racing it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device.CommandLog().size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::vector<std::string> log = device.CommandLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], log[0]);
}

TEST_F(PtyLink, CancelEndsTheWaitForADeviceThatNeverAnswersAtOnce)
{
    // Every command goes unanswered: each of the six tries would wait its
    // full second. Cancel from the user ends the wait it falls into.
    device.AddFault({Fault::DropAnswer, -1, 1000});
    using Clock = std::chrono::steady_clock;
    Clock::time_point cancelledAt;
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancelledAt = Clock::now();
        link.Cancel();
    });
    const int result = link.StartCommunication();
    const auto ended = Clock::now();
    user.join();
    EXPECT_EQ(result, IHexResult::Cancelled);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - cancelledAt).count(), 200);

    // A cancel before an operation that starts afresh (as end of
    // communication after a cancel does) does not cut its wait short.
    device.ClearTranscript();
    link.SetTimeout(200);
    EXPECT_EQ(link.EndCommunication(), IHexResult::Timeout);
    EXPECT_EQ(device.CommandLog().size(), size_t(CIHex::kTries));
}

TEST_F(PtyLink, APortThatStopsWorkingIsNamedWithTheSystemsError)
{
    ASSERT_EQ(link.StartCommunication(), 0);
    EXPECT_EQ(link.ResultText(IHexResult::SendFailedBase + IHexResult::PortNotOpen),
              LoadResString(StrId::CommErrorUnknown));
    pty.Stop();  // the adapter is pulled out
    const int result = link.StartCommunication();
    EXPECT_EQ(result & ~0x0F, 0x80) << result;
    const std::string text = link.ResultText(result);
    EXPECT_NE(text.find(pty.SlavePath()), std::string::npos) << text;
    EXPECT_NE(text.find(std::strerror(EIO)), std::string::npos) << text;
    EXPECT_EQ(text.find(LoadResString(StrId::CommErrorUnknown)), std::string::npos) << text;
}
