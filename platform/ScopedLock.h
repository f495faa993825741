#pragma once
// Holds a lock of this program's own kinds (the serial layer's event mutex,
// the supervision lock) for one scope. A timed take may fail: Owns() says
// whether it was taken, and only a taken lock is released.

template <class Mutex>
class ScopedLock {
public:
    // Waits without limit.
    explicit ScopedLock(Mutex& mutex) : m_mutex(mutex), m_owns(true) { m_mutex.Lock(); }
    // Waits at most `timeoutMs`.
    ScopedLock(Mutex& mutex, int timeoutMs) : m_mutex(mutex), m_owns(m_mutex.Lock(timeoutMs)) {}
    ~ScopedLock()
    {
        if (m_owns)
            m_mutex.Unlock();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    bool Owns() const { return m_owns; }

private:
    Mutex& m_mutex;
    bool m_owns;
};
