#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool RealFileSystem::Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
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

bool RealFileSystem::RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // The file system cannot rename without replacing: a hard link fails on
    // an existing target just the same.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0)
            return true;
        ::unlink(to.c_str());
        return false;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        return false;
    // No hard links either (FAT and the like): check, then rename.
    if (Exists(to))
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RealFileSystem::Remove(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

std::unique_ptr<CFile> RealFileSystem::Open(const std::string& path, FileMode mode)
{
    auto file = std::make_unique<DiskFile>();
    file->Open(path, mode);
    return file;
}
