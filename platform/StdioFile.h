#pragma once
// A C stream on a file named by a UTF-8 path: the system's wide-character
// open on Windows, so that a path with characters outside the local code
// page still opens.

#include <cstdio>
#include <string>

FILE* OpenStdioFile(const std::string& path, const char* mode);
