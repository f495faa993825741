/*
 * Implements a lock that the owning thread may take again. m_owner and m_depth record who holds it
 * and how many times. Both are read and changed only under m_guard. A release that brings the
 * depth to zero wakes one waiter.
 */
#include "link/IMutex.h"

#include <chrono>

IMutex::~IMutex() = default;

void IMutex::Lock()
{
    std::unique_lock<std::mutex> lock(m_guard);
    const std::thread::id me = std::this_thread::get_id();
    if (m_depth > 0 && m_owner == me) {
        ++m_depth;
        return;
    }
    // The predicate covers spurious wakeups, and a fresh owner always starts at depth 1.
    m_released.wait(lock, [this] { return m_depth == 0; });
    m_owner = me;
    m_depth = 1;
}

bool IMutex::Lock(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(m_guard);
    const std::thread::id me = std::this_thread::get_id();
    if (m_depth > 0 && m_owner == me) {
        ++m_depth;
        return true;
    }
    if (!m_released.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_depth == 0; }))
        return false;
    m_owner = me;
    m_depth = 1;
    return true;
}

bool IMutex::Unlock()
{
    std::lock_guard<std::mutex> lock(m_guard);
    // A thread that never took the lock, or an extra Unlock, leaves the depth untouched.
    if (m_depth == 0 || m_owner != std::this_thread::get_id())
        return false;
    if (--m_depth == 0) {
        m_owner = std::thread::id();
        m_released.notify_one();
    }
    return true;
}
