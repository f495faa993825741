/*
 * Writes the two trace files of one event memory read. Begin opens both in the configured
 * directory and writes a text header and an 8-byte time stamp block. Block then appends raw bytes
 * to the buffer file and a name, offset and size entry to the text file. End closes both and
 * stores their full paths, which CopyBeside later uses to copy them beside a saved event file. If
 * either file cannot be opened both are closed, and Block and End do nothing until the next Begin.
 */
#include "link/EventTrace.h"

#include <cinttypes>
#include <cstdarg>
#include <filesystem>
#include <system_error>

#include "link/DeviceInfo.h"
#include "platform/ByteOrder.h"
#include "platform/LocalTime.h"
#include "platform/PathText.h"
#include "platform/StdioFile.h"

namespace fs = std::filesystem;

namespace {

// Gives an absolute, normalised path; if the absolute path cannot be formed, the joined path as it
// stands.
std::string FullPath(const std::string& directory, const char* name)
{
    std::error_code ec;
    fs::path p = directory.empty() ? fs::path(name) : PathFromString(directory) / name;
    fs::path full = fs::absolute(p, ec);
    return PathToString(ec ? p : full.lexically_normal());
}

}

EventTrace::EventTrace(std::string directory) : m_directory(std::move(directory)) {}

EventTrace::~EventTrace()
{
    Close();
}

void EventTrace::Close()
{
    if (m_buffer)
        std::fclose(m_buffer);
    if (m_text)
        std::fclose(m_text);
    // Both are nulled so that a later Close, such as the destructor's after End, closes nothing
    // twice.
    m_buffer = m_text = nullptr;
}

void EventTrace::Forget()
{
    Close();
    m_bufferPath.clear();
    m_textPath.clear();
}

void EventTrace::Text(const char* format, ...)
{
    if (!m_text)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(m_text, format, args);
    va_end(args);
}

void EventTrace::Begin(const DeviceInfo* device, std::time_t now)
{
    // Clears the names of an earlier completed read, so HasCompletedFiles stays false until this
    // read's End.
    Forget();
    m_offset = 0;
    std::string bufferPath = FullPath(m_directory, kBufferFileName);
    std::string textPath = FullPath(m_directory, kTextFileName);
    m_buffer = OpenStdioFile(bufferPath, "wb");
    m_text = OpenStdioFile(textPath, "wb");
    if (!m_buffer || !m_text) {
        Close();
        return;
    }

    // If the local time cannot be formed, the header shows an empty date.
    std::tm local{};
    char when[40] = "";
    if (LocalTime(now, local))
        std::strftime(when, sizeof when, "%d.%m.%Y %H:%M:%S", &local);
    Text("Ereignisspeicher: %s | time_t: 0x%.8X (%" PRId64 ")\r\n", when, static_cast<uint32_t>(now),
         static_cast<int64_t>(now));
    if (device)
        Text("Geraet: %s, Firmware: %s, Bootloader: %s\r\n", device->DeviceName.c_str(),
             device->FirmwareVersion.c_str(), device->BootloaderVersion.c_str());
    else
        Text("Geraet: unbekannt!");

    // The time is written as low then high 32-bit half, each little-endian, so the block is 8
    // bytes whatever the width of time_t.
    uint8_t stamp[8];
    PutLe32(stamp, static_cast<uint32_t>(static_cast<uint64_t>(now)));
    PutLe32(stamp + 4, static_cast<uint32_t>(static_cast<uint64_t>(now) >> 32));
    Block("time_t", stamp, sizeof stamp);
}

void EventTrace::Block(const std::string& name, const void* bytes, size_t length)
{
    if (!m_buffer || !m_text)
        return;
    if (length)
        std::fwrite(bytes, 1, length, m_buffer);
    Text("\r\nBlock:\t%s\r\n", name.c_str());
    // The offset is where this block starts in the buffer file; it advances only after the entry
    // is written, as the "time_t" block at 0 then a block at 8 shows.
    Text("Offset: \t0x%.2X (%" PRId64 ")\r\n", m_offset, static_cast<int64_t>(m_offset));
    Text("Size:   \t0x%.2X (%" PRId64 ")\r\n", static_cast<uint32_t>(length), static_cast<int64_t>(length));
    m_offset += static_cast<uint32_t>(length);
}

void EventTrace::End()
{
    if (!m_buffer || !m_text)
        return;
    Close();
    // The paths are formed again here because Begin keeps its own only in locals.
    m_bufferPath = FullPath(m_directory, kBufferFileName);
    m_textPath = FullPath(m_directory, kTextFileName);
}

std::string EventTrace::ReplaceExtension(const std::string& path, const char* extension)
{
    // Only a '.' in the file name starts its extension, not one in a folder.
    size_t nameStart = path.find_last_of("/\\");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    // "dir.v2/log" has its last '.' in the folder, before nameStart, so ".dab" is appended:
    // "dir.v2/log.dab".
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return path + extension;
    return path.substr(0, dot) + extension;
}

bool EventTrace::CopyBeside(const std::string& savedPath) const
{
    if (!HasCompletedFiles())
        return false;
    bool all = true;
    const std::pair<const std::string*, const char*> copies[] = {{&m_bufferPath, ".dab"},
                                                                 {&m_textPath, ".dat"}};
    for (const auto& [source, extension] : copies) {
        std::string target = ReplaceExtension(savedPath, extension);
        std::error_code ec;
        // A saved event file named like its copy must not be overwritten.
        const fs::path to = PathFromString(target);
        // When a path does not exist, equivalent sets `ec` and returns false; the copy is still
        // tried, with `ec` cleared first.
        if (fs::equivalent(to, PathFromString(savedPath), ec) ||
            fs::equivalent(to, PathFromString(*source), ec)) {
            all = false;
            continue;
        }
        ec.clear();
        fs::copy_file(PathFromString(*source), to, fs::copy_options::overwrite_existing, ec);
        // One failed copy makes the result false, but the other copy is still attempted.
        all = all && !ec;
    }
    return all;
}
