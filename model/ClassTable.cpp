/*
 * Holds the eight class records of the [TYP_CLASS] section and reads and writes them as text rows.
 * Each row has a hex id, four decimal numbers and the name. ReadTableRows hands each row to a
 * lambda. A row with fewer than five numbers is rejected.
 */
#include "model/ClassTable.h"

#include <cstdio>
#include <cstring>

#include "model/SectionFormat.h"

namespace {
const char kName[] = "[TYP_CLASS]";
}

CClass::CClass()
{
    // m_default is zeroed including its padding and name, so ResetClasses and out-of-range gets
    // yield all-zero records.
    std::memset(&m_default, 0, sizeof m_default);
    ResetClasses();
}

std::string CClass::GetSectionName() const
{
    return kName;
}

ClassRecord CClass::GetClassRecord(uint8_t index) const
{
    return index < RecordCount ? m_records[index] : m_default;
}

void CClass::SetClassRecord(uint8_t index, ClassRecord record)
{
    if (index < RecordCount) {
        // The ninth byte is forced to NUL, so a stored name has at most 8 characters.
        record.ClassName[8] = '\0';
        m_records[index] = record;
    }
}

uint8_t CClass::FindClass(std::string name) const
{
    for (uint8_t i = 0; i < RecordCount; ++i)
        if (FieldText(m_records[i].ClassName, sizeof m_records[i].ClassName) == name)
            return i;
    return RecordCount;
}

void CClass::ResetClasses()
{
    for (ClassRecord& r : m_records)
        r = m_default;
}

bool CClass::WriteSection(CFile& file)
{
    try {
        WriteFormat(file, "%s  \r\n", kName);
        for (const ClassRecord& r : m_records) {
            std::string name = FieldText(r.ClassName, 8);
            // %#.2x writes id 0x1A as 0x1a, and %04u pads 7 to 0007.
            WriteFormat(file, "%#.2x %04u %u %04u %u %s \r\n", unsigned(r.ClassId), unsigned(r.ClassWord1),
                        unsigned(r.ClassByte1), unsigned(r.ClassWord2), unsigned(r.ClassByte2), name.c_str());
        }
        WriteText(file, "\r\n");
    } catch (const FileException&) {
        return false;
    }
    return true;
}

bool CClass::ReadSection(CFile& file)
{
    auto takeRow = [this](const std::string& line, int n) {
        unsigned id = 0, word1 = 0, byte1 = 0, word2 = 0, byte2 = 0;
        char name[9] = {};
        // %x accepts the 0x prefix that WriteSection writes. %8s stops at a blank, so a name
        // containing spaces is cut at the first one.
        int got = std::sscanf(line.c_str(), "%x %u %u %u %u %8s", &id, &word1, &byte1, &word2, &byte2, name);
        if (got < 5)
            return false;
        ClassRecord& r = m_records[n];
        std::memset(&r, 0, sizeof r);
        r.ClassId = static_cast<uint8_t>(id);
        r.ClassWord1 = static_cast<uint16_t>(word1);
        r.ClassByte1 = static_cast<uint8_t>(byte1);
        r.ClassWord2 = static_cast<uint16_t>(word2);
        r.ClassByte2 = static_cast<uint8_t>(byte2);
        // A row without a name gets eight blanks.
        std::memcpy(r.ClassName, got == 6 ? name : "        ", 8);
        return true;
    };
    return ReadTableRows(file, RecordCount, HeaderLine::GiveBack, takeRow).end == TableEnd::Full;
}
