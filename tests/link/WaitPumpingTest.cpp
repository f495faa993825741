/*
 * Tests WaitPumping, which waits on a CEvent while driving the message pump installed through
 * SetMessagePump and ends with Signalled, TimedOut or Quitting. CountingPump is the installed
 * pump: it counts DispatchAll rounds, runs a hook in each round and reports quitting on request.
 * PumpGuard installs it for one test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "link/WaitPumping.h"
#include "platform/MessagePump.h"

namespace {

// Each DispatchAll call counts one round and runs onDispatch. It returns false once quitting is
// set, and the test expects that false to end the wait as Quitting.
class CountingPump : public IMessagePump {
public:
    int dispatched = 0;
    bool quitting = false;
    std::function<void()> onDispatch;  // what the user does meanwhile
    bool DispatchOne() override { return false; }
    bool DispatchAll() override
    {
        ++dispatched;
        if (onDispatch)
            onDispatch();
        return !quitting;
    }
};

// The destructor clears the installed pump, so no later test finds a pointer to a pump that lived
// on this test's stack.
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
    EXPECT_EQ(WaitPumping(event, 0), WaitResult::TimedOut);
    EXPECT_EQ(pump.dispatched, 0);  // a zero wait dispatches nothing

    EXPECT_EQ(WaitPumping(event, 30), WaitResult::TimedOut);
    EXPECT_GE(pump.dispatched, 1);

    // The interface keeps running during the wait: a Cancel pressed on the
    // third round of events ends it.
    pump.dispatched = 0;
    // The hook sets the event inside the third round, so the wait must look at the event after
    // every round. With a 60-second limit, a count of exactly 3 shows that the wait stopped at
    // once and did not time out.
    pump.onDispatch = [&] {
        if (pump.dispatched == 3)
            event.Set();
    };
    EXPECT_EQ(WaitPumping(event, 60000), WaitResult::Signalled);
    EXPECT_EQ(pump.dispatched, 3);
    pump.onDispatch = nullptr;

    event.Set();
    EXPECT_EQ(WaitPumping(event, 10000), WaitResult::Signalled);

    // Reset clears the event, so the only thing that can end this wait early is the quitting pump.
    event.Reset();
    pump.quitting = true;
    EXPECT_EQ(WaitPumping(event, 10000), WaitResult::Quitting);
}

// No pump is installed here, and an event set from another thread still ends the wait.
TEST(WaitPumping, ASignalFromAnotherThreadEndsTheWait)
{
    CEvent event;
    std::thread t([&] { event.Set(); });
    EXPECT_EQ(WaitPumping(event, 10000), WaitResult::Signalled);
    t.join();
}
