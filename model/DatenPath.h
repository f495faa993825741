#pragma once
// File names around a project save. The extension is the part of the file
// name (never of a folder name) from its last "." on.

#include <string>

// Start of the extension ("." included), or npos when the name has none.
size_t ExtensionStart(const std::string& path);
// The path with its extension replaced, or `extension` appended when the
// file name has none.
std::string ReplaceExtension(const std::string& path, const std::string& extension);
// The path a save really uses: names ending in "$$$" or "old" (any case)
// become ".cfg" names.
std::string ChosenSavePath(const std::string& path);
