#pragma once
// Version records of the program and its plug-in modules, readable from the
// file without loading it, and where the running program lives.

#include <cstdint>
#include <string>

struct ModuleVersion {
    uint16_t parts[4] = {0, 0, 0, 0};         // file version: major, minor, release, build
    uint16_t productParts[4] = {0, 0, 0, 0};  // product version, the same way
    int64_t fileDate = 0;                     // seconds since 1970 (UTC); 0 when the record has none
};

// Reads the version of a program or plug-in file: its version resource where
// the system keeps one (Windows), else the version record embedded in it.
bool ReadModuleVersion(const std::string& path, ModuleVersion& out);
// The system's version resource alone; false where there is none.
bool ReadSystemVersion(const std::string& path, ModuleVersion& out);

// The four numbers joined by `separator` ("3.0.0.0").
std::string FormatModuleVersion(const ModuleVersion& version, char separator = '.');

// Last-modification time of a file in seconds since 1970 (UTC); false when it
// cannot be read.
bool FileModificationTime(const std::string& path, int64_t& out);

// Absolute path of the running program, and its folder (no trailing
// separator).
std::string ProgramPath();
std::string ProgramDir();
