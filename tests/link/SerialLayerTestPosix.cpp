// The serial layer over a real pseudo-terminal: the test holds the master
// side and plays the device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "link/IHex.h"
#include "platform/Event.h"
#include "platform/MessagePump.h"
#include "platform/Serial.h"
#include "platform/SerialPosix.h"
#include "platform/SerialRecord.h"
#include "platform/SerialResult.h"
#include "res/ResString.h"

namespace {

// Test-side pseudo-terminal: the test reads and writes the master, and the layer opens the slave
// by path. If posix_openpt, grantpt or unlockpt fails, path stays empty, and the fixture's SetUp
// stops the test on that.
class Pty {
public:
    Pty()
    {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling
        // terminal.
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        char name[128];
        ptsname_r(master, name, sizeof name);
        path = name;
        // The slave is opened here and set raw, so bytes written to the master reach the layer
        // unchanged; without raw mode, input processing could turn the carriage return that ends a
        // chunk into a newline.
        keep = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios t{};
        tcgetattr(keep, &t);
        cfmakeraw(&t);
        tcsetattr(keep, TCSANOW, &t);
    }
    ~Pty()
    {
        if (keep >= 0)
            close(keep);
        if (master >= 0)
            close(master);
    }
    // A short or failed write fails the current test; the assertion returns only from this helper,
    // so the caller goes on.
    void Send(const std::string& s) const
    {
        ASSERT_EQ(write(master, s.data(), s.size()), static_cast<ssize_t>(s.size()));
    }
    // Reads exactly n bytes (bounded wait).
    std::string Receive(size_t n) const
    {
        std::string out;
        char buf[8192];
        while (out.size() < n) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0)
                break;
            // Each read asks for no more than the bytes still missing, so nothing past n is taken
            // from the master; a poll that sees nothing for 5 seconds, or a read of zero or less,
            // returns what has arrived so far, which may be fewer than n bytes.
            ssize_t got = read(master, buf, std::min(sizeof buf, n - out.size()));
            if (got <= 0)
                break;
            out.append(buf, static_cast<size_t>(got));
        }
        return out;
    }
    // Reads what arrives until the line has been quiet for quietMs.
    std::string ReceiveUntilQuiet(int quietMs) const
    {
        std::string out;
        char buf[8192];
        // Each poll waits up to quietMs again, so every read restarts the quiet period; the loop
        // ends at the first poll that times out or fails.
        for (pollfd p{master, POLLIN, 0}; poll(&p, 1, quietMs) > 0;) {
            ssize_t got = read(master, buf, sizeof buf);
            if (got <= 0)
                break;
            out.append(buf, static_cast<size_t>(got));
        }
        return out;
    }

    // All three keep their defaults when the constructor stops early: -1 for the descriptors and
    // an empty path.
    int master = -1;
    int keep = -1;
    std::string path;
};

