#pragma once
// Program-wide text helpers: string-table texts by id, printf-style
// formatting into a new string, and event-type names.

#include <string>

// The text of the string-table entry `id` (Windows-1252 bytes); empty when
// the table has no such id.
std::string LoadResString(unsigned id);

// printf-style formatting into a new string.
std::string FormatNewString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The ten-character name of an event-type code ("Fire      ", "unknown!  ").
std::string EventTypeName(unsigned code);
