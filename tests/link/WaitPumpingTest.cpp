#include <gtest/gtest.h>

#include <thread>

#include "link/WaitPumping.h"
#include "platform/MessagePump.h"

namespace {

class CountingPump : public IMessagePump {
public:
    int dispatched = 0;
    bool quitting = false;
    bool DispatchOne() override { return false; }
    bool DispatchAll() override
    {
        ++dispatched;
        return !quitting;
    }
};

struct PumpGuard {
    explicit PumpGuard(IMessagePump* p) { SetMessagePump(p); }
    ~PumpGuard() { SetMessagePump(nullptr); }
};

}

TEST(WaitPumping, ResultCodes)
{
    CountingPump pump;
    PumpGuard guard(&pump);
    CEvent event;
    EXPECT_EQ(WaitPumping(event, 0), 2);
    EXPECT_EQ(pump.dispatched, 0);  // a zero wait dispatches nothing

    EXPECT_EQ(WaitPumping(event, 30), 2);
    EXPECT_GE(pump.dispatched, 2);  // the UI kept running during the wait

    event.Set();
    EXPECT_EQ(WaitPumping(event, 10000), 1);

    event.Reset();
    pump.quitting = true;
    EXPECT_EQ(WaitPumping(event, 10000), 0);
}

TEST(WaitPumping, ASignalFromAnotherThreadEndsTheWait)
{
    CEvent event;
    std::thread t([&] { event.Set(); });
    EXPECT_EQ(WaitPumping(event, 10000), 1);
    t.join();
}
