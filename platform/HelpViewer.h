#pragma once
// Opens the program's help file with the desktop's viewer for it.

#include <string>

// False when the file is missing or no viewer could be started; the call
// does not wait for the viewer. The path goes to the viewer as one argument,
// never through a shell.
bool OpenHelpFile(const std::string& path);

bool HelpFilePresent(const std::string& path);
