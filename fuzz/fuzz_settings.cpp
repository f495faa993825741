// The settings file. The program's values read from any file without harm;
// a value written reads back as written, and writing it changes no other
// value of the file.

#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"

namespace {

struct Key {
    const char* section;
    const char* key;
};

// What the program reads (port settings, folders, language, recent files).
// clang-format off
constexpr Key kKeys[] = {
    {"Common", "Port"},     {"Common", "Baud"},  {"Common", "Parity"}, {"Common", "Path"},
    {"Common", "Language"}, {"Common", "Device"}, {"Recent File List", "File1"},
    {"Recent File List", "File2"}, {"Columns", "Width0"},
};
// clang-format on

std::vector<std::string> ReadAll(const CIniFile& ini, const Key* skip)
{
    std::vector<std::string> values;
    for (const Key& k : kKeys) {
        if (&k == skip)
            continue;
        values.push_back(ini.GetString(k.section, k.key, "\x01"));
        (void)ini.GetInt(k.section, k.key, -1);
    }
    return values;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const Key& target = kKeys[in.Byte() % std::size(kKeys)];
    const int32_t number = int32_t(in.Le32());
    const std::string path = fuzz::ScratchPath("Kestrel.ini");
    fuzz::WriteFile(path, in.Rest(), in.Remaining());
    CIniFile ini(path);
    const std::vector<std::string> before = ReadAll(ini, &target);

    const std::string value = "C:\\Projekte\\Anlage 1";
    if (!ini.WriteString(target.section, target.key, value))
        return 0;
    FUZZ_CHECK(ini.GetString(target.section, target.key, "") == value);
    FUZZ_CHECK(ReadAll(ini, &target) == before);

    FUZZ_CHECK(ini.WriteInt(target.section, target.key, number));
    FUZZ_CHECK(ini.GetInt(target.section, target.key, number == 0 ? 1 : 0) == number);
    FUZZ_CHECK(ReadAll(ini, &target) == before);
    return 0;
}
