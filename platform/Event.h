#pragma once
// Manual-reset events and the event-based lock of the serial layer. An event
// stays signalled until it is reset, so any number of waiters see it; each
// event has a system object that the back end's device waits can wait on
// together with others (a file descriptor for poll() on POSIX, an event
// handle on Windows).

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>

class CEvent {
public:
    explicit CEvent(bool signalled = false);
    ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until the event is signalled; timeoutMs < 0 waits without limit.
    // True when signalled.
    bool Wait(int timeoutMs) const;
    // False when the system could not make the event.
    bool IsValid() const;
    // The system's object: a file descriptor readable while the event is
    // signalled (POSIX), or an event handle (Windows).
    intptr_t Native() const { return m_native; }
    // The POSIX back end's descriptor, for poll().
    int Fd() const { return static_cast<int>(m_native); }

private:
    intptr_t m_native = -1;
};

// Waits until one of the events is signalled, at most timeoutMs (< 0: no
// limit). Returns the index of the first signalled event, or -1 on time-out.
int WaitAnyEvent(std::initializer_list<const CEvent*> events, int timeoutMs);

// A lock that any thread may release and that a thread may try again while
// it already holds it (the attempt then times out instead of deadlocking):
// the serial layer's read lock is held across dispatched UI events, and a
// second reader started from one of them must get a time-out, not a hang.
class CEventMutex {
public:
    CEventMutex() = default;
    virtual ~CEventMutex() = default;
    // True when the lock was taken within timeoutMs.
    virtual bool Lock(int timeoutMs);
    virtual void Unlock();
    virtual void Enable();

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_free = true;
    bool m_enabled = true;
};
