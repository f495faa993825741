#include "platform/MessagePump.h"

#include <atomic>
#include <thread>

namespace {
std::atomic<IMessagePump*> g_pump{nullptr};
// Atomic as well: worker threads read it while the UI thread removes the pump.
std::atomic<std::thread::id> g_pumpThread;
}

void SetMessagePump(IMessagePump* pump)
{
    g_pumpThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    g_pump.store(pump, std::memory_order_release);
}

IMessagePump* GetMessagePump()
{
    IMessagePump* pump = g_pump.load(std::memory_order_acquire);
    if (pump == nullptr || std::this_thread::get_id() != g_pumpThread.load(std::memory_order_relaxed))
        return nullptr;
    return pump;
}

void PumpOnePendingEvent()
{
    if (IMessagePump* pump = GetMessagePump())
        pump->DispatchOne();
}
