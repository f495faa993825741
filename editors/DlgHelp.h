#pragma once
// A small piece the configuration dialogs share: the time their date and
// time texts show.

#include <ctime>

// The current local time as broken-down time, for the date and time texts.
std::tm LocalTimeNow();
