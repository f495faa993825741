#include "link/EventFile.h"

#include <algorithm>
#include <cstring>

#include "platform/DiskFile.h"

namespace EventFile {

ReadResult Read(const std::string& path, EreignisSpeicher& memory)
{
    std::vector<uint8_t> rest;
    try {
        DiskFile file;
        file.Open(path, FileMode::ReadOnly);
        char signature[sizeof kSignature];
        if (file.Read(signature, sizeof signature) != sizeof signature ||
            std::memcmp(signature, kSignature, sizeof kSignature) != 0)
            return ReadResult::Invalid;
        // Only the header and the records it announces are read: a damaged
        // or hostile file may be far larger than its count says.
        size_t wanted = EreignisSpeicher::kEmemHeaderSize;
        uint8_t chunk[4096];
        for (size_t n; rest.size() < wanted &&
                       (n = file.Read(chunk, std::min(sizeof chunk, wanted - rest.size()))) > 0;) {
            rest.insert(rest.end(), chunk, chunk + n);
            if (wanted == EreignisSpeicher::kEmemHeaderSize && rest.size() >= wanted)
                wanted += size_t(GetLe16(rest.data())) * GetLe16(rest.data() + 2);
        }
        file.Close();
    } catch (const FileException&) {
        return ReadResult::FileError;
    }

    if (rest.size() < EreignisSpeicher::kEmemHeaderSize)
        return ReadResult::Invalid;
    // All slots are full: read from slot 0 up to as many as the count
    // announces and the data holds, each once.
    size_t slotSize = GetLe16(rest.data());
    size_t count = GetLe16(rest.data() + 2);
    size_t held = slotSize ? (rest.size() - EreignisSpeicher::kEmemHeaderSize) / slotSize : 0;
    uint16_t end = static_cast<uint16_t>(std::min(count, held));
    if (!memory.ParseEvents(rest.data(), rest.size(), 0, end, false))
        return ReadResult::Invalid;
    return ReadResult::Ok;
}

void Write(const std::string& path, const std::vector<const EventRecord*>& records)
{
    size_t count = std::min<size_t>(records.size(), 0xFFFF);
    uint8_t header[8];
    std::memcpy(header, kSignature, sizeof kSignature);
    PutLe16(header + 4, static_cast<uint16_t>(kEventRecordSize));
    PutLe16(header + 6, static_cast<uint16_t>(count));
    DiskFile file;
    file.Open(path, FileMode::CreateWrite);
    file.Write(header, sizeof header);
    for (size_t i = 0; i < count; ++i)
        file.Write(records[i]->Bytes(), kEventRecordSize);
    file.Close();
}

}
