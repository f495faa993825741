#pragma once
// The trace files of a device read of the event memory: "evmembuf.dat" takes
// the raw bytes of every block read, "evmemtxt.dat" a header and the name,
// offset and size of every block. They help when a device's memory does not
// parse as expected, and can be copied beside a saved event file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

struct DeviceInfo;

class EventTrace {
public:
    static constexpr const char* kBufferFileName = "evmembuf.dat";
    static constexpr const char* kTextFileName = "evmemtxt.dat";

    // The files are written in `directory`; empty means the current one.
    explicit EventTrace(std::string directory = {});
    ~EventTrace();
    EventTrace(const EventTrace&) = delete;
    EventTrace& operator=(const EventTrace&) = delete;

    // Drops the files of an earlier read and starts both anew. Without both
    // files nothing is traced for this read. `device` is null when no device
    // was identified.
    void Begin(const DeviceInfo* device, std::time_t now = std::time(nullptr));
    void Block(const std::string& name, const void* bytes, size_t length);
    // Closes both files and keeps their names for a later copy.
    void End();
    // Closes and drops the files and their names (an event file was opened).
    void Forget();
    // Copies the files of a completed read beside `savedPath`: the buffer
    // with the extension ".dab", the text with ".dat". Failures are silent;
    // the result says whether both copies were made.
    bool CopyBeside(const std::string& savedPath) const;

    bool IsWriting() const { return m_buffer != nullptr; }
    bool HasCompletedFiles() const { return !m_bufferPath.empty() && !m_textPath.empty(); }
    const std::string& GetBufferPath() const { return m_bufferPath; }
    const std::string& GetTextPath() const { return m_textPath; }

    // `path` with everything from the last '.' of its file name replaced by
    // `extension` (appended when the name has no '.').
    static std::string ReplaceExtension(const std::string& path, const char* extension);

private:
    void Close();
    void Text(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::string m_directory;
    std::FILE* m_buffer = nullptr;
    std::FILE* m_text = nullptr;
    std::string m_bufferPath;
    std::string m_textPath;
    uint32_t m_offset = 0;
};
