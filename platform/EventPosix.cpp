// Events of the POSIX back end: an eventfd per event, readable while it is
// signalled, so that poll() waits on events and devices together.
#include "platform/Event.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

CEvent::CEvent(bool signalled)
{
    m_native = eventfd(signalled ? 1 : 0, EFD_NONBLOCK | EFD_CLOEXEC);
}

CEvent::~CEvent()
{
    if (m_native >= 0)
        close(Fd());
}

void CEvent::Set()
{
    uint64_t one = 1;
    // The counter only grows while signalled; it never comes near overflow.
    while (write(Fd(), &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void CEvent::Reset()
{
    uint64_t value;
    while (read(Fd(), &value, sizeof value) < 0 && errno == EINTR) {
    }
}

int WaitAnyEvent(std::initializer_list<const CEvent*> events, int timeoutMs)
{
    std::vector<pollfd> fds;
    fds.reserve(events.size());
    for (const CEvent* e : events)
        fds.push_back({e->Fd(), POLLIN, 0});
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        int wait = timeoutMs;
        if (timeoutMs > 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        int n = poll(fds.data(), fds.size(), wait);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        for (size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents & POLLIN)
                return static_cast<int>(i);
        return -1;
    }
}

bool CEvent::IsValid() const
{
    return m_native >= 0;
}
