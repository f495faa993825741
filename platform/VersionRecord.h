#pragma once
// The version record that the program and every plug-in module carry in a
// section of their own. Readers find it in the file by its marker and accept
// it only when its check word matches, so the file never has to be loaded.
// Layout (40 bytes, numbers little-endian):
//   0  16 marker "\x7FKESTREL-VERSION"
//  16   2 x 4 major, minor, release, build
//  24   8 file date, seconds since 1970 UTC (0: none)
//  32   4 check: FNV-1a of bytes 0..31
//  36   4 reserved, 0

#include <array>
#include <cstddef>
#include <cstdint>

namespace VersionRecord {

constexpr size_t kSize = 40;
constexpr size_t kMarkerSize = 16;
constexpr size_t kPartsOffset = 16;
constexpr size_t kDateOffset = 24;
constexpr size_t kCheckOffset = 32;

using Bytes = std::array<unsigned char, kSize>;

constexpr const char kMarker[kMarkerSize + 1] = "\x7F"
                                                "KESTREL-VERSION";

constexpr uint32_t Check(const unsigned char* bytes)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < kCheckOffset; ++i) {
        h ^= bytes[i];
        h *= 16777619u;
    }
    return h;
}

constexpr Bytes Make(uint16_t major, uint16_t minor, uint16_t release, uint16_t build, int64_t fileDate = 0)
{
    Bytes b{};
    for (size_t i = 0; i < kMarkerSize; ++i)
        b[i] = static_cast<unsigned char>(kMarker[i]);
    const uint16_t parts[4] = {major, minor, release, build};
    for (size_t i = 0; i < 4; ++i) {
        b[kPartsOffset + 2 * i] = static_cast<unsigned char>(parts[i] & 0xFF);
        b[kPartsOffset + 2 * i + 1] = static_cast<unsigned char>(parts[i] >> 8);
    }
    const uint64_t date = static_cast<uint64_t>(fileDate);
    for (size_t i = 0; i < 8; ++i)
        b[kDateOffset + i] = static_cast<unsigned char>((date >> (8 * i)) & 0xFF);
    const uint32_t check = Check(b.data());
    for (size_t i = 0; i < 4; ++i)
        b[kCheckOffset + i] = static_cast<unsigned char>((check >> (8 * i)) & 0xFF);
    return b;
}

}
