#pragma once
// Small helpers shared by the section readers and writers: printf-style lines
// written with their full length, a header line given back to the file, and
// trimming of the line readers' results.

#include <cstdint>
#include <string>

#include "platform/File.h"

// Formats with the C printf rules and writes the whole result (embedded NUL
// bytes included, so a "%c" of 0 is written as a byte).
void WriteFormat(CFile& file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteText(CFile& file, const std::string& text);

// Moves the file back by the line's length plus one, so that the header line
// just read is found again by the next section search. Never before the start.
void GiveBackLine(CFile& file, const std::string& line);

// The text without the given characters at its ends.
std::string TrimChars(const std::string& text, const char* chars);
std::string TrimBlanks(const std::string& text);  // blanks, tabs, CR, LF

// True when the line holds nothing but blanks, tabs, CR and LF.
bool IsBlankLine(const std::string& line);

// Copies at most `size` characters of `text` into `dest`, NUL-padding the rest.
void CopyPadded(char* dest, size_t size, const std::string& text);
// The characters of a fixed field up to its first NUL.
std::string FieldText(const char* field, size_t size);
