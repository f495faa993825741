// The event times show the device's clock whatever the PC's time zone and
// summer time. The zones are set through TZ in its POSIX form, with summer-time
// rules of their own, which only a POSIX C library reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "link/EreignisSpeicher.h"

class EventTimeZoneTest : public ::testing::Test {
protected:
    // A zone in the POSIX TZ form, with its own summer-time rules.
    void SetZone(const char* tz)
    {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    void SetUp() override
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
    }
    void TearDown() override
    {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // Device seconds of a wall-clock time, counted straight from 2000-01-01.
    static uint32_t Seconds(int year, int month, int day, int hour, int minute)
    {
        std::tm a{}, b{};
        a.tm_year = year - 1900;
        a.tm_mon = month - 1;
        a.tm_mday = day;
        a.tm_hour = hour;
        a.tm_min = minute;
        b.tm_year = 100;
        b.tm_mday = 1;
        return uint32_t(timegm(&a) - timegm(&b));
    }
    bool m_had = false;
    std::string m_old;
};

TEST_F(EventTimeZoneTest, ShowsTheDeviceClockWhateverThePcsSummerTime)
{
    for (const char* zone : {"CET-1CEST,M3.5.0,M10.5.0/3", "UTC0", "EST5EDT,M3.2.0,M11.1.0"}) {
        SetZone(zone);
        EXPECT_EQ(EreignisSpeicher::EventTimeText(0), "01.01. 00:00:00") << zone;
        EXPECT_EQ(EreignisSpeicher::EventTimeText(Seconds(2001, 7, 15, 12, 0)), "15.07.01 12:00:00") << zone;
        EXPECT_EQ(EreignisSpeicher::EventTimeText(Seconds(2026, 12, 24, 18, 30) + 5), "24.12.26 18:30:05")
            << zone;
    }
}
