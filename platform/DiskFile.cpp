#include "platform/DiskFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t BufferSize = 64 * 1024;
}

int FileCauseFromErrno(int err)
{
    switch (err) {
    case 0:
        return FileCause::None;
    case ENOENT:
        return FileCause::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return FileCause::BadPath;
    case EMFILE:
    case ENFILE:
        return FileCause::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return FileCause::AccessDenied;
    case EBADF:
        return FileCause::InvalidFile;
    case EINVAL:
    case ESPIPE:
        return FileCause::BadSeek;
    case EIO:
        return FileCause::HardIO;
    case EBUSY:
    case ETXTBSY:
        return FileCause::SharingViolation;
    case ENOLCK:
    case EAGAIN:
        return FileCause::LockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileCause::DiskFull;
    default:
        return FileCause::Generic;
    }
}

DiskFile::~DiskFile()
{
    try {
        Close();
    } catch (const FileException&) {
        // A destructor cannot report; callers that care close explicitly.
    }
}

void DiskFile::Fail(int err) const
{
    throw FileException(FileCauseFromErrno(err), m_path);
}

void DiskFile::CheckOpen() const
{
    if (m_fd < 0)
        throw FileException(FileCause::InvalidFile, m_path);
}

void DiskFile::Open(const std::string& path, FileMode mode)
{
    Close();
    int flags = O_CLOEXEC;
    switch (mode) {
    case FileMode::ReadWrite:
        flags |= O_RDWR;
        break;
    case FileMode::ReadOnly:
        flags |= O_RDONLY;
        break;
    case FileMode::CreateWrite:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw FileException(FileCauseFromErrno(errno), path);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Folders and devices are no project files.
        ::close(fd);
        throw FileException(FileCause::AccessDenied, path);
    }
    m_fd = fd;
    m_path = path;
    m_pos = 0;
    m_buf.clear();
    m_bufStart = 0;
    m_bufDirty = false;
}

void DiskFile::WriteAt(uint64_t position, const uint8_t* data, size_t count) const
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::pwrite(m_fd, data + done, count - done, static_cast<off_t>(position + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        done += static_cast<size_t>(n);
    }
}

void DiskFile::FlushWrites() const
{
    if (!m_bufDirty)
        return;
    try {
        WriteAt(m_bufStart, m_buf.data(), m_buf.size());
    } catch (const FileException&) {
        m_buf.clear();
        m_bufDirty = false;
        throw;
    }
    m_buf.clear();
    m_bufDirty = false;
}

uint64_t DiskFile::GetLength() const
{
    CheckOpen();
    FlushWrites();
    struct stat st;
    if (fstat(m_fd, &st) != 0)
        Fail(errno);
    return static_cast<uint64_t>(st.st_size);
}

size_t DiskFile::Read(void* buffer, size_t count)
{
    CheckOpen();
    FlushWrites();
    auto* out = static_cast<uint8_t*>(buffer);
    size_t total = 0;
    while (total < count) {
        if (m_pos >= m_bufStart && m_pos < m_bufStart + m_buf.size()) {
            size_t offset = static_cast<size_t>(m_pos - m_bufStart);
            size_t n = std::min(count - total, m_buf.size() - offset);
            std::memcpy(out + total, m_buf.data() + offset, n);
            total += n;
            m_pos += n;
            continue;
        }
        m_buf.resize(BufferSize);
        ssize_t n;
        do {
            n = ::pread(m_fd, m_buf.data(), BufferSize, static_cast<off_t>(m_pos));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            int err = errno;
            m_buf.clear();
            Fail(err);
        }
        m_buf.resize(static_cast<size_t>(n));
        m_bufStart = m_pos;
        if (n == 0)
            break;
    }
    return total;
}

void DiskFile::Write(const void* buffer, size_t count)
{
    CheckOpen();
    if (count >= BufferSize) {
        // A large block (a whole section) goes to the disk as it is, after
        // what is buffered: copying it through the buffer gains nothing.
        FlushWrites();
        m_buf.clear();
        WriteAt(m_pos, static_cast<const uint8_t*>(buffer), count);
        m_pos += count;
        return;
    }
    if (!m_bufDirty) {
        m_buf.clear();
    } else if (m_pos != m_bufStart + m_buf.size()) {
        FlushWrites();
    }
    if (m_buf.empty()) {
        m_bufStart = m_pos;
        m_bufDirty = true;
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    m_buf.insert(m_buf.end(), in, in + count);
    m_pos += count;
    if (m_buf.size() >= BufferSize)
        FlushWrites();
}

uint64_t DiskFile::Seek(int64_t offset, SeekFrom from)
{
    CheckOpen();
    int64_t base = 0;
    switch (from) {
    case SeekFrom::Begin:
        base = 0;
        break;
    case SeekFrom::Current:
        base = static_cast<int64_t>(m_pos);
        break;
    case SeekFrom::End:
        base = static_cast<int64_t>(GetLength());
        break;
    }
    int64_t target = base + offset;
    if (target < 0)
        throw FileException(FileCause::BadSeek, m_path);
    m_pos = static_cast<uint64_t>(target);
    return m_pos;
}

void DiskFile::Close()
{
    if (m_fd < 0)
        return;
    int err = 0;
    try {
        FlushWrites();
    } catch (const FileException&) {
        ::close(m_fd);
        m_fd = -1;
        throw;
    }
    if (::close(m_fd) != 0 && errno != EINTR)
        err = errno;
    m_fd = -1;
    m_buf.clear();
    if (err != 0)
        Fail(err);
}
