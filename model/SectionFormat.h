#pragma once
// Small helpers shared by the section readers and writers: printf-style lines
// written with their full length, a header line given back to the file, and
// trimming of the line readers' results.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "model/DataPool.h"
#include "platform/File.h"

// Formats with the C printf rules and writes the whole result (embedded NUL
// bytes included, so a "%c" of 0 is written as a byte).
void WriteFormat(CFile& file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteText(CFile& file, const std::string& text);

// The long tables are formatted by hand into room made beforehand, as
// printf and piecewise appends would take most of a save. Each writes at `p`
// exactly what snprintf writes for one unsigned value and returns the end:
// "%<width>.<precision>u", or with zeroPad "%0<width>u" ... They may write
// scratch bytes up to PutSlack beyond the end they return, so the room must
// reach that far (SectionText's does).
constexpr int PutSlack = 16;
char* PutDecimal(char* p, uint32_t value, int width, int precision = 1, bool zeroPad = false);
// ... and "%#.<precision>x" (a "0x" in front of a value that is not zero).
char* PutAltHex(char* p, uint32_t value, int precision);
// Copies the text to `p` and returns the end.
inline char* PutText(char* p, std::string_view text)
{
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// Room for a section that is formatted into it and written as one block. It
// is not cleared first: only the bytes put into it are written.
class SectionText {
public:
    SectionText(std::string_view header, size_t room)
        : m_data(new char[header.size() + room + PutSlack]), m_end(PutText(m_data.get(), header))
    {
    }
    char* End() const { return m_end; }
    void SetEnd(char* end) { m_end = end; }
    void WriteTo(CFile& file) const { file.Write(m_data.get(), static_cast<size_t>(m_end - m_data.get())); }

private:
    std::unique_ptr<char[]> m_data;
    char* m_end;
};

// Moves the file back by the line's length plus one, so that the header line
// just read is found again by the next section search. Never before the start.
void GiveBackLine(CFile& file, const std::string& line);

// The text without the given characters at its ends.
std::string TrimChars(const std::string& text, const char* chars);
std::string TrimBlanks(const std::string& text);  // blanks, tabs, CR, LF

// True when the line holds nothing but blanks, tabs, CR and LF.
bool IsBlankLine(const std::string& line);

// How the rows of a table section ended.
enum class TableEnd {
    Full,        // all rows asked for were taken
    FileEnd,     // the file ended first
    Header,      // the next section's header came first
    Unreadable,  // a line that is no row, no empty row and no blank line
};

struct TableRows {
    TableEnd end;
    int rows;  // the rows taken, empty rows included
};

// Whether the header line that ends a table goes back to the file, so that
// the next section search finds it again.
enum class HeaderLine { GiveBack, Keep };

// The loop of the table sections: reads lines until `count` rows are taken.
// A line that begins with "[" ends the table; one that begins with a blank is
// an empty row and counts; any other goes to `takeRow(line, row)`, which
// reads it as row number `row` and answers whether it could. A line it cannot
// read is skipped when blank and ends the table as unreadable otherwise.
template <class TakeRow>
TableRows ReadTableRows(CFile& file, int count, HeaderLine header, TakeRow&& takeRow)
{
    int rows = 0;
    std::string line;
    while (rows < count) {
        if (!CDataPool::ReadLine(file, line))
            return {TableEnd::FileEnd, rows};
        if (!line.empty() && line[0] == '[') {
            if (header == HeaderLine::GiveBack)
                GiveBackLine(file, line);
            return {TableEnd::Header, rows};
        }
        if (!line.empty() && line[0] == ' ') {
            ++rows;
            continue;
        }
        if (takeRow(line, rows)) {
            ++rows;
            continue;
        }
        if (!IsBlankLine(line))
            return {TableEnd::Unreadable, rows};
    }
    return {TableEnd::Full, rows};
}

// The white space of the C library's scanf: blank, tab, LF, VT, FF and CR.
inline bool IsScanSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads `count` numbers separated by white space from the plain lines this
// program writes, as sscanf with "%u" (or "%x" for the fields whose bit is
// set in `hexFields`) and single blanks between them would. Returns where
// the last number ends, or null when the text is not of that plain form
// (signs, overlong numbers, anything else): the caller then asks sscanf,
// which reads it the same way, only slower.
const char* ScanPlainNumbers(const char* text, uint32_t* values, int count, uint32_t hexFields);

// Copies at most `size` characters of `text` into `dest`, NUL-padding the rest.
void CopyPadded(char* dest, size_t size, std::string_view text);
// The characters of a fixed field up to its first NUL.
std::string FieldText(const char* field, size_t size);
