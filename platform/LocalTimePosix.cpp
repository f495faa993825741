/*
 * Uses the reentrant localtime_r, which fills the caller's struct.
 */
#include "platform/LocalTime.h"

bool LocalTime(std::time_t moment, std::tm& out)
{
    return localtime_r(&moment, &out) != nullptr;
}
