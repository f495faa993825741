/*
 * Keeps the 16 permanent LED pairs and carries them through the file unchanged. Each entry is
 * written as one line of two decimals. Entries are read back by row position, not by any number on
 * the line.
 */
#include "model/Permled.h"

#include <cstdio>

#include "model/SectionFormat.h"

namespace {
const char kName[] = "[PERMLED]";
}

std::string CPermled::GetSectionName() const
{
    return kName;
}

PermLedEntry CPermled::GetPermLedEntry(uint8_t index) const
{
    return index < EntryCount ? m_entries[index] : PermLedEntry{};
}

void CPermled::SetPermLedEntry(uint8_t index, PermLedEntry entry)
{
    if (index < EntryCount)
        m_entries[index] = entry;
}

void CPermled::ResetPermLeds()
{
    for (PermLedEntry& e : m_entries)
        e = PermLedEntry{};
}

bool CPermled::WriteSection(CFile& file)
{
    try {
        WriteFormat(file, "%s  \r\n", kName);
        for (const PermLedEntry& e : m_entries)
            WriteFormat(file, "%.4d %3d \r\n", int(e.Value1), int(e.Value2));
        WriteText(file, "\r\n");
    } catch (const FileException&) {
        return false;
    }
    return true;
}

bool CPermled::ReadSection(CFile& file)
{
    auto takeRow = [this](const std::string& line, int n) {
        int first = 0, second = 0;
        // A row must start with two integers. The casts keep only the low 16 and 8 bits, so 70000
        // is stored as 4464.
        if (std::sscanf(line.c_str(), "%d %d", &first, &second) != 2)
            return false;
        m_entries[n].Value1 = static_cast<uint16_t>(first);
        m_entries[n].Value2 = static_cast<uint8_t>(second);
        return true;
    };
    // The header is not given back: the wrapping section search finds it.
    return ReadTableRows(file, EntryCount, HeaderLine::Keep, takeRow).end == TableEnd::Full;
}
