#include "platform/VersionInfo.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/StdioFile.h"
#include "platform/VersionRecord.h"

namespace {

bool ParseRecord(const unsigned char* b, ModuleVersion& out)
{
    uint32_t check = 0;
    for (size_t i = 0; i < 4; ++i)
        check |= static_cast<uint32_t>(b[VersionRecord::kCheckOffset + i]) << (8 * i);
    if (check != VersionRecord::Check(b))
        return false;
    for (size_t i = 0; i < 4; ++i)
        out.parts[i] = static_cast<uint16_t>(b[VersionRecord::kPartsOffset + 2 * i] |
                                             (b[VersionRecord::kPartsOffset + 2 * i + 1] << 8));
    uint64_t date = 0;
    for (size_t i = 0; i < 8; ++i)
        date |= static_cast<uint64_t>(b[VersionRecord::kDateOffset + i]) << (8 * i);
    out.fileDate = static_cast<int64_t>(date);
    // The record knows one version: the product's is the file's.
    for (size_t i = 0; i < 4; ++i)
        out.productParts[i] = out.parts[i];
    return true;
}

}

bool ReadModuleVersion(const std::string& path, ModuleVersion& out)
{
    // The system's version resource where the system has one, else the
    // record that every module of this program carries.
    if (ReadSystemVersion(path, out))
        return true;
    FILE* f = OpenStdioFile(path, "rb");
    if (f == nullptr)
        return false;
    // Scan in blocks; keep the last record's length from the previous block
    // so that a record across a block border is found.
    constexpr size_t kBlock = 1 << 16;
    constexpr size_t kKeep = VersionRecord::kSize - 1;
    std::vector<unsigned char> buf(kBlock + kKeep);
    size_t have = 0;
    bool found = false;
    while (!found) {
        size_t n = std::fread(buf.data() + have, 1, kBlock, f);
        if (n == 0)
            break;
        have += n;
        for (size_t i = 0; i + VersionRecord::kSize <= have; ++i) {
            if (buf[i] == 0x7F &&
                std::memcmp(buf.data() + i, VersionRecord::kMarker, VersionRecord::kMarkerSize) == 0 &&
                ParseRecord(buf.data() + i, out)) {
                found = true;
                break;
            }
        }
        if (have > kKeep) {
            std::memmove(buf.data(), buf.data() + have - kKeep, kKeep);
            have = kKeep;
        }
    }
    std::fclose(f);
    return found;
}

std::string FormatModuleVersion(const ModuleVersion& version, char separator)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d%c%d%c%d%c%d", version.parts[0], separator, version.parts[1], separator,
                  version.parts[2], separator, version.parts[3]);
    return buf;
}
