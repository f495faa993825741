#include "model/FatEvent.h"

#include <cstdio>

#include "model/SectionFormat.h"

namespace {
const char kName[] = "[EVENT]";
}

CFatEvent::CFatEvent() : m_rows(RowCount, EmptyRow) {}

CFatEvent& CFatEvent::operator=(const CFatEvent& other)
{
    if (this == &other)
        return *this;
    // All rows, not only those up to the row count: rows set since the last
    // read or write lie beyond it, and a copy must save what its source saves.
    m_rows = other.m_rows;
    m_rowCount = other.m_rowCount;
    return *this;
}

std::string CFatEvent::GetSectionName() const
{
    return kName;
}

DetectorRow CFatEvent::GetDetectorRow(uint16_t index) const
{
    return index < RowCount ? m_rows[index] : EmptyRow;
}

void CFatEvent::SetDetectorRow(uint16_t index, uint32_t f0, uint32_t f1, uint32_t f2, uint32_t f3,
                               uint32_t f4, uint32_t f5, uint32_t f6, uint32_t f7, uint32_t f8, uint32_t f9,
                               uint32_t f10, uint32_t f11)
{
    SetDetectorRow(index, DetectorRow{{f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11}});
}

void CFatEvent::SetDetectorRow(uint16_t index, const DetectorRow& row)
{
    if (index < RowCount)
        m_rows[index] = row;
}

uint16_t CFatEvent::CountDetectorRows() const
{
    for (uint16_t i = 0; i < RowCount; ++i)
        if (m_rows[i].IsEmpty())
            return i;
    return RowCount;
}

void CFatEvent::ClearDetectorRow(uint16_t index)
{
    SetDetectorRow(index, EmptyRow);
}

void CFatEvent::ResetDetectorTable()
{
    for (DetectorRow& row : m_rows)
        row = EmptyRow;
    m_rowCount = 0;
}

bool CFatEvent::WriteSection(CFile& file)
{
    m_rowCount = CountDetectorRows();
    try {
        // The lines of "%.3u %3u %3u %3u %3u %4u %#.2x %4u %u %4u %u %u\r\n",
        // formatted by hand: printf would take most of a save.
        constexpr size_t MaxLine = 12 * 11 + 2;
        SectionText text(std::string(kName) + "  ;Meldertabelle\r\n", size_t(m_rowCount) * MaxLine + 2);
        char* p = text.End();
        const int widths[] = {3, 3, 3, 3, 4};  // fields 1 to 5
        for (uint16_t i = 0; i < m_rowCount; ++i) {
            const uint32_t* f = m_rows[i].Fields;
            p = PutDecimal(p, f[0], 0, 3);
            for (int k = 1; k <= 5; ++k) {
                *p++ = ' ';
                p = PutDecimal(p, f[k], widths[k - 1]);
            }
            *p++ = ' ';
            p = PutAltHex(p, f[6], 2);
            *p++ = ' ';
            p = PutDecimal(p, f[7], 4);
            *p++ = ' ';
            p = PutDecimal(p, f[8], 0);
            *p++ = ' ';
            p = PutDecimal(p, f[9], 4);
            *p++ = ' ';
            p = PutDecimal(p, f[10], 0);
            *p++ = ' ';
            p = PutDecimal(p, f[11], 0);
            p = PutText(p, "\r\n");
        }
        p = PutText(p, "\r\n");
        text.SetEnd(p);
        text.WriteTo(file);
    } catch (const FileException&) {
        return false;
    }
    return true;
}

bool CFatEvent::ReadSection(CFile& file)
{
    auto takeRow = [this](const std::string& line, int n) {
        DetectorRow row;
        uint32_t* f = row.Fields;
        // The plain lines this program writes are read without sscanf, which
        // reads them the same way.
        if (!ScanPlainNumbers(line.c_str(), f, 12, 1u << 6) &&
            std::sscanf(line.c_str(), "%u %u %u %u %u %u %x %u %u %u %u %u", &f[0], &f[1], &f[2], &f[3],
                        &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10], &f[11]) != 12)
            return false;
        m_rows[n] = row;
        return true;
    };
    // The rows end at the file's end or the next header as well.
    const TableRows read = ReadTableRows(file, RowCount, HeaderLine::GiveBack, takeRow);
    if (read.end == TableEnd::Unreadable)
        return false;
    m_rowCount = static_cast<uint16_t>(read.rows);
    return true;
}
