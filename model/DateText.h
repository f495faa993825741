#pragma once
// The date the program shows of a moment, as the project files and their
// reports write it.

#include <cstdint>
#include <string>

// "dd.mm.yyyy" of `seconds` since 1970 in local time; "" when the moment
// cannot be shown in local time.
std::string LocalDateText(int64_t seconds);
