#pragma once
// A CFile on disk. Reads and writes go through one small buffer, because the
// section readers take the file a byte at a time.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"

enum class FileMode {
    ReadWrite,    // an existing file, for reading and writing
    ReadOnly,     // an existing file, for reading
    CreateWrite,  // created, or truncated when it exists; for writing
};

class DiskFile : public CFile {
public:
    DiskFile() = default;
    ~DiskFile() override;
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    // Opens `path`; a file that is still open is closed first. Throws
    // FileException on failure, and the object stays closed.
    void Open(const std::string& path, FileMode mode);
    const std::string& GetPath() const { return m_path; }

    bool IsOpen() const override { return m_fd != -1; }
    uint64_t GetPosition() const override { return m_pos; }
    uint64_t GetLength() const override;
    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    uint64_t Seek(int64_t offset, SeekFrom from) override;
    // Writes what is buffered and closes; throws when that fails (the file
    // is closed all the same).
    void Close() override;

private:
    void CheckOpen() const;
    void FlushWrites() const;
    void WriteAt(uint64_t position, const uint8_t* data, size_t count) const;

    intptr_t m_fd = -1;  // the system's file (DiskFileSystem.h)
    std::string m_path;
    uint64_t m_pos = 0;
    // Either read-ahead bytes starting at m_bufStart, or bytes written at
    // m_bufStart not yet on disk; never both.
    mutable std::vector<uint8_t> m_buf;
    mutable uint64_t m_bufStart = 0;
    mutable bool m_bufDirty = false;
};
