/*
 * Keeps the installed file system in one pointer and falls back to a static RealFileSystem when
 * none is set; the real one opens files as DiskFile objects.
 */
#include "platform/FileSystem.h"

namespace {
IFileSystem* g_fileSystem = nullptr;
}

void SetFileSystem(IFileSystem* fs)
{
    g_fileSystem = fs;
}

IFileSystem& GetFileSystem()
{
    static RealFileSystem real;
    return g_fileSystem ? *g_fileSystem : real;
}

bool RealFileSystem::CanOpenReadWrite(const std::string& path)
{
    try {
        DiskFile file;
        file.Open(path, FileMode::ReadWrite);
        file.Close();
        return true;
    } catch (const FileException&) {
        return false;
    }
}

std::unique_ptr<CFile> RealFileSystem::Open(const std::string& path, FileMode mode)
{
    auto file = std::make_unique<DiskFile>();
    file->Open(path, mode);
    return file;
}
