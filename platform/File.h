#pragma once
// A seekable file of bytes: the project file object. Failures throw
// FileException carrying the classic file-error cause number, which is what
// the program's messages show.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace FileCause {
constexpr int None = 0;
constexpr int Generic = 1;
constexpr int FileNotFound = 2;
constexpr int BadPath = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int InvalidFile = 6;
constexpr int RemoveCurrentDir = 7;
constexpr int DirectoryFull = 8;
constexpr int BadSeek = 9;
constexpr int HardIO = 10;
constexpr int SharingViolation = 11;
constexpr int LockViolation = 12;
constexpr int DiskFull = 13;
constexpr int EndOfFile = 14;
}

class FileException : public std::exception {
public:
    explicit FileException(int cause, std::string path = {}) : m_cause(cause), m_path(std::move(path)) {}
    int Cause() const noexcept { return m_cause; }
    const std::string& Path() const noexcept { return m_path; }
    const char* what() const noexcept override { return "file error"; }

private:
    int m_cause;
    std::string m_path;
};

enum class SeekFrom { Begin, Current, End };

class CFile {
public:
    virtual ~CFile() = default;
    virtual bool IsOpen() const = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual uint64_t GetLength() const = 0;
    // Reads up to `count` bytes; returns how many were read (0 at the end).
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Writes all `count` bytes or throws.
    virtual void Write(const void* buffer, size_t count) = 0;
    // Returns the new position; a position before the start throws BadSeek.
    virtual uint64_t Seek(int64_t offset, SeekFrom from) = 0;
    // Flushes and closes; closing a closed file does nothing.
    virtual void Close() = 0;
};
