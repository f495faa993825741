#pragma once
// Version records of the program and its plug-in modules, readable from the
// file without loading it, and where the running program lives.

#include <cstdint>
#include <string>

struct ModuleVersion {
    uint16_t parts[4] = {0, 0, 0, 0};  // major, minor, release, build
    int64_t fileDate = 0;              // seconds since 1970 (UTC); 0 when the record has none
};

// Reads the version record embedded in a program or plug-in file.
bool ReadModuleVersion(const std::string& path, ModuleVersion& out);

// The four numbers joined by `separator` ("3.0.0.0").
std::string FormatModuleVersion(const ModuleVersion& version, char separator = '.');

// Last-modification time of a file in seconds since 1970 (UTC); false when it
// cannot be read.
bool FileModificationTime(const std::string& path, int64_t& out);

// Absolute path of the running program, and its folder (no trailing slash).
std::string ProgramPath();
std::string ProgramDir();
