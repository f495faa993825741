#pragma once
// The local time the company name and comment dialogs put into their date
// and time texts.

#include <ctime>

// The current local time as broken-down time, for the date and time texts.
std::tm LocalTimeNow();
