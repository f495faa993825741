// The texts of the delivered modules' version resources, as the file's
// properties in Windows show them: each names what the module is and the
// maker the About box names.

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

#include "platform/WideText.h"

namespace {

// A value of the resource's string table (language 0409, code page 1252);
// empty when the file, its resource or the value is missing.
std::string VersionText(const std::string& path, const wchar_t* name)
{
    const std::wstring file = Utf8ToWide(path);
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &unused);
    if (size == 0)
        return {};
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data()))
        return {};
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
    wchar_t* text = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) ||
        text == nullptr)
        return {};
    while (length > 0 && text[length - 1] == L'\0')
        --length;
    return WideToUtf8(text, length);
}

}  // namespace

TEST(VersionResourceWindows, EveryModuleSaysWhatItIsAndWhoMadeIt)
{
    // clang-format off
    const struct {
        const char* file;
        const char* description;
    } modules[] = {
        {"kestrel.exe",  "Kestrel configuration program"},
        {"Kanta00.dll",  "Kestrel protocol descriptor module for protocol 0 (Novar TTY)"},
        {"Kanta20.dll",  "Kestrel protocol descriptor module for protocol 20 (ABI MC1500)"},
        {"Kanta23.dll",  "Kestrel protocol descriptor module for protocol 23 (Zettler ZETFAS)"},
        {"Kanta27.dll",  "Kestrel protocol descriptor module for protocol 27 (DBM detectomat)"},
        {"Kanta31.dll",  "Kestrel protocol descriptor module for protocol 31 (interlogix FP2000)"},
        {"Kanta37.dll",  "Kestrel protocol descriptor module for protocol 37 (tyco EXPERT)"},
        {"Kanta39.dll",  "Kestrel protocol descriptor module for protocol 39 (FGM 2100)"},
        {"Kanta42.dll",  "Kestrel protocol descriptor module for protocol 42 (Novar EDP)"},
        {"Kanta50.dll",  "Kestrel protocol descriptor module for protocol 50 (NSC)"},
        {"Varnex37.dll", "Kestrel export/import interpreter for protocol 37"},
        {"LexorEN.dll",  "Kestrel language text module (English)"},
        {"LexorDE.dll",  "Kestrel language text module (German)"},
        {"GleanCsv.dll", "Kestrel text reader module for semicolon, comma or tab separated files"},
    };
    // clang-format on
    for (const auto& m : modules) {
        const std::string path = std::string(KESTREL_BIN_DIR) + "/" + m.file;
        EXPECT_EQ(VersionText(path, L"FileDescription"), m.description) << m.file;
        // The maker's line of the About box.
        EXPECT_EQ(VersionText(path, L"CompanyName"), "Norvik") << m.file;
        EXPECT_EQ(VersionText(path, L"OriginalFilename"), m.file) << m.file;
    }
}
