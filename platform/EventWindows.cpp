// Events of the Windows back end: manual-reset event objects, which the
// serial back end waits on together with its overlapped operations.
#include "platform/Event.h"

#include <vector>
#include <windows.h>

namespace {

HANDLE HandleOf(const CEvent& event)
{
    // The handle is kept as an integer in m_native and cast back for each call.
    return reinterpret_cast<HANDLE>(event.Native());
}

}

CEvent::CEvent(bool signalled)
{
    // The TRUE second argument makes the event manual-reset, so it stays signalled for every
    // waiter until Reset.
    HANDLE h = CreateEventW(nullptr, TRUE, signalled ? TRUE : FALSE, nullptr);
    // CreateEventW gives null on failure, which is stored as -1, the value IsValid checks.
    m_native = h != nullptr ? reinterpret_cast<intptr_t>(h) : -1;
}

CEvent::~CEvent()
{
    if (IsValid())
        CloseHandle(HandleOf(*this));
}

bool CEvent::IsValid() const
{
    return m_native != -1;
}

void CEvent::Set()
{
    SetEvent(HandleOf(*this));
}

void CEvent::Reset()
{
    ResetEvent(HandleOf(*this));
}

int WaitAnyEvent(std::initializer_list<const CEvent*> events, int timeoutMs)
{
    std::vector<HANDLE> handles;
    handles.reserve(events.size());
    for (const CEvent* e : events)
        handles.push_back(HandleOf(*e));
    // A negative time-out becomes INFINITE.
    const DWORD wait = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    const DWORD r = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, wait);
    // The i-th handle gives WAIT_OBJECT_0 + i, so a signalled second event returns 1; time-out,
    // failure and abandoned results lie beyond the handle count and give -1.
    if (r < WAIT_OBJECT_0 + handles.size())
        return static_cast<int>(r - WAIT_OBJECT_0);
    return -1;
}