// A fresh pseudo-terminal is made for each test, since the member is built before SetUp runs; the
// layer is set up for two ports, which are the indexes 0 and 1 the tests open, and an index such
// as 7 is refused.
class SerialLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(pty.path.empty());
        ASSERT_EQ(COMM_SioInit(2), 0);
    }
    void TearDown() override { COMM_SioExit(); }

    // Opens the slave side with XON/XOFF flow control at the given rate and returns the layer's
    // result, where 0 is success.
    int Open(int port = 0, bool trace = false, uint32_t baud = 57600)
    {
        SioLineParams p;
        p.baud = baud;
        p.xonXoff = true;
        return COMM_SioOpenByName(port, pty.path.c_str(), p, -1, false, trace);
    }
    // COMM_SioReadWait lowers cap to the number of bytes it delivered; for any result other than 0
    // the helper returns an empty string, and a caller who wants that result passes a pointer to
    // get it. For example, result 7 comes back when the wait ends with no complete chunk.
    std::string ReadChunk(int timeoutMs = 2000, size_t capacity = 512, int* result = nullptr)
    {
        std::string buf(capacity, '\0');
        size_t cap = capacity;
        int r = COMM_SioReadWait(0, reinterpret_cast<uint8_t*>(buf.data()), cap, timeoutMs);
        if (result)
            *result = r;
        return r == 0 ? buf.substr(0, cap) : std::string();
    }
    // Checks about every 2 ms, up to 2500 times (about 5 seconds), whether a chunk is queued. The
    // last argument is false, and the cancel test reads the whole record after this check, so the
    // check leaves the queued chunk in place.
    bool WaitQueued()
    {
        for (int i = 0; i < 2500; ++i) {
            uint8_t b;
            size_t cap = 1;
            if (COMM_SioRead(0, &b, cap, false))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    Pty pty;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so callers
// polling a trace file just see no match yet.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Stands in for the interface's message pump while the layer waits. DispatchAll counts each call
// and runs the action only on the first call that has one.
class OneShotPump : public IMessagePump {
public:
    std::function<void()> action;
    int* counter = nullptr;
    bool DispatchOne() override { return false; }
    bool DispatchAll() override
    {
        if (counter)
            ++*counter;
        if (action) {
            // The action is moved out and cleared before it runs, so a dispatch that happens while
            // it runs finds nothing to run again.
            auto a = std::move(action);
            action = nullptr;
            a();
        }
        return true;
    }
};

}

// A chunk is handed out only once its carriage return has arrived; 7 is the result of a wait that
// ends with nothing to hand out.
TEST_F(SerialLayer, ChunksEndAtTheCarriageReturn)
{
    ASSERT_EQ(Open(), 0);
    pty.Send("abc");
    int r = 0;
    EXPECT_EQ(ReadChunk(50, 512, &r), "");
    EXPECT_EQ(r, 7);  // no line end yet: nothing to hand out
    pty.Send("de\r");
    EXPECT_EQ(ReadChunk(), "abcde\r");
}

// The 26-byte chunk read through a 10-byte buffer comes out as 10, 10 and 6 bytes; a fourth read
// then times out with 7, so no bytes are repeated or left over.
TEST_F(SerialLayer, AChunkLargerThanTheBufferIsHandedOutInParts)
{
    ASSERT_EQ(Open(), 0);
    pty.Send(std::string(25, 'x') + "\r");
    std::string all;
    for (int i = 0; i < 3; ++i) {
        std::string part = ReadChunk(2000, 10);
        EXPECT_FALSE(part.empty());
        all += part;
    }
    EXPECT_EQ(all, std::string(25, 'x') + "\r");
    int r = 0;
    ReadChunk(30, 10, &r);
    EXPECT_EQ(r, 7);
}

// After the purge, a read times out (7) instead of waking on the stale data signal, and the next
// chunk sent is the first one read.
TEST_F(SerialLayer, PurgeDropsQueuedChunksAndResetsTheDataEvent)
{
    ASSERT_EQ(Open(), 0);
    pty.Send("old\r");
    ASSERT_TRUE(WaitQueued());
    EXPECT_EQ(COMM_SioPurge(0), 0);
    int r = 0;
    ReadChunk(30, 512, &r);
    EXPECT_EQ(r, 7);
    pty.Send("new\r");
    EXPECT_EQ(ReadChunk(), "new\r");
}

// The pump's first dispatch closes port 0 in the middle of the wait; the wait ends with 6, and a
// later read on the closed port gives 5.
TEST_F(SerialLayer, CloseDuringAWaitEndsItWithSix)
{
    ASSERT_EQ(Open(), 0);
    OneShotPump pump;
    pump.action = [] { COMM_SioClose(0); };  // as from a button during the wait
    SetMessagePump(&pump);
    int r = 0;
    ReadChunk(5000, 512, &r);
    SetMessagePump(nullptr);
    EXPECT_EQ(r, 6);
    EXPECT_TRUE(COMM_SioAllClosed());
    ReadChunk(10, 512, &r);
    EXPECT_EQ(r, 5);
}

TEST_F(SerialLayer, ACancelPressedDuringTheWaitWinsOverDataThatCameMeanwhile)
{
    // Cancel pressed while the device is awaited, and a record that comes in
    // while the button's work goes on (its message box is read): the wait
    // ends cancelled and leaves the record unread, as it came after Cancel.
    ASSERT_EQ(Open(), 0);
    // The cancel event is passed as the wait's last argument. The pump action sets it, then sends
    // a record and waits until the record is queued, so both are present when the wait checks
    // again.
    CEvent cancel;
    bool queued = false;
    OneShotPump pump;
    pump.action = [&] {
        cancel.Set();
        pty.Send(":00000001FF\r");
        queued = WaitQueued();
    };
    SetMessagePump(&pump);
    std::string buf(512, '\0');
    size_t cap = buf.size();
    const int r = COMM_SioReadWait(0, reinterpret_cast<uint8_t*>(buf.data()), cap, 2000, &cancel);
    SetMessagePump(nullptr);
    // Without a queued record the test would not show that Cancel wins over data.
    ASSERT_TRUE(queued);
    EXPECT_EQ(r, SioResult::Cancelled);
    EXPECT_EQ(ReadChunk(), ":00000001FF\r");
}

TEST_F(SerialLayer, AWaitWithoutDataTimesOutWhileTheInterfaceRuns)
{
    ASSERT_EQ(Open(), 0);
    int dispatched = 0;
    OneShotPump pump;
    pump.counter = &dispatched;
    SetMessagePump(&pump);
    int r = 0;
    // The timer brackets only the wait, so waited covers the full 300 ms time-out.
    const auto start = std::chrono::steady_clock::now();
    ReadChunk(300, 512, &r);
    const auto waited = std::chrono::steady_clock::now() - start;
    SetMessagePump(nullptr);
    EXPECT_EQ(r, 7);
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    // Events go on being dispatched during the wait, not only once.
    EXPECT_GE(dispatched, 2);
}

TEST_F(SerialLayer, OpenRules)
{
    ASSERT_EQ(Open(0), 0);
    EXPECT_EQ(Open(0, false, 9600), 0);  // already open: nothing changes
    EXPECT_EQ(Open(1), 2);               // the device is in use
    SioLineParams p;
    // A refused open returns 2 here.
    EXPECT_EQ(COMM_SioOpen(1, 1000, p, -1, false, false), 2);
    EXPECT_EQ(COMM_SioOpen(7, 1, p, -1, false, false), 2);  // no such port index
    EXPECT_EQ(COMM_SioOpen(-1, 1, p, -1, false, false), 2);
    EXPECT_EQ(COMM_SioOpenByName(1, "/dev/null", p, -1, false, false), 2);  // not a terminal
    EXPECT_EQ(COMM_SioOpenByName(1, "", p, -1, false, false), 2);
    p.parity = 3;  // no such parity
    EXPECT_EQ(COMM_SioSetParams(0, p), 2);
    EXPECT_EQ(COMM_SioSetDtr(0, true), 0);  // a pseudo-terminal has no modem lines
    EXPECT_EQ(COMM_SioRestoreState(0), 0);
    EXPECT_EQ(COMM_SioClose(0), 0);
    EXPECT_EQ(Open(1), 0);  // free again
    // After COMM_SioExit, open and write return 1, which is distinct from the 2 of a refused open.
    COMM_SioExit();
    EXPECT_EQ(COMM_SioOpen(0, 1, p, -1, false, false), 1);
    EXPECT_EQ(COMM_SioWrite(0, nullptr, 0), 1);
}

// Nine data bits are refused by the line settings; the open returns 2 and leaves no port open
// behind it.
TEST_F(SerialLayer, RefusedLineSettingsFailTheOpen)
{
    SioLineParams p;
    p.dataBits = 9;
    EXPECT_EQ(COMM_SioOpenByName(0, pty.path.c_str(), p, -1, false, false), 2);
    EXPECT_TRUE(COMM_SioAllClosed());
}

// 250000 baud has no standard termios speed constant, yet the open succeeds.
TEST_F(SerialLayer, NonStandardRateOpens)
{
    EXPECT_EQ(Open(0, false, 250000), 0);
}

// The data is a little over 128 KiB of a repeating A to Z pattern.
TEST_F(SerialLayer, LargeWritesArriveWhole)
{
    ASSERT_EQ(Open(), 0);
    std::string data(131101, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('A' + i % 26);
    std::string got;
    // The reader drains the master at the same time, so the write does not depend on the
    // pseudo-terminal buffering all 131101 bytes at once.
    std::thread reader([&] { got = pty.Receive(data.size()); });
    EXPECT_EQ(COMM_SioWrite(0, reinterpret_cast<const uint8_t*>(data.data()), data.size()), 0);
    reader.join();
    EXPECT_EQ(got.size(), data.size());
    // EXPECT_TRUE keeps a failure from printing both 128 KiB strings.
    EXPECT_TRUE(got == data);
}

// The trace file is named "_" plus the port name plus ".log". Each traced step is a line ": Name "
// followed by its data, where space stays as is and other non-printing bytes such as ESC and CR
// appear as <1b> and <0d>. A new open with tracing truncates the file.
TEST_F(SerialLayer, TraceFile)
{
    ASSERT_EQ(Open(0, true), 0);
    const std::string path = COMM_SioTracePath(0);
    ASSERT_FALSE(path.empty());
    const std::string name = path.substr(path.find_last_of('/') + 1);
    EXPECT_EQ(name, "_" + SioPortNameOf(pty.path) + ".log");
    pty.Send("a b\x1b\r");
    EXPECT_EQ(ReadChunk(), "a b\x1b\r");
    COMM_SioClose(0);
    std::string text = FileText(path);
    EXPECT_EQ(text.substr(0, 1), ":");
    EXPECT_NE(text.find(": COMM_SioOpen \n"), std::string::npos);
    EXPECT_NE(text.find(": HandleReadData \na b<1b><0d>\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find(": COMM_SioClose \n"), std::string::npos);
    // A new open empties the file.
    ASSERT_EQ(Open(0, true), 0);
    COMM_SioClose(0);
    text = FileText(path);
    EXPECT_EQ(text.find("HandleReadData"), std::string::npos);
    std::remove(path.c_str());

    // SioPortNameOf drops both a Windows device prefix and a Unix directory.
    EXPECT_EQ(SioPortNameOf("\\\\.\\COM12"), "COM12");
    EXPECT_EQ(SioPortNameOf("/dev/ttyUSB0"), "ttyUSB0");
}

// Holding the port record's queue lock from the test thread makes the receiving side give up on
// it. That side then traces QueueLockTimeout and drops "lost\r".
TEST_F(SerialLayer, AQueueLockTimeOutDropsTheChunkButKeepsReceiving)
{
    ASSERT_EQ(Open(0, true), 0);
    const std::string path = COMM_SioTracePath(0);
    std::shared_ptr<SioPortRecord> rec = SioRecord(0);
    ASSERT_TRUE(rec->queueLock.Lock(1000));
    pty.Send("lost\r");
    bool dropped = false;
    // Polls the trace file for up to 400 × 10 ms, about 4 seconds.
    for (int i = 0; i < 400 && !dropped; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        dropped = FileText(path).find("QueueLockTimeout") != std::string::npos;
    }
    rec->queueLock.Unlock();
    EXPECT_TRUE(dropped);
    pty.Send("kept\r");
    // "kept\r" is the first chunk read after the lock is freed, so the dropped chunk was never
    // queued and receiving went on.
    EXPECT_EQ(ReadChunk(), "kept\r");
    COMM_SioClose(0);
    std::remove(path.c_str());
}

// Port 0 holds the pseudo-terminal, so the "in use" case opens the same path a second time. Each
// failed open keeps the system's errno and the path it tried, and a later successful open clears
// the error back to 0.
TEST_F(SerialLayer, AFailedOpenKeepsTheSystemsReason)
{
    ASSERT_EQ(Open(0), 0);
    SioLineParams p;
    struct Case {
        const char* name;
        std::string path;
        std::vector<int> errors;  // one of these
    } const cases[] = {
        {"no such device", "/dev/kestrel-no-such-port", {ENOENT}},
        {"not a terminal", "/dev/null", {ENOTTY}},
        // Exclusive use refuses the open (without privileges) or the lock.
        {"in use", pty.path, {EBUSY, EWOULDBLOCK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(COMM_SioOpenByName(1, c.path.c_str(), p, -1, false, false), 2);
        EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), COMM_SioLastError()), c.errors.end())
            << COMM_SioLastError();
        EXPECT_EQ(COMM_SioDevicePath(1), c.path);
    }
    COMM_SioClose(0);
    EXPECT_EQ(Open(1), 0);
    EXPECT_EQ(COMM_SioLastError(), 0);
}

// The link's error text is a general heading, a newline, and then the reason with the port path
// formatted into it.
TEST(SerialOpenFailure, TheLinkNamesThePortAndWhy)
{
    struct Case {
        const char* name;
        std::string path;
        StrId reason;
    } const cases[] = {
        {"a port that no longer exists", "/dev/kestrel-no-such-port", StrId::TheSerialPortDoesNotExist},
        {"not a serial device", "/dev/null", StrId::IsNotASerialDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIHex link;
        link.GetCommParam().SetPortName(c.path);
        EXPECT_NE(link.Open(), 0);
        EXPECT_EQ(link.OpenErrorText(), LoadResString(StrId::ErrorOpeningTheSerialInterface) + "\n" +
                                            FormatNewString(LoadResString(c.reason).c_str(), c.path.c_str()));
        link.Close();
    }
}

// mkstemp creates the file with mode 0600, owned by the process's effective group, which own
// names.
TEST(SerialDeviceGroup, TheGroupThatOwnsTheDeviceFile)
{
    char path[] = "/tmp/kestrel-group-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    const group* own = getgrgid(getegid());
    ASSERT_NE(own, nullptr);
    // Joining the group gives the port only where the group may read and
    // write the device file.
    ASSERT_EQ(chmod(path, 0660), 0);
    // SioDeviceGroup names the group only when the group may both read and write the file: 0640
    // gives read only, 0620 gives write only and 0600 gives neither, and all three give "". A file
    // that no longer exists also gives "".
    EXPECT_EQ(SioDeviceGroup(path), own->gr_name);
    for (mode_t mode : {0600, 0640, 0620}) {
        ASSERT_EQ(chmod(path, mode), 0);
        EXPECT_EQ(SioDeviceGroup(path), "") << std::oct << mode;
    }
    std::remove(path);
    EXPECT_EQ(SioDeviceGroup(path), "");
}

namespace {

// A serial driver behind the layer's seam: it keeps the serial flags and
// records the calls.
struct FakeDriver {
    // Every field is static and outlives a test case, so each test sets the fields it depends on,
    // and the loop below sets them again for each case.
    static inline std::vector<unsigned long> calls;
    static inline int flags = 0;
    static inline int refuseGet = 0;  // errno of a refused call, 0: granted
    static inline int refuseSet = 0;
    static inline int outputQueued = 0;  // what TIOCOUTQ tells
    // TIOCOUTQ reports outputQueued. A get returns a zeroed serial_struct carrying only flags, and
    // a set stores the flags it is given. Either one can be refused with the errno set for it, and
    // any other request fails with EINVAL.
    static int Ioctl(int, unsigned long request, void* argument)
    {
        calls.push_back(request);
        if (request == TIOCOUTQ) {
            *static_cast<int*>(argument) = outputQueued;
            return 0;
        }
        auto* info = static_cast<serial_struct*>(argument);
        const int refuse = request == TIOCGSERIAL ? refuseGet : request == TIOCSSERIAL ? refuseSet : EINVAL;
        if (refuse != 0) {
            errno = refuse;
            return -1;
        }
        if (request == TIOCGSERIAL) {
            *info = serial_struct{};
            info->flags = flags;
        } else {
            flags = info->flags;
        }
        return 0;
    }
};

}

// For each case: a granted request is a get and then a set that turns low latency on, and the
// close turns it off again. A refused set leaves it off, and the trace gives strerror of the
// reason. A refused get stops before any set. A flag that was already on is left alone and stays
// on after the close.
TEST_F(SerialLayer, OpenAsksTheDriverForLowLatency)
// clang-format off
{
    struct Case {
        const char* name;
        int flags;
        int refuseGet;
        int refuseSet;
        std::vector<unsigned long> openCalls;
        bool onWhileOpen;
        bool onAfterClose;
        std::string traced;
    } const cases[] = {
        {"granted, and given back at close", ASYNC_SKIP_TEST, 0, 0, {TIOCGSERIAL, TIOCSSERIAL}, true, false,
         ": LowLatency \n"},
        {"refused", ASYNC_SKIP_TEST, 0, EINVAL, {TIOCGSERIAL, TIOCSSERIAL}, false, false,
         std::string(": LowLatency refused: ") + std::strerror(EINVAL) + " \n"},
        {"no serial driver", 0, ENOTTY, 0, {TIOCGSERIAL}, false, false,
         std::string(": LowLatency refused: ") + std::strerror(ENOTTY) + " \n"},
        {"already on: left on", ASYNC_LOW_LATENCY, 0, 0, {TIOCGSERIAL}, true, true, ""},
    };
    // clang-format on
    const SioIoctlFunction driver = SioSetSerialIoctl(FakeDriver::Ioctl);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDriver::calls.clear();
        FakeDriver::flags = c.flags;
        FakeDriver::refuseGet = c.refuseGet;
        FakeDriver::refuseSet = c.refuseSet;
        ASSERT_EQ(Open(0, true), 0);  // a refusal does not fail the open
        const std::string path = COMM_SioTracePath(0);
        EXPECT_EQ(FakeDriver::calls, c.openCalls);
        EXPECT_EQ((FakeDriver::flags & ASYNC_LOW_LATENCY) != 0, c.onWhileOpen);
        // Only ASYNC_LOW_LATENCY may change; the ASYNC_SKIP_TEST bit must come through both the
        // get and the set unchanged.
        EXPECT_EQ(FakeDriver::flags & ASYNC_SKIP_TEST, c.flags & ASYNC_SKIP_TEST);  // other flags kept
        pty.Send("x\r");
        EXPECT_EQ(ReadChunk(), "x\r");
        COMM_SioClose(0);
        EXPECT_EQ((FakeDriver::flags & ASYNC_LOW_LATENCY) != 0, c.onAfterClose);
        const std::string text = FileText(path);
        if (!c.traced.empty()) {
            EXPECT_NE(text.find(c.traced), std::string::npos) << text;
        }
        std::remove(path.c_str());
    }
    SioSetSerialIoctl(driver);
}

// A port record freed while its port is still open (the table at program
// end) gives the driver's low latency back as a close does.
TEST_F(SerialLayer, ARecordFreedWhileOpenGivesBackLowLatency)
{
    const SioIoctlFunction driver = SioSetSerialIoctl(FakeDriver::Ioctl);
    FakeDriver::flags = 0;
    FakeDriver::refuseGet = 0;
    FakeDriver::refuseSet = 0;
    {
        // The record goes out of scope at the end of this block with its device still open and
        // never closed; its destruction alone must clear the flag checked below.
        SioPortRecord rec;
        rec.device = SioNewDevice();
        ASSERT_EQ(SioOpenDevice(*rec.device, pty.path, -1, false), 0);
        SioRequestLowLatency(0, *rec.device);
        EXPECT_NE(FakeDriver::flags & ASYNC_LOW_LATENCY, 0);
    }
    EXPECT_EQ(FakeDriver::flags & ASYNC_LOW_LATENCY, 0);
    SioSetSerialIoctl(driver);
}

// Framing puts 0x02 at the start and 0x03 at the end, and escapes the bytes 0x02, 0x03 and 0x1B as
// 0x1B followed by 0xF1, 0xF2 and 0xF3. Unframing works in place, returns how many decoded bytes
// it left at the front of the buffer, and drops the start and end marks.
TEST(SerialFraming, FrameAndUnframe)
{
    const uint8_t raw[] = {0x41, 0x02, 0x03, 0x1B, 0x42};
    std::string framed = SioFrame(raw, sizeof raw);
    EXPECT_EQ(framed, std::string("\x02"
                                  "A\x1B\xF1\x1B\xF2\x1B\xF3"
                                  "B\x03"));
    std::string copy = framed;
    bool escape = false;
    // Split inside an escape pair: the state carries over.
    size_t n1 = SioUnframe(reinterpret_cast<uint8_t*>(copy.data()), 3, escape);
    EXPECT_TRUE(escape);
    std::string rest = copy.substr(3);
    size_t n2 = SioUnframe(reinterpret_cast<uint8_t*>(rest.data()), rest.size(), escape);
    EXPECT_EQ(copy.substr(0, n1) + rest.substr(0, n2), std::string("A\x02\x03\x1B"
                                                                   "B"));
}

// Closing sends XON, so that a device told to wait goes on; what is still on
// its way out is dropped, the XON itself reaches the device.
TEST_F(SerialLayer, TheXonOfTheCloseReachesTheDevice)
{
    // Covers both an empty write and one that leaves bytes pending; in both cases the last byte to
    // arrive before 500 ms of quiet must be XON, 0x11.
    for (const std::string pending : {"", "half a command"}) {
        SCOPED_TRACE("written before the close: \"" + pending + "\"");
        ASSERT_EQ(Open(), 0);
        const auto* bytes = reinterpret_cast<const uint8_t*>(pending.data());
        ASSERT_EQ(COMM_SioWrite(0, bytes, pending.size()), 0);  // nothing is written for ""
        ASSERT_EQ(COMM_SioClose(0), 0);
        const std::string arrived = pty.ReceiveUntilQuiet(500);
        ASSERT_FALSE(arrived.empty());
        EXPECT_EQ(arrived.back(), '\x11') << arrived;
    }
}

// A line held by flow control never takes the XON: the close gives it up
// after a while rather than wait for the line.
TEST_F(SerialLayer, ACloseDoesNotWaitForALineHeldByFlowControl)
{
    const SioIoctlFunction driver = SioSetSerialIoctl(FakeDriver::Ioctl);
    FakeDriver::calls.clear();
    // A refused get stops the low-latency request after one call, as in the "no serial driver"
    // case; an output queue that always reports one byte stands for an XON that never leaves.
    FakeDriver::refuseGet = ENOTTY;
    FakeDriver::outputQueued = 1;  // the XON, forever
    ASSERT_EQ(Open(), 0);
    // The close returns 0, and the recorded TIOCOUTQ call shows it did check the output queue.
    EXPECT_EQ(COMM_SioClose(0), 0);
    EXPECT_NE(std::find(FakeDriver::calls.begin(), FakeDriver::calls.end(), TIOCOUTQ),
              FakeDriver::calls.end());
    EXPECT_TRUE(COMM_SioAllClosed());
    // These statics are reset so later tests that use the fake driver start with an empty output
    // queue and granted requests.
    FakeDriver::outputQueued = 0;
    FakeDriver::refuseGet = 0;
    SioSetSerialIoctl(driver);
}
