/*
 * Reads a firmware file in 64 KiB blocks, splits it at line feeds, drops trailing white space and
 * checks each line with CheckLine before keeping it, so one bad record refuses the whole file. The
 * first refused line is stored with its 1-based number and its problem, and ProblemText turns
 * these into the operator's message. A file without an end-of-file record is refused as a whole,
 * with line number 0.
 */
#include "transfer/FirmwareFile.h"

#include <optional>
#include <vector>

#include "platform/File.h"
#include "platform/HexDigit.h"
#include "res/ResString.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Value of the two hexadecimal digits at `at` and `at + 1`: "1F" gives 31. CheckLine calls it only
// after every character past ':' has been checked as hex.
unsigned ByteAt(const std::string& line, size_t at)
{
    return static_cast<unsigned>(HexDigitValue(line[at]) * 16 + HexDigitValue(line[at + 1]));
}

// A line longer than this is refused whatever follows, so nothing beyond it
// is kept: a file without line ends cannot fill the memory.
constexpr size_t kKeep = FirmwareFile::kMaxRecordChars + 1;

// Appending stops at kKeep, so an overlong line reaches CheckLine exactly one character longer
// than any record and is refused as TooLong.
void Keep(std::string& s, char c)
{
    if (s.size() < kKeep)
        s.push_back(c);
}

// What is wrong with the line of a problem; none for a problem of no line.
std::optional<StrId> ProblemTextId(FirmwareFile::Problem p)
{
    switch (p) {
    case FirmwareFile::Problem::TooLong: return StrId::IsLongerThanOneRecord;
    case FirmwareFile::Problem::BadChecksum: return StrId::HasAWrongChecksum;
    case FirmwareFile::Problem::NotHex: return StrId::HoldsCharactersThatAreNotHexadecimal;
    case FirmwareFile::Problem::NotARecord: return StrId::IsNotAnIntelHexRecord;
    case FirmwareFile::Problem::BadLength: return StrId::HasALengthFieldThatDoes;
    case FirmwareFile::Problem::AfterEnd: return StrId::FollowsTheEndOfFileRecord;
    default: return std::nullopt;
    }
}

}

FirmwareFile::Problem FirmwareFile::CheckLine(const std::string& line, bool& end)
{
    end = false;
    if (line.empty() || line[0] != ':')
        return Problem::NotARecord;
    if (line.size() > kMaxRecordChars)
        return Problem::TooLong;
    for (size_t i = 1; i < line.size(); ++i)
        if (HexDigitValue(line[i]) < 0)
            return Problem::NotHex;
    // A record is ':' and ten digits (count, address, type, checksum) plus two per data byte:
    // ":00000001FF" has 11 characters and count 0, so 11 + 2 × 0 matches.
    if (line.size() < 11 || (line.size() - 11) % 2 != 0 || 11 + 2 * ByteAt(line, 1) != line.size())
        return Problem::BadLength;
    // Taken over the whole record with its checksum byte, the sum is 0.
    if (CIHexRecord::Checksum(line.data(), line.size()) != 0)
        return Problem::BadChecksum;
    // The type byte sits at characters 7 and 8, and type 01 marks the end-of-file record.
    end = ByteAt(line, 7) == 0x01;
    return Problem::None;
}

bool FirmwareFile::Read(CFile& file)
{
    m_lines.clear();
    m_problem = Problem::None;
    m_problemLine = 0;

    std::string line;
    std::string blanks;  // white space not yet known to be trailing
    unsigned number = 0;
    bool sawEnd = false;
    // Takes the line just read; false when it refuses the file.
    auto take = [&](bool terminated) {
        // Every line counts, blank ones too, so the reported number matches the line in the file.
        ++number;
        blanks.clear();
        if (line.empty())
            return true;
        bool end = false;
        Problem p = CheckLine(line, end);
        // A record that is valid in itself is still refused once the end record has been seen.
        if (p == Problem::None && sawEnd)
            p = Problem::AfterEnd;
        if (p != Problem::None) {
            m_problem = p;
            m_problemLine = number;
            return false;
        }
        sawEnd = sawEnd || end;
        // A last line without a line feed is checked but not kept.
        if (terminated)
            m_lines.push_back(line);
        line.clear();
        return true;
    };

    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const size_t n = file.Read(buffer.data(), buffer.size());
        if (n == 0)
            break;
        for (size_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                if (!take(true))
                    return false;
            } else if (IsBlank(c)) {
                // Blanks are held back and joined to the line only when a non-blank follows.
                // Trailing ones, the CR of CR LF included, vanish, while leading or inner ones
                // stay and make the line fail.
                Keep(blanks, c);
            } else {
                for (char b : blanks)
                    Keep(line, b);
                blanks.clear();
                Keep(line, c);
            }
        }
    }
    if (!take(false))
        return false;
    if (!sawEnd) {
        m_problem = Problem::NoEndRecord;
        return false;
    }
    return true;
}

std::string FirmwareFile::ProblemText() const
{
    if (m_problem == Problem::NoEndRecord)
        return LoadResString(StrId::TheFirmwareFileCannotBeSentIt);
    const std::optional<StrId> what = ProblemTextId(m_problem);
    // Problem::None has no text, so the result is an empty string.
    if (!what)
        return {};
    return FormatNewString(LoadResString(StrId::TheFirmwareFileCannotBeSentLine).c_str(), m_problemLine,
                           LoadResString(*what).c_str());
}
