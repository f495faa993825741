#pragma once
// A cancellable pause that keeps the user interface alive.

#include "platform/Event.h"

// Waits for `event` at most `timeoutMs`, dispatching pending UI events on the
// UI thread meanwhile. 0 the application is quitting, 1 the event was
// signalled, 2 the time ran out, 3 the wait failed.
int WaitPumping(const CEvent& event, unsigned timeoutMs);
