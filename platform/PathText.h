#pragma once
// File names in messages: paths are the file system's bytes (UTF-8 here),
// messages are Windows-1252 text like every model string.

#include <string>

// The path as Windows-1252 text; characters that have no Windows-1252 form
// (and bytes that are not UTF-8) become "?".
std::string PathToMessageText(const std::string& path);
