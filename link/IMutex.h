#pragma once
// A plain lock shared by the supervision page's polling thread and the
// interface thread. Like the system mutex it stands for, the owning thread may
// take it again (each take needs its release), and a release by a thread that
// does not hold it is refused instead of corrupting the lock.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class IMutex {
public:
    IMutex() = default;
    virtual ~IMutex();
    IMutex(const IMutex&) = delete;
    IMutex& operator=(const IMutex&) = delete;

    // Waits without limit.
    virtual void Lock();
    // True when the lock was obtained within `milliseconds`.
    virtual bool Lock(uint32_t milliseconds);
    // True when released; false when the calling thread does not hold it.
    virtual bool Unlock();

private:
    std::mutex m_guard;
    std::condition_variable m_released;
    std::thread::id m_owner;
    int m_depth = 0;
};
