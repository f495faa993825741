/*
 * This reads the fixed part of a file's version resource and turns FILETIME ticks into seconds
 * since 1970. It gets the running module's path, growing the buffer until the path fits.
 */
#include "platform/VersionInfo.h"

#include <vector>
#include <windows.h>

#include "platform/WideText.h"

namespace {

// 100-nanosecond steps from 1601 to 1970.
constexpr uint64_t kUnixEpochTicks = 116444736000000000ull;

int64_t SecondsSince1970(uint64_t ticks)
{
    // Times before 1970 map to 0, the same value that means no date.
    if (ticks < kUnixEpochTicks)
        return 0;
    // For example, kUnixEpochTicks + 10000000 ticks give 1 second.
    return static_cast<int64_t>((ticks - kUnixEpochTicks) / 10000000ull);
}

void Split(DWORD ms, DWORD ls, uint16_t parts[4])
{
    // Each DWORD holds two parts with the high word first, so ms = 0x00030001 gives parts 3 and 1.
    parts[0] = HIWORD(ms);
    parts[1] = LOWORD(ms);
    parts[2] = HIWORD(ls);
    parts[3] = LOWORD(ls);
}

}

bool ReadSystemVersion(const std::string& path, ModuleVersion& out)
{
    const std::wstring file = Utf8ToWide(path);
    DWORD unused = 0;
    // A size of 0 means there is no version resource or the file cannot be read.
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &unused);
    if (size == 0)
        return false;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data()))
        return false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root query yields the fixed block, and a short block or a different signature field is
    // refused.
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != 0xFEEF04BD)
        return false;
    Split(fixed->dwFileVersionMS, fixed->dwFileVersionLS, out.parts);
    Split(fixed->dwProductVersionMS, fixed->dwProductVersionLS, out.productParts);
    // The file date of the resource is a FILETIME in two halves; resources
    // that leave it 0 have none.
    const uint64_t ticks = (static_cast<uint64_t>(fixed->dwFileDateMS) << 32) | fixed->dwFileDateLS;
    out.fileDate = ticks != 0 ? SecondsSince1970(ticks) : 0;
    return true;
}

bool FileModificationTime(const std::string& path, int64_t& out)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Utf8ToWide(path).c_str(), GetFileExInfoStandard, &data))
        return false;
    const uint64_t ticks = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                           data.ftLastWriteTime.dwLowDateTime;
    out = SecondsSince1970(ticks);
    return true;
}

std::string ProgramPath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        // When n equals the buffer size, the path was cut off. The buffer then doubles from
        // MAX_PATH and stops at 32768 characters.
        if (n < buffer.size())
            return WideToUtf8(buffer.data(), n);
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramDir()
{
    std::string path = ProgramPath();
    // Either separator may end the folder.
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
