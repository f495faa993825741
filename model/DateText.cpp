/*
 * Formats a moment as local day.month.year text, and returns an empty string when the local time
 * conversion fails.
 */
#include "model/DateText.h"

#include <cstdio>
#include <ctime>

#include "platform/LocalTime.h"

std::string LocalDateText(int64_t seconds)
{
    std::tm local{};
    if (!LocalTime(static_cast<std::time_t>(seconds), local))
        return {};
    char text[32];
    // tm_mon counts from 0 and tm_year from 1900, so a tm_mon of 0 prints as 01.
    std::snprintf(text, sizeof text, "%02d.%02d.%d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}
