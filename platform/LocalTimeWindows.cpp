/*
 * Uses localtime_s, which takes the output first and returns 0 on success.
 */
#include "platform/LocalTime.h"

bool LocalTime(std::time_t moment, std::tm& out)
{
    return localtime_s(&out, &moment) == 0;
}
