/*
 * Implements the DiskFile system calls on Win32 handles. UTF-8 paths are widened for CreateFileW.
 * Reads and writes pass their position in an OVERLAPPED block on a synchronous handle, so no
 * shared file pointer is used. Transfers are capped at 0x40000000 bytes per call, and each system
 * error is mapped to a FileCause.
 */
#include "platform/DiskFileSystem.h"

#include <windows.h>

#include "platform/WideText.h"

namespace {

HANDLE HandleOf(SysFile file)
{
    return reinterpret_cast<HANDLE>(file);
}

OVERLAPPED At(uint64_t position)
{
    // The 64-bit position is split into DWORD halves: 0x100000010 gives Offset 0x10 and OffsetHigh
    // 1.
    OVERLAPPED ov{};
    ov.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
    ov.OffsetHigh = static_cast<DWORD>(position >> 32);
    return ov;
}

}

// As the class library maps them.
int FileCauseFromSystemError(unsigned long error)
{
    // Unlisted errors become Generic; ERROR_HANDLE_EOF maps to EndOfFile, although SysReadAt
    // handles it itself.
    switch (error) {
    case NO_ERROR: return FileCause::None;
    case ERROR_FILE_NOT_FOUND: return FileCause::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_FILENAME_EXCED_RANGE: return FileCause::BadPath;
    case ERROR_TOO_MANY_OPEN_FILES: return FileCause::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return FileCause::AccessDenied;
    case ERROR_INVALID_HANDLE: return FileCause::InvalidFile;
    case ERROR_CURRENT_DIRECTORY: return FileCause::RemoveCurrentDir;
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK_ON_DEVICE: return FileCause::BadSeek;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return FileCause::HardIO;
    case ERROR_SHARING_VIOLATION: return FileCause::SharingViolation;
    case ERROR_LOCK_VIOLATION: return FileCause::LockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileCause::DiskFull;
    case ERROR_HANDLE_EOF: return FileCause::EndOfFile;
    default: return FileCause::Generic;
    }
}

int SysOpenFile(const std::string& path, FileMode mode, SysFile& out)
{
    DWORD access = 0;
    // The read modes keep OPEN_EXISTING, so a missing file fails with FileNotFound; CREATE_ALWAYS
    // creates or truncates.
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
    case FileMode::ReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    case FileMode::ReadOnly: access = GENERIC_READ; break;
    case FileMode::CreateWrite:
        access = GENERIC_WRITE;
        disposition = CREATE_ALWAYS;
        break;
    }
    // Others may read, write, rename and remove the file meanwhile, as on
    // POSIX systems; the project file's own sequence decides what happens.
    HANDLE h = CreateFileW(Utf8ToWide(path).c_str(), access,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FileCauseFromSystemError(GetLastError());
    // Folders and devices are no project files.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return FileCause::AccessDenied;
    }
    // The HANDLE is stored as the integer SysFile, and HandleOf turns it back.
    out = reinterpret_cast<SysFile>(h);
    return FileCause::None;
}

int SysReadAt(SysFile file, uint64_t position, void* buffer, size_t count, size_t& got)
{
    got = 0;
    OVERLAPPED ov = At(position);
    DWORD n = 0;
    // ReadFile takes a DWORD count, so a larger request returns a short count and the caller reads
    // again.
    const DWORD want = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
    if (!ReadFile(HandleOf(file), buffer, want, &n, &ov)) {
        const DWORD error = GetLastError();
        // Reading at or past the end can fail with ERROR_HANDLE_EOF; that is reported as end, with
        // got left 0.
        if (error == ERROR_HANDLE_EOF)
            return FileCause::None;
        return FileCauseFromSystemError(error);
    }
    got = n;
    return FileCause::None;
}

int SysWriteAt(SysFile file, uint64_t position, const uint8_t* data, size_t count)
{
    size_t done = 0;
    while (done < count) {
        OVERLAPPED ov = At(position + done);
        DWORD n = 0;
        const size_t left = count - done;
        // The same cap applies to each WriteFile call; the loop writes the rest at position +
        // done.
        const DWORD want = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        if (!WriteFile(HandleOf(file), data + done, want, &n, &ov))
            return FileCauseFromSystemError(GetLastError());
        // A call that writes nothing would loop forever, so it ends as DiskFull.
        if (n == 0)
            return FileCause::DiskFull;
        done += n;
    }
    return FileCause::None;
}

int SysFileLength(SysFile file, uint64_t& length)
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(HandleOf(file), &size))
        return FileCauseFromSystemError(GetLastError());
    length = static_cast<uint64_t>(size.QuadPart);
    return FileCause::None;
}

int SysCloseFile(SysFile file)
{
    if (!CloseHandle(HandleOf(file)))
        return FileCauseFromSystemError(GetLastError());
    return FileCause::None;
}
