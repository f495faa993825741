// Event history files. A file that reads gives records that, written to a
// file of their own, read back the same and in the same order.

#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "link/EventFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::ScratchPath("input.emf");
    const std::string copy = fuzz::ScratchPath("copy.emf");
    fuzz::WriteFile(path, data, size);
    EreignisSpeicher memory;
    if (EventFile::Read(path, memory) != EventFile::ReadResult::Ok) {
        FUZZ_CHECK(memory.GetEventCount() == 0);
        return 0;
    }
    std::vector<const EventRecord*> records;
    for (size_t i = 0; i < memory.GetEventCount(); ++i) {
        FUZZ_CHECK(memory.GetEvent(i).HoldsEvent());
        records.push_back(&memory.GetEvent(i));
    }
    EventFile::Write(copy, records);
    EreignisSpeicher again;
    FUZZ_CHECK(EventFile::Read(copy, again) == EventFile::ReadResult::Ok);
    FUZZ_CHECK(again.GetEventCount() == records.size());
    for (size_t i = 0; i < records.size(); ++i)
        FUZZ_CHECK(std::memcmp(again.GetEvent(i).Bytes(), records[i]->Bytes(), kEventRecordSize) == 0);
    return 0;
}
