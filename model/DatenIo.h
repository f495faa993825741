#pragma once
// Small helpers the section readers and writers of the core sections share.

#include <string>

#include "platform/File.h"
#include "platform/HexDigit.h"

// Writes the bytes of `text` as they stand (defined with the section
// formats, which write through it too).
void WriteText(CFile& file, const std::string& text);

inline std::string TrimRight(const std::string& s, const char* chars)
{
    size_t end = s.find_last_not_of(chars);
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

inline std::string Trim(const std::string& s, const char* chars)
{
    size_t begin = s.find_first_not_of(chars);
    if (begin == std::string::npos)
        return {};
    return s.substr(begin, s.find_last_not_of(chars) - begin + 1);
}

// Moves the file back to where a line began, so that the next header
// search sees the whole line again.
inline void GiveBackLine(CFile& file, uint64_t lineStart)
{
    file.Seek(static_cast<int64_t>(lineStart), SeekFrom::Begin);
}
