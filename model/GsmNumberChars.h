#pragma once
// Which characters a telephone number of the GSM section can hold in the
// project file. Its reader takes a destination's number as an optional "+"
// followed by digits (at most 23 characters) and the service centre's as
// such a number alone on its line: any other character cuts the number there
// on the next load, or loses it. Numbers that come from a device are fitted
// on the way in.

#include <cstddef>
#include <string>

class DatenInterface;

// Removes every character but a leading "+" and the digits, and what lies
// beyond the file's 23 characters; returns how many characters went.
size_t FitGsmNumber(std::string& number);
// Every destination's number and the service centre's of a configuration.
size_t FitGsmNumbers(DatenInterface& data);
