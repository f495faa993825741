#pragma once
// A CFile in memory, for tests and for data that never touches the disk. It
// can be told to fail, so that the error paths of readers and writers run.

#include <memory>
#include <string>
#include <vector>

#include "platform/File.h"

class MemoryFile : public CFile {
public:
    MemoryFile() = default;
    explicit MemoryFile(std::string content);

    // The bytes; they stay readable after Close.
    std::string Content() const { return std::string(m_data.begin(), m_data.end()); }
    void SetContent(const std::string& content);

    // Writing past `limit` bytes of file length throws DiskFull.
    void SetWriteLimit(uint64_t limit) { m_writeLimit = limit; }
    // Reading a byte at or after `position` throws HardIO.
    void SetReadFailAt(uint64_t position) { m_readFailAt = position; }
    // Close throws HardIO (after closing).
    void SetCloseFails(bool fails) { m_closeFails = fails; }

    // Opens again at position 0 (a new MemoryFile is open).
    void Reopen()
    {
        m_open = true;
        m_pos = 0;
    }

    bool IsOpen() const override { return m_open; }
    uint64_t GetPosition() const override { return m_pos; }
    uint64_t GetLength() const override;
    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    uint64_t Seek(int64_t offset, SeekFrom from) override;
    void Close() override;

private:
    void CheckOpen() const;

    std::vector<uint8_t> m_data;
    uint64_t m_pos = 0;
    bool m_open = true;
    uint64_t m_writeLimit = UINT64_MAX;
    uint64_t m_readFailAt = UINT64_MAX;
    bool m_closeFails = false;
};
