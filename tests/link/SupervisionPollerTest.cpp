/*
 * Tests a supervision poller that, while its page is active, opens the link, sends start of
 * communication and then the measure command, and queues a sample of eight 16-bit values from each
 * answer. The tests run it against a simulated device through MeasuringPort, which puts a full
 * 16-byte sample into the measure answer and counts port opens. Callers drive the poller with
 * Start, SetActive and Stop, and read results through QueuedSamples, TakeSample and PollRounds.
 * Fixture members are built in the order device, port, link, because each one holds the one before
 * it. A last test checks that IMutex lets its owner take it again and that only the owner can
 * release it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "link/IHex.h"
#include "link/IMutex.h"
#include "link/SupervisionPoller.h"
#include "sim/SimDevice.h"
#include "sim/SimFrame.h"
#include "sim/SimMemoryPort.h"

namespace {

// The simulated device answers the measure command with eight bytes; this
// port in front of it puts a full 16-byte sample into the data record of
// that answer, and counts the opens.
class MeasuringPort : public ISerialPort {
public:
    // opens counts every Open call, including failed ones, since it is incremented before the
    // inner port is asked.
    MeasuringPort(sim::Device& device, std::vector<uint8_t> sample)
        : m_inner(device), m_sample(std::move(sample))
    {
    }

    int Init(int n) override { return m_inner.Init(n); }
    int Open(const CCommParam& p, bool trace) override
    {
        ++opens;
        return m_inner.Open(p, trace);
    }
    int RestoreState(int c) override { return m_inner.RestoreState(c); }
    int Close(int c) override { return m_inner.Close(c); }
    int Exit() override { return m_inner.Exit(); }
    bool AllClosed() override { return m_inner.AllClosed(); }
    int SetDtr(int c, bool on) override { return m_inner.SetDtr(c, on); }
    int Purge(int c) override { return m_inner.Purge(c); }
    // Trailing carriage returns are stripped before parsing. A record that parses sets the
    // measuring flag true for type 0xF8 and false for any other type, and text that does not parse
    // leaves the flag as it was, so only the answers that follow a measure command are rewritten.
    int Write(int c, const uint8_t* bytes, size_t count) override
    {
        std::string line(reinterpret_cast<const char*>(bytes), count);
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        sim::Record r;
        if (sim::ParseRecord(line, r) == sim::ParseError::None)
            m_measuring = r.type == 0xF8;
        return m_inner.Write(c, bytes, count);
    }
    bool Read(int c, uint8_t* buffer, size_t& capacity) override
    {
        // The room is saved before the inner read, because that read lowers capacity to the length
        // it delivered, and Replace needs the caller's full buffer size.
        const size_t room = capacity;
        if (!m_inner.Read(c, buffer, capacity))
            return false;
        Replace(buffer, capacity, room);
        return true;
    }
    int ReadWait(int c, uint8_t* buffer, size_t& capacity, int timeoutMs) override
    {
        const size_t room = capacity;
        int result = m_inner.ReadWait(c, buffer, capacity, timeoutMs);
        if (result == 0)
            Replace(buffer, capacity, room);
        return result;
    }
    void Trace(int c, const char* tag, const uint8_t* bytes, size_t count) override
    {
        m_inner.Trace(c, tag, bytes, count);
    }
    SerialOpenFailure LastOpenFailure(int c) override { return m_inner.LastOpenFailure(c); }

    sim::MemoryPort& Inner() { return m_inner; }
    std::atomic<int> opens{0};

private:
    // Rewrites only a complete line ending in a carriage return that parses as a type 0x00 data
    // record. Its data is replaced by the sample and the record is formatted again; if the new
    // text would not fit in room, the answer is left as it came. With an empty sample nothing is
    // rewritten at all.
    void Replace(uint8_t* buffer, size_t& length, size_t room)
    {
        if (!m_measuring || m_sample.empty())
            return;
        std::string line(reinterpret_cast<const char*>(buffer), length);
        if (line.empty() || line.back() != '\r')
            return;
        line.pop_back();
        sim::Record r;
        if (sim::ParseRecord(line, r) != sim::ParseError::None || r.type != 0x00)
            return;
        r.data = m_sample;
        const std::string text = sim::FormatRecord(r);
        if (text.size() > room)
            return;
        std::copy(text.begin(), text.end(), buffer);
        length = text.size();
    }

    sim::MemoryPort m_inner;
    std::vector<uint8_t> m_sample;
    bool m_measuring = false;
};

// Little-endian pairs: 300, which is 0x012C, gives 2C 01, and 0xFFFF gives FF FF; eight values
// make the 16-byte sample.
std::vector<uint8_t> SampleBytes(const std::vector<uint16_t>& values)
{
    std::vector<uint8_t> bytes;
    for (uint16_t v : values) {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    return bytes;
}

// Waits, bounded, until `done` holds.
bool WaitFor(const std::function<bool()>& done)
{
    // The 20-second limit makes a stuck poller fail the test through a false result instead of
    // hanging it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Passed as the poller's second constructor argument; the tests scale their millisecond sleeps by
// it.
constexpr int kFastPoll = 5;

struct PollerFixture : ::testing::Test {
    // The default sample puts 300 third (GndIn) and 0xFFFF sixth (SioOutB), which the first poller
    // test checks.
    explicit PollerFixture(std::vector<uint8_t> sample = SampleBytes({1, 2, 300, 4, 5, 0xFFFF, 7, 8}))
        : port(device, std::move(sample)), link(&port)
    {
    }
    sim::Device device;
    MeasuringPort port;
    CIHex link;
};

}

TEST(SupervisionSample, EightLittleEndianValuesInDeviceOrder)
{
    // Each value lands in the slot of its position, 0x1234 in the fifth slot and 0xFFFF in the
    // eighth, so a wrong byte order or an off-by-one would show.
    const std::vector<uint8_t> bytes = SampleBytes({10, 20, 30, 40, 0x1234, 60, 70, 0xFFFF});
    SupervisionSample s = SupervisionSample::FromBytes(bytes.data());
    EXPECT_EQ(s[SupervisionSample::UbIn], 10);
    EXPECT_EQ(s[SupervisionSample::UbOut], 20);
    EXPECT_EQ(s[SupervisionSample::GndIn], 30);
    EXPECT_EQ(s[SupervisionSample::GndOut], 40);
    EXPECT_EQ(s[SupervisionSample::SioOutA], 0x1234);
    EXPECT_EQ(s[SupervisionSample::SioOutB], 60);
    EXPECT_EQ(s[SupervisionSample::SioInA], 70);
    EXPECT_EQ(s[SupervisionSample::SioInB], 0xFFFF);
}

using SupervisionPollerTest = PollerFixture;

TEST_F(SupervisionPollerTest, ActivePageOpensThePortAndQueuesSamples)
{
    // The time-out is set to 1234 before start so the check below can show it was reset to 1000.
    link.SetTimeout(1234);
    SupervisionPoller poller(link, kFastPoll);
    poller.Start();
    poller.SetActive(true);
    ASSERT_TRUE(WaitFor([&] { return poller.QueuedSamples() >= 2; }));
    poller.Stop();
    EXPECT_FALSE(poller.IsRunning());

    // Many rounds ran but the port was opened only once, and the link stays open after Stop.
    EXPECT_EQ(port.opens.load(), 1);
    EXPECT_TRUE(link.IsOpen());
    // Opening resets the link; every round then puts its time-out back.
    EXPECT_EQ(link.GetTimeout(), 1000);

    SupervisionSample s;
    size_t taken = 0;
    while (poller.TakeSample(s)) {
        ++taken;
        EXPECT_EQ(s[SupervisionSample::GndIn], 300);
        EXPECT_EQ(s[SupervisionSample::SioOutB], 0xFFFF);
    }
    EXPECT_GE(taken, 2u);
    EXPECT_FALSE(poller.TakeSample(s));

    // Each round: start of communication, then the measure command at address 2.
    std::vector<std::string> log = device.CommandLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 2), "06");
    EXPECT_EQ(log[1], "F8 0002");
}

TEST_F(SupervisionPollerTest, InactivePageNeverTouchesTheLink)
{
    SupervisionPoller poller(link, kFastPoll);
    poller.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * kFastPoll));
    poller.Stop();
    EXPECT_EQ(port.opens.load(), 0);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(device.Transcript().empty());
}

TEST_F(SupervisionPollerTest, LeavingThePageStopsPollingAndComingBackResumes)
{
    SupervisionPoller poller(link, kFastPoll);
    poller.Start();
    poller.SetActive(true);
    ASSERT_TRUE(WaitFor([&] { return poller.PollRounds() >= 2; }));
    poller.SetActive(false);
    // A round already past its wait may still finish; none starts after it.
    const int atLeave = poller.PollRounds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20 * kFastPoll));
    EXPECT_LE(poller.PollRounds(), atLeave + 1);
    poller.SetActive(true);
    const int resumed = poller.PollRounds();
    // Two rounds must run after the resume, since one may still be left over from before the page
    // was left.
    EXPECT_TRUE(WaitFor([&] { return poller.PollRounds() > resumed + 1; }));
    poller.Stop();
}

TEST_F(SupervisionPollerTest, PortThatCannotBeOpenedIsTriedAgain)
{
    // An open result of 2 makes every open fail; the poller tries again later, so opens keeps
    // rising while no round counts and no sample is queued.
    port.Inner().openResult = 2;
    SupervisionPoller poller(link, kFastPoll);
    poller.Start();
    poller.SetActive(true);
    ASSERT_TRUE(WaitFor([&] { return port.opens.load() >= 3; }));
    poller.Stop();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(poller.PollRounds(), 0);
    EXPECT_EQ(poller.QueuedSamples(), 0u);
}

TEST(SupervisionPollerFaults, SilentDeviceOrShortAnswerGivesNoSample)
{
    struct Case {
        const char* name;
        bool silent;
        std::vector<uint8_t> sample;  // empty: the simulator's own 8-byte answer
    };
    const Case cases[] = {
        {"no device answering", true, SampleBytes({1, 2, 3, 4, 5, 6, 7, 8})},
        {"answer shorter than a sample", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Device device;
        // The silent case drops the device's answers, and the short case, with an empty sample,
        // leaves the simulator's 8-byte answer, which is too short for a 16-byte sample. In both
        // cases rounds go on without queuing anything.
        if (c.silent)
            device.AddFault({sim::Fault::DropAnswer, -1, 1000000});
        MeasuringPort port(device, c.sample);
        CIHex link(&port);
        SupervisionPoller poller(link, kFastPoll);
        poller.Start();
        poller.SetActive(true);
        ASSERT_TRUE(WaitFor([&] { return poller.PollRounds() >= 2; }));
        poller.Stop();
        EXPECT_EQ(port.opens.load(), 1);  // opened once, polling goes on silently
        EXPECT_EQ(poller.QueuedSamples(), 0u);
        // The time-out is still restored to 1000 after rounds that failed.
        EXPECT_EQ(link.GetTimeout(), 1000);
    }
}

TEST_F(SupervisionPollerTest, DestroyingARunningPollerJoinsItsThread)
{
    {
        SupervisionPoller poller(link, kFastPoll);
        poller.Start();
        poller.SetActive(true);
        ASSERT_TRUE(WaitFor([&] { return poller.PollRounds() >= 1; }));
    }
    // The thread is gone: the link is ours again.
    const size_t lines = device.Transcript().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * kFastPoll));
    EXPECT_EQ(device.Transcript().size(), lines);
}

TEST(IMutexTest, OwnerMayRetakeAndOnlyTheOwnerReleases)
{
    IMutex m;
    // Unlock fails when the mutex is not held.
    EXPECT_FALSE(m.Unlock());  // not held
    m.Lock();
    // The owner takes the mutex a second time, so it must release it twice; a third Unlock fails.
    EXPECT_TRUE(m.Lock(0));  // the owner again
    bool otherGot = true;
    bool otherReleased = true;
    std::thread([&] {
        // Another thread neither gets the mutex within its wait nor releases it.
        otherGot = m.Lock(10);
        otherReleased = m.Unlock();
    }).join();
    EXPECT_FALSE(otherGot);
    EXPECT_FALSE(otherReleased);
    EXPECT_TRUE(m.Unlock());
    EXPECT_TRUE(m.Unlock());
    EXPECT_FALSE(m.Unlock());
    std::thread([&] {
        // Once the owner has released it fully, another thread can take it and release it.
        otherGot = m.Lock(1000000);
        otherReleased = m.Unlock();
    }).join();
    EXPECT_TRUE(otherGot);
    EXPECT_TRUE(otherReleased);
}
