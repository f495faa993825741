/*
 * Puts the simulated device behind the serial-port interface. Each host write goes to
 * Device::Receive, and the device's writes are joined into chunks that end at a carriage return.
 * An answer is delivered at once, held until a wait, or kept back until a later write or a wait
 * that runs out. Waits never block: they take a queued chunk or time out at once. Init must come
 * before Open. The public counters record what happened for the tests to check.
 */
#include "sim/SimMemoryPort.h"

#include <algorithm>
#include <cstring>

namespace sim {

using namespace SioResult;

// Until this runs, Open, Close, Purge, Write, RestoreState and the waits answer NoTable.
int MemoryPort::Init(int)
{
    m_table = true;
    return Ok;
}

int MemoryPort::Open(const CCommParam&, bool)
{
    if (!m_table)
        return NoTable;
    // Opening a port that is already open succeeds without looking at openResult.
    if (m_open)
        return Ok;
    if (openResult != Ok)
        return openResult;
    m_open = true;
    return Ok;
}

int MemoryPort::RestoreState(int)
{
    if (!m_table)
        return NoTable;
    // On a closed port this is refused; on an open one it returns whatever the test set.
    return m_open ? restoreResult : Refused;
}

int MemoryPort::Close(int)
{
    ++closeCalls;
    if (!m_table)
        return NoTable;
    m_open = false;
    // Clearing lineGone here lets the next Open reach a working line; queued and held answers are
    // dropped.
    lineGone = false;
    m_chunks.clear();
    m_held.clear();
    return Ok;
}

int MemoryPort::Exit()
{
    ++exitCalls;
    m_open = false;
    m_table = false;
    m_chunks.clear();
    return Ok;
}

bool MemoryPort::AllClosed()
{
    return !m_table || !m_open;
}

int MemoryPort::SetDtr(int, bool on)
{
    if (!m_open)
        return Refused;
    dtr = on;
    return Ok;
}

int MemoryPort::Purge(int)
{
    if (!m_table)
        return NoTable;
    m_chunks.clear();
    return Ok;
}

void MemoryPort::Discard(int channel, int)
{
    // The held answers are delivered in arrival order, AfterTheWait, then Late, then the late
    // writes, and Purge throws them all away; charsToHost already counted them.
    ++discards;
    // The time passes: whatever the device still had to say arrives, and
    // is thrown away.
    DeliverHeld(Arrival::AfterTheWait);
    DeliverHeld(Arrival::Late);
    for (const Chunk& c : m_late)
        Deliver(c.bytes, c.write);
    m_late.clear();
    Purge(channel);
}

void MemoryPort::Deliver(const std::string& bytes, uint64_t write)
{
    // A chunk is tagged with the host write its first piece answered. Pieces "06" and "\r" make
    // one chunk, and text after the carriage return in the same piece stays in it.
    if (m_pending.bytes.empty())
        m_pending.write = write;
    m_pending.bytes += bytes;
    if (m_pending.bytes.find('\r') != std::string::npos) {
        m_chunks.push_back(m_pending);
        m_pending = Chunk{};
    }
}

void MemoryPort::DeliverHeld(Arrival when)
{
    std::vector<Held> kept;
    for (const Held& h : m_held) {
        if (h.arrival == when)
            Deliver(h.bytes, h.write);
        else
            kept.push_back(h);
    }
    m_held.swap(kept);
}

int MemoryPort::Write(int, const uint8_t* bytes, size_t count)
{
    if (!m_table)
        return NoTable;
    if (!m_open)
        return NotOpen;
    // onWrite runs before the lineGone check, so a test can pull the line out during this very
    // write.
    if (onWrite)
        onWrite();
    if (lineGone)
        return NotOpen;
    if (writeFailuresLeft > 0) {
        --writeFailuresLeft;
        return NotOpen;
    }
    // Only writes that reach the device are counted, and each answer is tagged with this write's
    // number.
    charsFromHost += count;
    ++hostWrites;
    const std::vector<sim::Write> answer = m_device.Receive(bytes, count);
    // What the device sent late to an earlier write arrives before what it
    // answers to this one.
    DeliverHeld(Arrival::Late);
    // The reset comes before onReceived, so whatever it sets applies to this write's answer only.
    arrival = Arrival::AtOnce;
    if (onReceived)
        onReceived();
    for (const auto& w : answer) {
        charsToHost += w.bytes.size();
        // A late device write goes to m_late whatever `arrival` says.
        if (w.late)
            m_late.push_back({w.bytes, hostWrites});
        else if (arrival != Arrival::AtOnce)
            m_held.push_back({w.bytes, hostWrites, arrival});
        else
            Deliver(w.bytes, hostWrites);
    }
    arrival = Arrival::AtOnce;
    return Ok;
}

bool MemoryPort::Read(int, uint8_t* buffer, size_t& capacity)
{
    // With pacedReads, nothing can be read outside Wait, so each chunk costs the host a wait.
    if (m_chunks.empty() || capacity == 0 || (pacedReads && !m_inWait))
        return false;
    Chunk& chunk = m_chunks.front();
    // For example, a chunk that answered write 3 and is read after the host's fourth write counts
    // as stale.
    staleAnswers += chunk.write < hostWrites;
    size_t n = std::min(capacity, chunk.bytes.size());
    std::memcpy(buffer, chunk.bytes.data(), n);
    capacity = n;
    // A buffer too small for the chunk leaves its rest at the front for the next read.
    if (n == chunk.bytes.size())
        m_chunks.pop_front();
    else
        chunk.bytes.erase(0, n);
    return true;
}

int MemoryPort::ReadWait(int channel, uint8_t* buffer, size_t& capacity, int timeoutMs)
{
    return Wait(channel, buffer, capacity, timeoutMs, nullptr);
}

int MemoryPort::ReadWaitCancellable(int channel, uint8_t* buffer, size_t& capacity, int timeoutMs,
                                    const CEvent& cancel)
{
    return Wait(channel, buffer, capacity, timeoutMs, &cancel);
}

// The time-out is ignored: the wait either finds a chunk or runs out at once.
int MemoryPort::Wait(int channel, uint8_t* buffer, size_t& capacity, int, const CEvent* cancel)
{
    if (!m_table)
        return NoTable;
    if (onWait)
        onWait();
    // A cancel signalled during the wait (by onWait, standing in for the
    // user's click) ends it before anything arrives, as the layer's does;
    // a slow answer comes just after.
    if (cancel != nullptr && cancel->IsSet()) {
        DeliverHeld(Arrival::AfterTheWait);
        return Cancelled;
    }
    DeliverHeld(Arrival::AfterTheWait);
    m_inWait = true;
    const bool read = Read(channel, buffer, capacity);
    m_inWait = false;
    if (read)
        return Ok;
    // Once nothing is queued, a closed port reports NotOpen rather than a time-out.
    if (!m_open)
        return NotOpen;
    // Nothing there: the wait runs out, and whatever the device held back
    // arrives just after it.
    ++timeouts;
    for (const Chunk& c : m_late)
        Deliver(c.bytes, c.write);
    m_late.clear();
    DeliverHeld(Arrival::Late);
    return Timeout;
}

SerialOpenFailure MemoryPort::LastOpenFailure(int)
{
    return openFailure;
}

SerialOpenFailure MemoryPort::LastLineFailure(int)
{
    // The failure is reported only while the line is gone; otherwise the default value is
    // returned.
    return lineGone ? lineFailure : SerialOpenFailure{};
}

void MemoryPort::Trace(int, const char* tag, const uint8_t*, size_t)
{
    // Only the tag is recorded; the bytes are ignored.
    traces.push_back(tag);
}

}
