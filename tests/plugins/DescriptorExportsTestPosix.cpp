// The descriptor modules' ELF files export GetDlgInfo and nothing else. (The
// Windows build checks its DLLs' export tables with the cross tools' export
// listing instead: cmake/CheckExports.cmake.)

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The names a module file defines in its dynamic symbol table.
std::vector<std::string> DefinedDynamicSymbols(const std::string& path)
{
    std::vector<std::string> names;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < sizeof(Elf64_Ehdr))
        return names;
    Elf64_Ehdr eh;
    std::memcpy(&eh, file.data(), sizeof eh);
    auto section = [&](size_t i) {
        Elf64_Shdr sh;
        std::memcpy(&sh, file.data() + eh.e_shoff + i * eh.e_shentsize, sizeof sh);
        return sh;
    };
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh = section(i);
        if (sh.sh_type != SHT_DYNSYM)
            continue;
        Elf64_Shdr strings = section(sh.sh_link);
        for (size_t k = 0; k < sh.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym sym;
            std::memcpy(&sym, file.data() + sh.sh_offset + k * sizeof sym, sizeof sym);
            int bind = ELF64_ST_BIND(sym.st_info);
            if (sym.st_shndx != SHN_UNDEF && (bind == STB_GLOBAL || bind == STB_WEAK))
                names.emplace_back(file.data() + strings.sh_offset + sym.st_name);
        }
    }
    return names;
}

TEST(DescriptorModuleFile, ExportsNothingButGetDlgInfo)
{
    for (const char* module : {"Kanta00", "Kanta20", "Kanta23", "Kanta27", "Kanta31", "Kanta37", "Kanta39",
                               "Kanta42", "Kanta50"}) {
        std::string path = std::string(KESTREL_BIN_DIR) + "/" + module + ".so";
        EXPECT_EQ(DefinedDynamicSymbols(path), std::vector<std::string>{"GetDlgInfo"}) << module;
    }
}

}  // namespace
