#pragma once
// One door through which code below the user interface lets the interface
// breathe. On the UI thread the application installs a pump that dispatches
// pending wx events; on worker threads and in tests nothing is installed and
// the calls do nothing (or just wait).

#include <chrono>

class IMessagePump {
public:
    virtual ~IMessagePump() = default;
    // Dispatch at most one pending event; false when none was pending.
    virtual bool DispatchOne() = 0;
    // Dispatch every pending event; false when the application is quitting.
    virtual bool DispatchAll() = 0;
};

// Installs the pump used by the calls below (nullptr removes it). Only the
// UI thread's calls go to the pump; other threads see no pump.
void SetMessagePump(IMessagePump* pump);
IMessagePump* GetMessagePump();

// Lets the interface process one pending event, if there is a pump and an
// event. Costs one pointer test when no pump is installed.
void PumpOnePendingEvent();
