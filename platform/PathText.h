#pragma once
// Paths as text: file names in messages, and the full form of a path. Paths
// are the file system's bytes (UTF-8 here), messages are Windows-1252 text
// like every model string.

#include <string>

// The path as Windows-1252 text; characters that have no Windows-1252 form
// (and bytes that are not UTF-8) become "?".
std::string PathToMessageText(const std::string& path);

// The path made absolute against the current folder, with "." and ".."
// parts resolved by name; an empty path stays empty.
std::string FullPath(const std::string& path);
