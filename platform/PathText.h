#pragma once
// Paths as text: file names in messages, and the full form of a path. Paths
// are the file system's bytes (UTF-8 here), messages are Windows-1252 text
// like every model string.

#include <cstdint>
#include <string>

// The path as Windows-1252 text; characters that have no Windows-1252 form
// (and bytes that are not UTF-8) become "?".
std::string PathToMessageText(const std::string& path);

// The path made absolute against the current folder, with "." and ".."
// parts resolved by name; an empty path stays empty.
std::string FullPath(const std::string& path);

// One Windows-1252 byte as a Unicode code point; the five unused codes give
// U+FFFD.
uint32_t Cp1252ToCodePoint(unsigned char byte);
// A Unicode code point as a Windows-1252 byte; "?" when it has none.
char CodePointToCp1252(uint32_t cp);
