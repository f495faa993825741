#include "link/IMutex.h"

#include <chrono>

IMutex::~IMutex()
{
    // A lock still held by this thread is given back before it goes away.
    while (m_owner.load() == std::this_thread::get_id() && m_depth > 0)
        Unlock();
}

void IMutex::Took()
{
    if (m_depth++ == 0)
        m_owner.store(std::this_thread::get_id());
}

void IMutex::Lock()
{
    m_mutex.lock();
    Took();
}

bool IMutex::Lock(uint32_t milliseconds)
{
    if (!m_mutex.try_lock_for(std::chrono::milliseconds(milliseconds)))
        return false;
    Took();
    return true;
}

bool IMutex::Unlock()
{
    if (m_owner.load() != std::this_thread::get_id() || m_depth == 0)
        return false;
    if (--m_depth == 0)
        m_owner.store(std::thread::id());
    m_mutex.unlock();
    return true;
}
