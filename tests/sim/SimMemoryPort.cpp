#include "sim/SimMemoryPort.h"

#include <algorithm>
#include <cstring>

namespace sim {

int MemoryPort::Init(int) { m_table = true; return 0; }

int MemoryPort::Open(const CCommParam&, bool)
{
    if (!m_table)
        return 1;
    if (m_open)
        return 0;
    if (openResult != 0)
        return openResult;
    m_open = true;
    return 0;
}

int MemoryPort::RestoreState(int)
{
    if (!m_table)
        return 1;
    return m_open ? restoreResult : 2;
}

int MemoryPort::Close(int)
{
    ++closeCalls;
    if (!m_table)
        return 1;
    m_open = false;
    m_chunks.clear();
    return 0;
}

int MemoryPort::Exit()
{
    ++exitCalls;
    m_open = false;
    m_table = false;
    m_chunks.clear();
    return 0;
}

bool MemoryPort::AllClosed() { return !m_table || !m_open; }

int MemoryPort::SetDtr(int, bool on)
{
    if (!m_open)
        return 2;
    dtr = on;
    return 0;
}

int MemoryPort::Purge(int)
{
    if (!m_table)
        return 1;
    m_chunks.clear();
    return 0;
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
        return 1;
    if (!m_open)
        return 5;
    if (onWrite)
        onWrite();
    if (writeFailuresLeft > 0) {
        --writeFailuresLeft;
        return 5;
    }
    for (const auto& w : m_device.Receive(bytes, count)) {
        if (w.late)
            m_late.push_back(w.bytes);
        else
            Deliver(w.bytes);
    }
    return 0;
}

bool MemoryPort::Read(int, uint8_t* buffer, size_t& capacity)
{
    if (m_chunks.empty() || capacity == 0)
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

int MemoryPort::ReadWait(int channel, uint8_t* buffer, size_t& capacity, int)
{
    if (!m_table)
        return 1;
    if (onWait)
        onWait();
    if (Read(channel, buffer, capacity))
        return 0;
    if (!m_open)
        return 5;
    // Nothing there: the wait runs out, and whatever the device held back
    // arrives just after it.
    ++timeouts;
    for (const std::string& s : m_late)
        Deliver(s);
    m_late.clear();
    return 7;
}

SerialOpenFailure MemoryPort::LastOpenFailure(int)
{
    return openFailure;
}

void MemoryPort::Trace(int, const char* tag, const uint8_t*, size_t)
{
    traces.push_back(tag);
}

}
