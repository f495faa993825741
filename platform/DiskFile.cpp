/*
 * Gives a disk file a position, a read-ahead cache and a write-behind buffer over the positional
 * calls of DiskFileSystem. The one buffer holds either read bytes or pending writes. Read,
 * GetLength and Close push pending writes out first, and Write drops read bytes. Seek moves only
 * m_pos, and the buffer is found again by position.
 */
#include "platform/DiskFile.h"

#include <algorithm>
#include <cstring>

#include "platform/DiskFileSystem.h"

namespace {
constexpr size_t BufferSize = 64 * 1024;
}

DiskFile::~DiskFile()
{
    try {
        Close();
    } catch (const FileException&) {
        // A destructor cannot report; callers that care close explicitly.
    }
}

void DiskFile::CheckOpen() const
{
    if (m_fd == kNoSysFile)
        throw FileException(FileCause::InvalidFile, m_path);
}

void DiskFile::Open(const std::string& path, FileMode mode)
{
    Close();
    SysFile handle = kNoSysFile;
    if (const int cause = SysOpenFile(path, mode, handle); cause != FileCause::None)
        throw FileException(cause, path);
    m_fd = handle;
    m_path = path;
    m_pos = 0;
    m_buf.clear();
    m_bufStart = 0;
    m_bufDirty = false;
}

void DiskFile::WriteAt(uint64_t position, const uint8_t* data, size_t count) const
{
    if (const int cause = SysWriteAt(m_fd, position, data, count); cause != FileCause::None)
        throw FileException(cause, m_path);
}

void DiskFile::FlushWrites() const
{
    if (!m_bufDirty)
        return;
    try {
        WriteAt(m_bufStart, m_buf.data(), m_buf.size());
    } catch (const FileException&) {
        // The failed bytes are dropped either way, so a later flush or Close does not write them
        // again.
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
    uint64_t length = 0;
    if (const int cause = SysFileLength(m_fd, length); cause != FileCause::None)
        throw FileException(cause, m_path);
    return length;
}

size_t DiskFile::Read(void* buffer, size_t count)
{
    CheckOpen();
    FlushWrites();
    auto* out = static_cast<uint8_t*>(buffer);
    size_t total = 0;
    while (total < count) {
        // Pending writes were flushed above, so a hit here is read-ahead; e.g. bufStart 100 with
        // 50 bytes serves positions 100 to 149.
        if (m_pos >= m_bufStart && m_pos < m_bufStart + m_buf.size()) {
            size_t offset = static_cast<size_t>(m_pos - m_bufStart);
            size_t n = std::min(count - total, m_buf.size() - offset);
            std::memcpy(out + total, m_buf.data() + offset, n);
            total += n;
            m_pos += n;
            continue;
        }
        m_buf.resize(BufferSize);
        size_t n = 0;
        if (const int cause = SysReadAt(m_fd, m_pos, m_buf.data(), BufferSize, n); cause != FileCause::None) {
            m_buf.clear();
            throw FileException(cause, m_path);
        }
        m_buf.resize(n);
        m_bufStart = m_pos;
        // Zero bytes means end of file; the short total is returned, and the empty buffer is
        // refilled on the next Read.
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
        // Read-ahead bytes may cover the range being written; clearing them keeps later reads from
        // seeing old data.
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
    case SeekFrom::Begin: base = 0; break;
    case SeekFrom::Current: base = static_cast<int64_t>(m_pos); break;
    case SeekFrom::End: base = static_cast<int64_t>(GetLength()); break;
    }
    int64_t target = base + offset;
    // A position past the end is allowed; only a negative one throws.
    if (target < 0)
        throw FileException(FileCause::BadSeek, m_path);
    m_pos = static_cast<uint64_t>(target);
    return m_pos;
}

void DiskFile::Close()
{
    if (m_fd == kNoSysFile)
        return;
    try {
        FlushWrites();
    } catch (const FileException&) {
        // The handle is released even when the flush fails, so the object ends closed.
        SysCloseFile(m_fd);
        m_fd = kNoSysFile;
        throw;
    }
    const int cause = SysCloseFile(m_fd);
    m_fd = kNoSysFile;
    m_buf.clear();
    if (cause != FileCause::None)
        throw FileException(cause, m_path);
}
