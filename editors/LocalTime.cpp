/*
 * Converts wxDateTime::Now into a std::tm in C conventions, with tm_isdst -1 meaning unknown.
 */
#include "editors/LocalTime.h"

#include <wx/datetime.h>

std::tm LocalTimeNow()
{
    const wxDateTime now = wxDateTime::Now();
    std::tm t{};
    t.tm_year = now.GetYear() - 1900;
    // wxDateTime months start at zero like tm_mon, so the value is cast as is; the day of the year
    // is shifted to zero-based.
    t.tm_mon = static_cast<int>(now.GetMonth());
    t.tm_mday = now.GetDay();
    t.tm_hour = now.GetHour();
    t.tm_min = now.GetMinute();
    t.tm_sec = now.GetSecond();
    t.tm_wday = static_cast<int>(now.GetWeekDay());
    t.tm_yday = now.GetDayOfYear() - 1;
    t.tm_isdst = -1;
    return t;
}
