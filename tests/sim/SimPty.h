#pragma once
// The simulated device as a thread on the master side of a pseudo-terminal;
// the link opens the slave side by its path like any serial device. With
// pacing, every character takes its time on the line (start bit, data bits,
// parity, stop bits at the given rate) in both directions.

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Event.h"
#include "sim/SimDevice.h"

namespace sim {

struct PtyOptions {
    uint32_t baud = 0;       // 0: no pacing
    int bitsPerChar = 10;    // 8N1
    int lateDelayMs = 1200;  // how late a late answer comes
    int writeGapMs = 2;      // pause between the writes of one answer
};

class PtyDevice {
public:
    PtyDevice(Device& device, PtyOptions options = {});
    ~PtyDevice();

    // Opens the pseudo-terminal and starts the thread; false when that fails.
    bool Start();
    void Stop();
    const std::string& SlavePath() const { return m_slavePath; }
    // Characters the line carried in each direction.
    uint64_t CharsFromHost() const { return m_fromHost; }
    uint64_t CharsToHost() const { return m_toHost; }
    // Time from the device's last write to the host's next bytes, summed
    // over every such turn (how long the host took to answer).
    double HostTurnaroundSeconds() const { return m_turnaroundNs.load() / 1e9; }
    uint64_t HostTurns() const { return m_turns; }
    // The single turn-around times in microseconds (for percentiles).
    std::vector<uint32_t> HostTurnsMicroseconds() const;
    // How much later than the line's schedule the device itself wrote,
    // summed (the simulator being descheduled, not the host being slow).
    double DeviceLateSeconds() const { return m_lateNs.load() / 1e9; }
    // The host tells when it handed bytes to its port (the benchmark does):
    // with pacing, those bytes start on the line then, however late this
    // thread gets to read them.
    void NoteHostWrite(std::chrono::steady_clock::time_point when);
    // Writes bytes to the host directly (tests of the port layer).
    bool Inject(const std::string& bytes);

private:
    void Run();
    void WriteAll(const std::string& bytes);

    Device& m_device;
    PtyOptions m_options;
    int m_master = -1;
    int m_slaveKeep = -1;
    std::string m_slavePath;
    CEvent m_stop;
    std::thread m_thread;
    std::atomic<uint64_t> m_fromHost{0};
    std::atomic<uint64_t> m_toHost{0};
    std::atomic<uint64_t> m_turnaroundNs{0};
    std::atomic<uint64_t> m_turns{0};
    std::atomic<uint64_t> m_lateNs{0};
    mutable std::mutex m_turnMutex;
    std::deque<std::chrono::steady_clock::time_point> m_hostWrites;
    std::vector<uint32_t> m_turnList;
};

}
