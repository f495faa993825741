#pragma once
// Reading a whole project file the way the document opens one.

#include <string>

class DatenInterface;
struct DlgInfo;

// Every section back to its reset values, the logo cleared: the state a
// project is read into.
void ResetAllSections(DatenInterface& data);

// Opens `path`, resets every section, loads them all, closes the file and
// applies `info` (which builds and sorts the text entries). False when the
// file does not open or a section load fails.
bool LoadProjectFile(DatenInterface& data, const std::string& path, const DlgInfo& info);
