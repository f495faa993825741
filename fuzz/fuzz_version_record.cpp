// The version record of a program or plug-in file, found by its marker. Any
// file reads without harm; a record placed after the bytes of a file that
// holds none is found with its values.

#include "fuzz/FuzzSupport.h"
#include "platform/VersionInfo.h"
#include "platform/VersionRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::ScratchPath("module.so");
    fuzz::WriteFile(path, data, size);
    ModuleVersion found;
    if (ReadModuleVersion(path, found))
        (void)FormatModuleVersion(found);
    // Padded, so that a record the input cuts short is whole: a file that
    // still holds none gets one after the padding, which must be found.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bytes.append(VersionRecord::kSize, '\0');
    fuzz::WriteFile(path, bytes);
    if (ReadModuleVersion(path, found))
        return 0;
    const VersionRecord::Bytes record = VersionRecord::Make(3, 1, 4, 1592, 1700000000);
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    fuzz::WriteFile(path, bytes);
    ModuleVersion placed;
    FUZZ_CHECK(ReadModuleVersion(path, placed));
    FUZZ_CHECK(placed.parts[0] == 3 && placed.parts[1] == 1 && placed.parts[2] == 4 &&
               placed.parts[3] == 1592);
    FUZZ_CHECK(placed.fileDate == 1700000000);
    return 0;
}
