/*
 * Implements the DiskFile system calls with POSIX descriptors. Reads and writes use pread and
 * pwrite at explicit positions, so no shared file offset is kept. Calls interrupted by a signal
 * are retried, and errors are turned into FileCause numbers.
 */
#include "platform/DiskFileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int FileCauseFromSystemError(unsigned long error)
{
    // Several errno values share a cause, e.g. EISDIR and EEXIST both become AccessDenied and
    // EFBIG becomes DiskFull; unknown values become Generic.
    switch (static_cast<int>(error)) {
    case 0: return FileCause::None;
    case ENOENT: return FileCause::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return FileCause::BadPath;
    case EMFILE:
    case ENFILE: return FileCause::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return FileCause::AccessDenied;
    case EBADF: return FileCause::InvalidFile;
    case EINVAL:
    case ESPIPE: return FileCause::BadSeek;
    case EIO: return FileCause::HardIO;
    case EBUSY:
    case ETXTBSY: return FileCause::SharingViolation;
    case ENOLCK:
    case EAGAIN: return FileCause::LockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileCause::DiskFull;
    default: return FileCause::Generic;
    }
}

int SysOpenFile(const std::string& path, FileMode mode, SysFile& out)
{
    // O_CLOEXEC keeps the descriptor out of programs started by exec.
    int flags = O_CLOEXEC;
    switch (mode) {
    case FileMode::ReadWrite: flags |= O_RDWR; break;
    case FileMode::ReadOnly: flags |= O_RDONLY; break;
    case FileMode::CreateWrite: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    }
    int fd;
    do {
        // The mode 0666 only matters when O_CREAT creates the file, and the umask narrows it.
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return FileCauseFromSystemError(static_cast<unsigned long>(errno));
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Folders and devices are no project files.
        ::close(fd);
        return FileCause::AccessDenied;
    }
    out = fd;
    return FileCause::None;
}

int SysReadAt(SysFile file, uint64_t position, void* buffer, size_t count, size_t& got)
{
    ssize_t n;
    do {
        // pread may return fewer bytes than asked; the count is passed on, and 0 means end of
        // file.
        n = ::pread(static_cast<int>(file), buffer, count, static_cast<off_t>(position));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return FileCauseFromSystemError(static_cast<unsigned long>(errno));
    got = static_cast<size_t>(n);
    return FileCause::None;
}

int SysWriteAt(SysFile file, uint64_t position, const uint8_t* data, size_t count)
{
    size_t done = 0;
    while (done < count) {
        // A partial write continues at position + done until all count bytes are out.
        ssize_t n = ::pwrite(static_cast<int>(file), data + done, count - done,
                             static_cast<off_t>(position + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FileCauseFromSystemError(static_cast<unsigned long>(errno));
        }
        done += static_cast<size_t>(n);
    }
    return FileCause::None;
}

int SysFileLength(SysFile file, uint64_t& length)
{
    struct stat st;
    // The length comes from st_size of the open descriptor, not from the buffered position.
    if (fstat(static_cast<int>(file), &st) != 0)
        return FileCauseFromSystemError(static_cast<unsigned long>(errno));
    length = static_cast<uint64_t>(st.st_size);
    return FileCause::None;
}

int SysCloseFile(SysFile file)
{
    // EINTR from close is taken as success; the descriptor is not closed a second time.
    if (::close(static_cast<int>(file)) != 0 && errno != EINTR)
        return FileCauseFromSystemError(static_cast<unsigned long>(errno));
    return FileCause::None;
}
