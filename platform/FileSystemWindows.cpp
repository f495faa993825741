/*
 * The Windows side of the real file system. Each UTF-8 path becomes UTF-16 and goes to the wide
 * Win32 call, whose non-zero result means success.
 */
#include "platform/FileSystem.h"

#include <windows.h>

#include "platform/WideText.h"

bool RealFileSystem::Exists(const std::string& path)
{
    // Any attributes, of a file or of a folder, mean the path exists.
    return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool RealFileSystem::RenameNoReplace(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    return MoveFileExW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str(), 0) != 0;
}

bool RealFileSystem::Remove(const std::string& path)
{
    return DeleteFileW(Utf8ToWide(path).c_str()) != 0;
}
