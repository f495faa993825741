#include "platform/MessagePump.h"

#include <atomic>
#include <thread>

namespace {
std::atomic<IMessagePump*> g_pump{nullptr};
std::thread::id g_pumpThread;
}

void SetMessagePump(IMessagePump* pump)
{
    g_pumpThread = std::this_thread::get_id();
    g_pump.store(pump, std::memory_order_release);
}

IMessagePump* GetMessagePump()
{
    IMessagePump* pump = g_pump.load(std::memory_order_acquire);
    if (pump == nullptr || std::this_thread::get_id() != g_pumpThread)
        return nullptr;
    return pump;
}

void PumpOnePendingEvent()
{
    if (IMessagePump* pump = GetMessagePump())
        pump->DispatchOne();
}
