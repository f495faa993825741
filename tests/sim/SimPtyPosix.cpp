#include "sim/SimPty.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// Sleeps until `t`; the last stretch is spun so that pacing does not drift
// by the wake-up latency of an idle processor.
void SleepUntil(Clock::time_point t)
{
    const auto spin = std::chrono::microseconds(500);
    auto now = Clock::now();
    if (t - now > spin) {
        auto target = t - spin;
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(target.time_since_epoch()).count();
        timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
    while (Clock::now() < t) {
    }
}

}

PtyDevice::PtyDevice(Device& device, PtyOptions options) : m_device(device), m_options(options) {}

PtyDevice::~PtyDevice()
{
    Stop();
}

bool PtyDevice::Start()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return false;
    char name[128];
    if (ptsname_r(m_master, name, sizeof name) != 0)
        return false;
    m_slavePath = name;
    // Keeping one slave descriptor open means the master never sees a
    // hang-up between two opens of the link. It starts raw so that nothing
    // is echoed before the link sets the line up.
    m_slaveKeep = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slaveKeep < 0)
        return false;
    termios t{};
    tcgetattr(m_slaveKeep, &t);
    cfmakeraw(&t);
    tcsetattr(m_slaveKeep, TCSANOW, &t);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_stop.Reset();
    m_thread = std::thread(&PtyDevice::Run, this);
    return true;
}

void PtyDevice::Stop()
{
    m_stop.Set();
    if (m_thread.joinable())
        m_thread.join();
    if (m_slaveKeep >= 0)
        close(m_slaveKeep);
    if (m_master >= 0)
        close(m_master);
    m_slaveKeep = m_master = -1;
}

void PtyDevice::NoteHostWrite(std::chrono::steady_clock::time_point when)
{
    std::lock_guard<std::mutex> lock(m_turnMutex);
    m_hostWrites.push_back(when);
}

std::vector<uint32_t> PtyDevice::HostTurnsMicroseconds() const
{
    std::lock_guard<std::mutex> lock(m_turnMutex);
    return m_turnList;
}

bool PtyDevice::Inject(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (n > 0)
            done += static_cast<size_t>(n);
    }
    return true;
}

void PtyDevice::WriteAll(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size() && !m_stop.IsSet()) {
        ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        pollfd fds[2] = {{m_stop.Fd(), POLLIN, 0}, {m_master, POLLOUT, 0}};
        poll(fds, 2, 100);
    }
    m_toHost += bytes.size();
}

void PtyDevice::Run()
{
    prctl(PR_SET_TIMERSLACK, 1UL);
    // A device sends on the line's schedule whatever else the machine does;
    // where allowed, the simulator's thread is not made to wait behind others.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), -20);

    const bool paced = m_options.baud != 0;
    const auto charTime = std::chrono::nanoseconds(
        paced ? 1000000000LL * m_options.bitsPerChar / m_options.baud : 0);
    // When the line becomes free in each direction.
    Clock::time_point rxFree = Clock::now();
    Clock::time_point txFree = Clock::now();
    std::optional<Clock::time_point> lastWrite;
    uint8_t buf[4096];
    for (;;) {
        pollfd fds[2] = {{m_stop.Fd(), POLLIN, 0}, {m_master, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN)
            break;
        if (!(fds[1].revents & POLLIN)) {
            if (fds[1].revents & (POLLHUP | POLLERR))
                m_stop.Wait(5);  // nobody on the other side for a moment
            continue;
        }
        ssize_t n = read(m_master, buf, sizeof buf);
        if (n <= 0)
            continue;
        m_fromHost += static_cast<uint64_t>(n);
        const auto now = Clock::now();
        // When these bytes started on the line: when the host wrote them, if
        // it said so, else now.
        auto start = now;
        {
            std::lock_guard<std::mutex> lock(m_turnMutex);
            if (!m_hostWrites.empty())
                start = std::min(now, m_hostWrites.front());
            m_hostWrites.clear();
        }
        if (lastWrite) {
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(start, *lastWrite) -
                                                                           *lastWrite)
                          .count();
            m_turnaroundNs += static_cast<uint64_t>(ns);
            {
                std::lock_guard<std::mutex> lock(m_turnMutex);
                m_turnList.push_back(static_cast<uint32_t>(ns / 1000));
            }
            ++m_turns;
            lastWrite.reset();
        }
        // The bytes were written at once but arrive one character time each.
        rxFree = std::max(rxFree, start) + charTime * n;
        std::vector<Write> writes = m_device.Receive(buf, static_cast<size_t>(n));
        bool first = true;
        for (const Write& w : writes) {
            if (w.late) {
                m_stop.Wait(m_options.lateDelayMs);
                txFree = Clock::now();
            } else if (!first && m_options.writeGapMs > 0 && !paced) {
                m_stop.Wait(m_options.writeGapMs);
            }
            first = false;
            if (paced) {
                // An answer starts once the command has fully arrived.
                txFree = std::max({txFree, rxFree}) + charTime * static_cast<int64_t>(w.bytes.size());
                SleepUntil(txFree);
                const auto answered = Clock::now();
                if (answered > txFree) {
                    m_lateNs += static_cast<uint64_t>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(answered - txFree).count());
                    // The line is busy from here on: a further write of the
                    // same answer is late only by what it adds itself, so no
                    // delay is counted twice.
                    txFree = now;
                }
            }
            WriteAll(w.bytes);
            lastWrite = Clock::now();
            if (m_stop.IsSet())
                return;
        }
    }
}

}
