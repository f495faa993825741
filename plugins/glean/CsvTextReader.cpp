#include "plugins/glean/CsvTextReader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/File.h"
#include "platform/PathText.h"

namespace {

// Longest line kept; the rest of a longer line is read and dropped, so that a
// file without line ends cannot take unbounded memory.
constexpr size_t kMaxLine = 64 * 1024;
constexpr size_t kFieldChars = TextImportRecord::FieldSize - 1;
// Stands for a converted character that has no Windows-1252 form until the
// record is filled. No line holds this byte: a line ends at it.
constexpr char kNoForm = '\n';

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

bool SameText(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void SetField(TextImportRecord& record, int field, const std::string& text)
{
    if (field < 0 || field >= TextImportRecord::FieldCount)
        return;
    std::memset(record.Fields[field], 0, TextImportRecord::FieldSize);
    std::memcpy(record.Fields[field], text.data(), text.size() < kFieldChars ? text.size() : kFieldChars);
}

// Whether a cell holds a character: blanks and control bytes (a NUL, say)
// are none, a character without a Windows-1252 form is one.
bool HoldsCharacter(const std::string& cell)
{
    for (char c : cell) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == kNoForm || (u > 0x20 && u != 0x7F))
            return true;
    }
    return false;
}

uint16_t TypeCodeOf(const std::string& text)
{
    static const struct {
        const char* name;
        uint16_t code;
    } kTypes[] = {{"Zone", 199}, {"Output", 243}, {"External", 226}, {"AE", 242}, {"Input", 244}};
    for (const auto& t : kTypes)
        if (SameText(text, t.name))
            return t.code;
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
        unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
        if (value <= 0xFFFF)
            return static_cast<uint16_t>(value);
    }
    return 199;
}

}  // namespace

void CsvTextReader::SetOption(int option, int value)
{
    if (option == TextReaderOption::TextPosition && value >= 1 && value <= 6)
        m_textPosition = value;
}

void CsvTextReader::SplitText(const std::string& text, size_t first, size_t second, bool wrap,
                              std::string& part1, std::string& part2)
{
    std::string t = Trim(text);
    size_t cut = first;
    if (t.size() <= first) {
        cut = t.size();
    } else if (wrap) {
        // The last blank within the first part ends it; a word that does
        // not fit a whole line is cut.
        size_t blank = t.rfind(' ', first);
        if (blank != std::string::npos && blank > 0)
            cut = blank;
    }
    part1 = Trim(t.substr(0, cut));
    std::string rest = cut < t.size() ? Trim(t.substr(cut)) : std::string();
    part2 = rest.substr(0, second < rest.size() ? second : rest.size());
}

void CsvTextReader::DetectEncoding(CFile& file)
{
    unsigned char head[3] = {};
    const size_t n = file.Read(head, sizeof head);
    int64_t start = 0;
    if (n >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
        m_encoding = Encoding::Utf8;
        start = 3;
    } else if (n >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
        m_encoding = Encoding::Utf16LE;
        start = 2;
    } else if (n >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
        m_encoding = Encoding::Utf16BE;
        start = 2;
    } else {
        // Without a mark the whole file decides: a Windows-1252 text is
        // hardly ever valid UTF-8 once it holds a character beyond ASCII.
        Utf8Check check;
        check.Add(head, n);
        unsigned char chunk[4096];
        size_t got;
        while ((got = file.Read(chunk, sizeof chunk)) > 0)
            check.Add(chunk, got);
        m_encoding = check.IsUtf8() ? Encoding::Utf8 : Encoding::Cp1252;
    }
    file.Seek(start, SeekFrom::Begin);
}

