#pragma once
// Helpers for the section tests: write a section into memory, read a body
// back, compare with golden files in tests/model/data/sections.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "model/ClassTable.h"
#include "model/DNet.h"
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

// A GSM entry with the given first codes (the others 0xFF) and number.
inline GsmEntry MakeGsmEntry(std::initializer_list<uint8_t> codes, const char* number)
{
    GsmEntry e = CDNet::EmptyEntry();
    size_t i = 0;
    for (uint8_t c : codes)
        e.EventCodes[i++] = c;
    std::memcpy(e.PhoneNumber, number, std::strlen(number));
    return e;
}

// A class record; the name keeps at most 8 characters.
inline ClassRecord MakeClassRecord(uint8_t id, uint16_t w1, uint8_t b1, uint16_t w2, uint8_t b2,
                                   const char* name)
{
    ClassRecord r;
    std::memset(&r, 0, sizeof r);
    r.ClassId = id;
    r.ClassWord1 = w1;
    r.ClassByte1 = b1;
    r.ClassWord2 = w2;
    r.ClassByte2 = b2;
    size_t n = std::strlen(name);
    std::memcpy(r.ClassName, name, n < 8 ? n : 8);
    return r;
}

}  // namespace sectiontest
