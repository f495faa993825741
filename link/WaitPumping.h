#pragma once
// A cancellable pause that keeps the user interface alive.

#include <functional>

#include "platform/Event.h"

// How a cancellable pause ended.
enum class WaitResult {
    Quitting,   // the application is quitting
    Signalled,  // the event was set
    TimedOut,   // the time ran out
    Failed,     // the wait failed (no valid event)
};

// A cancellable pause: (cancel event, milliseconds) -> how it ended.
// WaitPumping is the program's; tests hand in their own.
using CancellableWait = std::function<WaitResult(const CEvent&, unsigned)>;

// Waits for `event` at most `timeoutMs`, dispatching pending UI events on the
// UI thread meanwhile.
WaitResult WaitPumping(const CEvent& event, unsigned timeoutMs);
