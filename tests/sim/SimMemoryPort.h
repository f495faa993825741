#pragma once
// A serial port with the simulated device behind it, in memory and without
// threads: what the device writes is cut into chunks at carriage returns the
// way the receive thread does, and a wait with nothing queued times out at
// once, so tests that go through time-outs run instantly.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "link/SerialPort.h"
#include "platform/Event.h"
#include "platform/SerialResult.h"
#include "sim/SimDevice.h"

namespace sim {

class MemoryPort : public ISerialPort {
public:
    explicit MemoryPort(Device& device) : m_device(device) {}

    int Init(int portCount) override;
    int Open(const CCommParam& param, bool trace) override;
    int RestoreState(int channel) override;
    int Close(int channel) override;
    int Exit() override;
    bool AllClosed() override;
    int SetDtr(int channel, bool on) override;
    int Purge(int channel) override;
    int Write(int channel, const uint8_t* bytes, size_t count) override;
    bool Read(int channel, uint8_t* buffer, size_t& capacity) override;
    int ReadWait(int channel, uint8_t* buffer, size_t& capacity, int timeoutMs) override;
    int ReadWaitCancellable(int channel, uint8_t* buffer, size_t& capacity, int timeoutMs,
                            const CEvent& cancel) override;
    void Discard(int channel, int quietMs) override;
    void Trace(int channel, const char* tag, const uint8_t* bytes, size_t count) override;
    SerialOpenFailure LastOpenFailure(int channel) override;
    SerialOpenFailure LastLineFailure(int channel) override;

    // Test controls.
    int openResult = SioResult::Ok;     // what Open returns
    SerialOpenFailure openFailure;      // why, when it is not Ok
    int restoreResult = SioResult::Ok;  // what RestoreState returns
    int writeFailuresLeft = 0;          // number of writes that fail with NotOpen
    int timeouts = 0;                   // waits that timed out
    // The adapter was pulled out: every write fails with NotOpen, and
    // LastLineFailure tells `lineFailure`, until the port is closed (a port
    // opened after that reaches the adapter plugged in again).
    bool lineGone = false;
    SerialOpenFailure lineFailure;
    // What went over the line: the characters each side sent (the device's
    // also when the host discards them unread) and the host's writes.
    uint64_t charsFromHost = 0;
    uint64_t charsToHost = 0;
    uint64_t hostWrites = 0;
    bool dtr = false;
    std::vector<std::string> traces;
    // Called at every wait (a stand-in for UI events during the wait).
    std::function<void()> onWait;
    // Every chunk arrives while the host waits for it, as on a real line:
    // a read without waiting finds nothing, so each record of a stream
    // costs the host a wait (and onWait sees it).
    bool pacedReads = false;
    // Called at every write of the host.
    std::function<void()> onWrite;
    // When the device's answer to a write of the host reaches the host.
    enum class Arrival {
        AtOnce,        // before the host waits for it
        AfterTheWait,  // the device answers slowly: within the host's wait, or
                       // just after a wait that Cancel ended
        Late,          // after the host's wait has ended and the host went on:
                       // ahead of the answer to its next write (or at the
                       // end of a wait that runs out)
    };
    // Called once the device has taken a write of the host, before its
    // answer goes out; it may set `arrival` for that answer, which goes back
    // to AtOnce after it.
    std::function<void()> onReceived;
    Arrival arrival = Arrival::AtOnce;
    // Answers the host took although it had written again after the device
    // sent them: an answer taken for a later command's.
    int staleAnswers = 0;
    // Times the host let a late answer's time pass (Discard).
    int discards = 0;
    int closeCalls = 0;
    int exitCalls = 0;

private:
    struct Chunk {
        std::string bytes;
        uint64_t write = 0;  // the host's write the device answered
    };
    struct Held {
        std::string bytes;
        uint64_t write = 0;
        Arrival arrival = Arrival::AtOnce;
    };
    void Deliver(const std::string& bytes, uint64_t write);
    // Delivers the held answers that arrive `when`.
    void DeliverHeld(Arrival when);
    int Wait(int channel, uint8_t* buffer, size_t& capacity, int timeoutMs, const CEvent* cancel);

    Device& m_device;
    bool m_table = false;
    bool m_open = false;
    bool m_inWait = false;
    std::deque<Chunk> m_chunks;
    Chunk m_pending;
    std::vector<Chunk> m_late;
    std::vector<Held> m_held;
};

}
