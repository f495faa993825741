/*
 * Keeps the file as a byte vector with a position and an open flag. Each read, write, seek and
 * length query first checks the flag and throws InvalidFile when closed. Reads, writes and Close
 * fail on request at set points, so callers' error paths can be driven.
 */
#include "platform/MemoryFile.h"

#include <algorithm>
#include <cstring>

MemoryFile::MemoryFile(std::string content) : m_data(content.begin(), content.end()) {}

void MemoryFile::SetContent(const std::string& content)
{
    m_data.assign(content.begin(), content.end());
    // New content starts at position 0; the open state is left as it was.
    m_pos = 0;
}

void MemoryFile::CheckOpen() const
{
    if (!m_open)
        throw FileException(FileCause::InvalidFile);
}

uint64_t MemoryFile::GetLength() const
{
    CheckOpen();
    return m_data.size();
}

size_t MemoryFile::Read(void* buffer, size_t count)
{
    CheckOpen();
    if (m_pos >= m_data.size() || count == 0)
        return 0;
    // A read that starts at or past the fault point fails at once.
    if (m_pos >= m_readFailAt)
        throw FileException(FileCause::HardIO);
    // Example: 10 bytes, position 4, fault at 6, count 100. The end is 10, then cut to 6, so 2
    // bytes arrive and the position moves to 6, where the next read throws.
    uint64_t end = m_pos + std::min<uint64_t>(count, m_data.size() - m_pos);
    if (end > m_readFailAt)
        end = m_readFailAt;  // the bytes before the fault arrive; the next read fails
    size_t n = static_cast<size_t>(end - m_pos);
    std::memcpy(buffer, m_data.data() + m_pos, n);
    m_pos += n;
    return n;
}

void MemoryFile::Write(const void* buffer, size_t count)
{
    CheckOpen();
    if (count == 0)
        return;
    // The limit applies to the end of the write, so nothing is written when any byte would pass
    // it.
    if (m_pos + count > m_writeLimit)
        throw FileException(FileCause::DiskFull);
    // Writing past the end, also after a seek beyond it, grows the data; bytes in the gap become
    // zero.
    if (m_pos + count > m_data.size())
        m_data.resize(static_cast<size_t>(m_pos + count));
    std::memcpy(m_data.data() + m_pos, buffer, count);
    m_pos += count;
}

uint64_t MemoryFile::Seek(int64_t offset, SeekFrom from)
{
    CheckOpen();
    int64_t base = from == SeekFrom::Begin     ? 0
                   : from == SeekFrom::Current ? static_cast<int64_t>(m_pos)
                                               : static_cast<int64_t>(m_data.size());
    int64_t target = base + offset;
    // Seeking beyond the end is allowed; only a negative target throws.
    if (target < 0)
        throw FileException(FileCause::BadSeek);
    m_pos = static_cast<uint64_t>(target);
    return m_pos;
}

void MemoryFile::Close()
{
    if (!m_open)
        return;
    // The file is closed before the throw, so a second Close does nothing.
    m_open = false;
    if (m_closeFails)
        throw FileException(FileCause::HardIO);
}
