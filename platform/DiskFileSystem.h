#pragma once
// Internal to DiskFile: the system calls under it, one set per system
// (DiskFileSystemPosix.cpp, DiskFileSystemWindows.cpp). Results are
// FileCause numbers, FileCause::None on success.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/DiskFile.h"

// The file-error cause of the system's error number (errno on POSIX, the
// thread's last error on Windows).
int FileCauseFromSystemError(unsigned long error);

using SysFile = intptr_t;
constexpr SysFile kNoSysFile = -1;

// Opens a regular file (a folder or a device is refused as AccessDenied).
int SysOpenFile(const std::string& path, FileMode mode, SysFile& out);
// Reads up to `count` bytes at `position`; `got` is 0 at the end.
int SysReadAt(SysFile file, uint64_t position, void* buffer, size_t count, size_t& got);
// Writes all bytes at `position`.
int SysWriteAt(SysFile file, uint64_t position, const uint8_t* data, size_t count);
int SysFileLength(SysFile file, uint64_t& length);
// Closes the file; the file is gone also when a cause is returned.
int SysCloseFile(SysFile file);
