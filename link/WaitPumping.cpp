/*
 * Waits for an event in slices of at most 10 ms while a message pump exists, dispatching UI events
 * between slices. With no pump it waits in one piece.
 */
#include "link/WaitPumping.h"

#include <algorithm>
#include <chrono>

#include "platform/MessagePump.h"

WaitResult WaitPumping(const CEvent& event, unsigned timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // A zero time-out reports TimedOut before the event is even checked.
    if (timeoutMs == 0)
        return WaitResult::TimedOut;
    if (!event.IsValid())
        return WaitResult::Failed;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        IMessagePump* pump = GetMessagePump();
        if (pump && !pump->DispatchAll())
            return WaitResult::Quitting;
        // The remaining time is clamped at 0, so a late pass still polls the event once before the
        // deadline check.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0)
            left = 0;
        // With a UI to serve the wait goes in short slices between dispatches.
        int slice = static_cast<int>(pump ? std::min<long long>(left, 10) : left);
        if (event.Wait(slice))
            return WaitResult::Signalled;
        if (Clock::now() >= deadline)
            return WaitResult::TimedOut;
    }
}
