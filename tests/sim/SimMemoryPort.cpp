#include "sim/SimMemoryPort.h"

#include <algorithm>
#include <cstring>

namespace sim {

using namespace SioResult;

int MemoryPort::Init(int)
{
    m_table = true;
    return Ok;
}

int MemoryPort::Open(const CCommParam&, bool)
{
    if (!m_table)
        return NoTable;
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
    return m_open ? restoreResult : Refused;
}

int MemoryPort::Close(int)
{
    ++closeCalls;
    if (!m_table)
        return NoTable;
    m_open = false;
    lineGone = false;
    m_chunks.clear();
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

void MemoryPort::Deliver(const std::string& bytes)
{
    m_pending += bytes;
    if (m_pending.find('\r') != std::string::npos) {
        m_chunks.push_back(m_pending);
        m_pending.clear();
    }
}

int MemoryPort::Write(int, const uint8_t* bytes, size_t count)
{
    if (!m_table)
        return NoTable;
    if (!m_open)
        return NotOpen;
    if (onWrite)
        onWrite();
    if (lineGone)
        return NotOpen;
    if (writeFailuresLeft > 0) {
        --writeFailuresLeft;
        return NotOpen;
    }
    charsFromHost += count;
    ++hostWrites;
    for (const auto& w : m_device.Receive(bytes, count)) {
        charsToHost += w.bytes.size();
        if (w.late)
            m_late.push_back(w.bytes);
        else
            Deliver(w.bytes);
    }
    return Ok;
}

bool MemoryPort::Read(int, uint8_t* buffer, size_t& capacity)
{
    if (m_chunks.empty() || capacity == 0 || (pacedReads && !m_inWait))
        return false;
    std::string& chunk = m_chunks.front();
    size_t n = std::min(capacity, chunk.size());
    std::memcpy(buffer, chunk.data(), n);
    capacity = n;
    if (n == chunk.size())
        m_chunks.pop_front();
    else
        chunk.erase(0, n);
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

int MemoryPort::Wait(int channel, uint8_t* buffer, size_t& capacity, int, const CEvent* cancel)
{
    if (!m_table)
        return NoTable;
    if (onWait)
        onWait();
    // A cancel signalled during the wait (by onWait, standing in for the
    // user's click) ends it before anything arrives, as the layer's does.
    if (cancel != nullptr && cancel->IsSet())
        return Cancelled;
    m_inWait = true;
    const bool read = Read(channel, buffer, capacity);
    m_inWait = false;
    if (read)
        return Ok;
    if (!m_open)
        return NotOpen;
    // Nothing there: the wait runs out, and whatever the device held back
    // arrives just after it.
    ++timeouts;
    for (const std::string& s : m_late)
        Deliver(s);
    m_late.clear();
    return Timeout;
}

SerialOpenFailure MemoryPort::LastOpenFailure(int)
{
    return openFailure;
}

SerialOpenFailure MemoryPort::LastLineFailure(int)
{
    return lineGone ? lineFailure : SerialOpenFailure{};
}

void MemoryPort::Trace(int, const char* tag, const uint8_t*, size_t)
{
    traces.push_back(tag);
}

}
