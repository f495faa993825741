/*
 * Gives both back ends the event queries, plus the condition-variable lock. Lock waits until the
 * lock is free and enabled, then takes it; Unlock and Enable change that state under the mutex and
 * wake every waiter.
 */
#include "platform/Event.h"

#include <chrono>

// Both systems wait through WaitAnyEvent, which each back end gives.
bool CEvent::IsSet() const
{
    // A zero time-out only polls the event and never blocks.
    return Wait(0);
}

bool CEvent::Wait(int timeoutMs) const
{
    return WaitAnyEvent({this}, timeoutMs) == 0;
}

bool CEventMutex::Lock(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ready = [this] { return m_free && m_enabled; };
    if (timeoutMs < 0)
        m_cond.wait(lock, ready);
    else if (!m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
        return false;
    m_free = false;
    return true;
}

void CEventMutex::Unlock()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free = true;
    }
    // Waking after the mutex is released lets woken waiters take it at once.
    m_cond.notify_all();
}

void CEventMutex::Enable()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_enabled = true;
    }
    m_cond.notify_all();
}
