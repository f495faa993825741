#pragma once
// Whole small files (settings) written so that a reader never sees half a
// file: the text goes to a temporary file beside the target, which then
// replaces it.

#include <string>

bool WriteFileReplacing(const std::string& path, const std::string& bytes);

// Creates the folder and its missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);