bool CsvTextReader::ReadLine(CFile& file, std::string& line) const
{
    line.clear();
    bool any = false;
    auto put = [&line](char c) {
        if (line.size() < kMaxLine)
            line += c;
    };
    if (m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE) {
        const bool little = m_encoding == Encoding::Utf16LE;
        unsigned char unit[2];
        uint32_t high = 0;  // a high surrogate waiting for its pair
        while (file.Read(unit, 2) == 2) {
            any = true;
            const uint32_t u = little ? uint32_t(unit[0] | (unit[1] << 8))
                                      : uint32_t((unit[0] << 8) | unit[1]);
            if (u >= 0xD800 && u <= 0xDBFF) {
                if (high != 0)
                    put(kNoForm);
                high = u;
                continue;
            }
            if (u >= 0xDC00 && u <= 0xDFFF) {
                // A pair is one character beyond U+FFFF, a lone half none:
                // neither has a Windows-1252 form.
                put(kNoForm);
                high = 0;
                continue;
            }
            if (high != 0) {
                put(kNoForm);
                high = 0;
            }
            if (u == '\n')
                break;
            put(FileCodePointToCp1252(u, kNoForm));
        }
        if (high != 0)
            put(kNoForm);
    } else {
        char c;
        while (file.Read(&c, 1) == 1) {
            any = true;
            if (c == '\n')
                break;
            put(c);
        }
        if (m_encoding == Encoding::Utf8)
            line = Utf8ToCp1252(line, kNoForm);  // a byte that starts no sequence has no form either
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

std::vector<std::string> CsvTextReader::SplitCells(const std::string& line) const
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    size_t cellStart = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"' && i == cellStart) {
            // Only a quote that opens a cell quotes it; anywhere else it is
            // a character of the text (12" Rohr).
            quoted = true;
        } else if (c == m_separator) {
            cellStart = i + 1;
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

void CsvTextReader::ReadHeadings(const std::string& line, const DlgInfo& info)
{
    m_separator = ';';
    if (line.find(';') == std::string::npos) {
        if (line.find('\t') != std::string::npos)
            m_separator = '\t';
        else if (line.find(',') != std::string::npos)
            m_separator = ',';
    }
    m_headings.clear();
    const int columns = info.ColumnCount < 0                         ? 0
                        : info.ColumnCount > DlgInfo::TitleCount - 2 ? DlgInfo::TitleCount - 2
                                                                     : info.ColumnCount;
    for (const std::string& heading : SplitCells(line)) {
        const std::string cell = Trim(heading);
        Heading h;
        for (int c = 0; c < columns && h.kind == Ignore; ++c) {
            char title[DlgInfo::TitleSize];
            std::memcpy(title, info.ColumnTitles[c], DlgInfo::TitleSize);
            title[DlgInfo::TitleSize - 1] = '\0';
            if (title[0] != '\0' && SameText(cell, title)) {
                h.kind = Column;
                h.column = c;
                // The display texts keep their blanks: they place the text
                // on the display, and the table's export writes them so.
                h.keepBlanks = c == info.ZoneDetColumn || c == info.Text1Column || c == info.Text2Column;
            }
        }
        if (h.kind == Ignore) {
            if (SameText(cell, "Sys.Adr."))
                h.kind = SystemAddress;
            else if (SameText(cell, "Type"))
                h.kind = Type;
            else if (SameText(cell, "Text"))
                h.kind = Text;
            else if (SameText(cell, "Text1"))
                h.kind = Text1;
            else if (SameText(cell, "Text2"))
                h.kind = Text2;
        }
        m_headings.push_back(h);
    }
}

void CsvTextReader::Distribute(const std::string& text, const std::string& text1, const std::string& text2,
                               bool haveLines, const DlgInfo& info, std::string cells[]) const
{
    int start = info.Line1TextStart;
    if (start < 1 || start > 21)
        start = 10;
    const size_t zoneDetChars = static_cast<size_t>(start - 1);
    const size_t line1TextChars = static_cast<size_t>(21 - start);
    std::string& zoneDet = cells[info.ZoneDetColumn % TextImportRecord::FieldCount];
    std::string& line1 = cells[info.Text1Column % TextImportRecord::FieldCount];
    std::string& line2 = cells[info.Text2Column % TextImportRecord::FieldCount];

    // Options 3 and 4 place a whole display line 1: its first part stands
    // where the zone/detector text would be.
    auto placeWholeLine1 = [&](const std::string& whole) {
        zoneDet = whole.substr(0, zoneDetChars < whole.size() ? zoneDetChars : whole.size());
        line1 = whole.size() > zoneDetChars ? whole.substr(zoneDetChars, line1TextChars) : std::string();
    };

    std::string a, b;
    if (haveLines) {
        if (m_textPosition == 3 || m_textPosition == 4)
            placeWholeLine1(text1.substr(0, 20));
        else
            line1 = text1;
        line2 = text2;
        return;
    }
    switch (m_textPosition) {
    case 1: line2 = Trim(text).substr(0, 20); break;
    case 2:
        SplitText(text, line1TextChars, 20, true, a, b);
        line1 = a;
        line2 = b;
        break;
    case 3:
    case 4:
        SplitText(text, 20, 20, m_textPosition == 3, a, b);
        placeWholeLine1(a);
        line2 = b;
        break;
    default:  // 5 and 6: lines 2 and 3 of the three-line display
        SplitText(text, 20, 20, m_textPosition == 5, a, b);
        line1 = a;
        line2 = b;
        break;
    }
}

bool CsvTextReader::ReadRecord(CFile* file, TextImportRecord* record, const DlgInfo* info)
{
    if (file == nullptr || record == nullptr || info == nullptr)
        return false;
    std::string line;
    try {
        if (file->GetPosition() == 0) {
            DetectEncoding(*file);
            if (!ReadLine(*file, line))
                return false;
            ReadHeadings(line, *info);
        }
        if (!ReadLine(*file, line))
            return false;
    } catch (const std::exception&) {
        return false;
    }

    std::vector<std::string> values = SplitCells(line);
    std::string cells[TextImportRecord::FieldCount];
    std::string text, text1, text2, systemAddress;
    bool haveText = false, haveLines = false, any = false;
    uint16_t type = 199;
    for (size_t i = 0; i < values.size() && i < m_headings.size(); ++i) {
        // A line of nothing but control bytes holds no entry.
        if (HoldsCharacter(values[i]))
            any = true;
        // A NUL would end the record's field in the middle of the cell (or
        // empty the entry's code field, which drops the entry): it is a
        // character without a form, like any other.
        for (char& c : values[i])
            if (c == '\0')
                c = kNoForm;
        const std::string trimmed = Trim(values[i]);
        const std::string v = m_headings[i].keepBlanks ? values[i] : trimmed;
        switch (m_headings[i].kind) {
        case Column: cells[m_headings[i].column] = v; break;
        case SystemAddress: systemAddress = v; break;
        case Type: type = TypeCodeOf(v); break;
        case Text:
            text = v;
            haveText = true;
            break;
        case Text1:
            text1 = v;
            haveLines = true;
            break;
        case Text2:
            text2 = v;
            haveLines = true;
            break;
        case Ignore: break;
        }
    }
    static const TextCharacterSet kSets[] = {TextCharacterSet::Windows1252, TextCharacterSet::Utf8,
                                             TextCharacterSet::Utf16, TextCharacterSet::Utf16};
    record->SetCharacterSet(kSets[static_cast<int>(m_encoding)]);
    if (!any)
        return true;  // an empty line: a record without an entry
    if (haveText || haveLines)
        Distribute(text, text1, text2, haveLines, *info, cells);
    // Field 0 carries the entry; a file without a code column still gives
    // entries, with a code text the editor replaces by its first meaning.
    if (cells[0].empty())
        cells[0] = "general";
    for (int i = 0; i < TextImportRecord::SystemAddressField; ++i)
        SetField(*record, i, cells[i]);
    SetField(*record, TextImportRecord::SystemAddressField, systemAddress.empty() ? "0" : systemAddress);
    record->SetTypeCode(type);
    // Only what the entry takes counts: not cells of ignored columns, nor
    // what did not fit a field.
    unsigned replaced = 0;
    for (int f = 0; f < TextImportRecord::TypeField; ++f)
        for (char& c : record->Fields[f])
            if (c == kNoForm) {
                c = '?';
                ++replaced;
            }
    record->SetReplacedCount(static_cast<uint16_t>(replaced < 0xFFFF ? replaced : 0xFFFF));
    return true;
}
