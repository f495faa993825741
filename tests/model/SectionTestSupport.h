#pragma once
// Helpers for the section tests: write a section into memory, read a body
// back, compare with golden files in tests/model/data/sections.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "model/DataPool.h"
#include "platform/MemoryFile.h"

namespace sectiontest {

// The section as written (header, body, closing line).
inline std::string Written(CDataPool& section)
{
    MemoryFile file;
    EXPECT_TRUE(section.WriteSection(file));
    return file.Content();
}

// Reads a section from `text`, which begins with its header line (the
// reader starts just after the first LF). `rest` receives what the reader
// left unread.
inline bool ReadFrom(CDataPool& section, const std::string& text, std::string* rest = nullptr)
{
    MemoryFile file(text);
    size_t lf = text.find('\n');
    file.Seek(lf == std::string::npos ? 0 : static_cast<int64_t>(lf + 1), SeekFrom::Begin);
    bool ok = section.ReadSection(file);
    if (rest)
        *rest = text.substr(static_cast<size_t>(file.GetPosition()));
    return ok;
}

inline std::string GoldenPath(const std::string& name)
{
    return std::string(KESTREL_SOURCE_DIR) + "/tests/model/data/sections/" + name;
}

inline std::string ReadGolden(const std::string& name)
{
    std::ifstream in(GoldenPath(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << GoldenPath(name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Lines joined with CR LF, each line ending in CR LF.
inline std::string CrLf(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace sectiontest
