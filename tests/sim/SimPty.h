#pragma once
// The simulated device as a thread on the master side of a pseudo-terminal;
// the link opens the slave side by its path like any serial device. With
// pacing, every character takes its time on the line (start bit, data bits,
// parity, stop bits at the given rate) in both directions.

#include <atomic>
#include <string>
#include <thread>

#include "platform/Event.h"
#include "sim/SimDevice.h"

namespace sim {

struct PtyOptions {
    uint32_t baud = 0;        // 0: no pacing
    int bitsPerChar = 10;     // 8N1
    int lateDelayMs = 1200;   // how late a late answer comes
    int writeGapMs = 2;       // pause between the writes of one answer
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
};

}
