// A scoped lock releases only what it took.

#include <gtest/gtest.h>

#include "platform/Event.h"
#include "platform/ScopedLock.h"

TEST(ScopedLock, ReleasesWhatItTookAndNothingElse)
{
    CEventMutex mutex;
    {
        ScopedLock held(mutex, 0);
        ASSERT_TRUE(held.Owns());
        {
            // Taken already: this one times out and must not release the
            // holder's lock when it goes.
            ScopedLock late(mutex, 10);
            EXPECT_FALSE(late.Owns());
        }
        ScopedLock again(mutex, 10);
        EXPECT_FALSE(again.Owns());
    }
    ScopedLock after(mutex, 0);  // the holder's scope released it
    EXPECT_TRUE(after.Owns());
}
