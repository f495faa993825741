#include "model/TextLine.h"

#include <array>
#include <climits>

#include <boost/regex.hpp>

#include "model/RegexLine.h"
#include "platform/HexDigit.h"

namespace {

// The pattern's character classes in the classic locale, as bits of a table.
enum : uint8_t {
    Space = 1,       // \s
    Digit = 2,       // \d
    HexDigit = 4,    // [[:xdigit:]]
    Separator = 8,   // where "^" and "$" see a line break
    EndsLine1 = 16,  // not in [^@\n\r$]
    EndsLine2 = 32,  // not in [^#\n\r$]
};

constexpr std::array<uint8_t, 256> MakeClasses()
{
    std::array<uint8_t, 256> t{};
    for (int c : {' ', '\t', '\n', '\v', '\f', '\r'})
        t[c] |= Space;
    for (int c = '0'; c <= '9'; ++c)
        t[c] |= Digit | HexDigit;
    for (int c = 0; c < 6; ++c)
        t['a' + c] |= HexDigit, t['A' + c] |= HexDigit;
    for (int c : {'\n', '\r', '\f'})
        t[c] |= Separator;
    for (int c : {'@', '\n', '\r', '$'})
        t[c] |= EndsLine1;
    for (int c : {'#', '\n', '\r', '$'})
        t[c] |= EndsLine2;
    return t;
}

constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

bool Is(unsigned char c, uint8_t classes)
{
    return (kClasses[c] & classes) != 0;
}

bool IsSpace(unsigned char c)
{
    return Is(c, Space);
}

bool IsSeparator(unsigned char c)
{
    return Is(c, Separator);
}

class Matcher {
public:
    explicit Matcher(std::string_view s) : m_s(s), m_n(s.size()) {}

    // "^" holds at p: the start of the text, or just after a line break
    // that is not the CR of a CR LF.
    bool StartOfLineAt(size_t p) const
    {
        if (p == 0)
            return true;
        if (!IsSeparator(At(p - 1)))
            return false;
        return !(At(p - 1) == '\r' && p < m_n && At(p) == '\n');
    }

    bool MatchFrom(size_t p, TextLineParts& parts) const
    {
        parts = TextLineParts{};
        if (!Digits(p, parts.index) || !Spaces(p))
            return false;
        for (int k = 0; k < 5; ++k) {
            // "(0x)?" takes the prefix whenever a hex digit follows it: without
            // it, the digit run "0" would meet the "x" where blanks must follow.
            if (p + 1 < m_n && At(p) == '0' && At(p + 1) == 'x') {
                size_t q = p + 2;
                if (!Run(q, HexDigit, parts.addressDigits[k]))
                    return false;
                parts.addressHex[k] = true;
                p = q;
            } else if (!Run(p, HexDigit, parts.addressDigits[k])) {
                return false;
            }
            if (!Spaces(p))
                return false;
        }
        if (!Digits(p, parts.line1Mode) || !Spaces(p) || !Digits(p, parts.line2Flag) || !Spaces(p))
            return false;
        if (p >= m_n || At(p) != '@')
            return false;
        const size_t line1 = ++p;
        while (p < m_n && !Is(At(p), EndsLine1))
            ++p;
        if (p >= m_n || At(p) != '@')
            return false;
        parts.line1 = m_s.substr(line1, p - line1);
        return MatchTail(p + 1, parts);
    }

private:
    unsigned char At(size_t p) const { return static_cast<unsigned char>(m_s[p]); }

    // A greedy run of one or more characters of a class. The classes that
    // follow one another in the pattern are disjoint, so a shorter run never
    // lets the rest match: no backtracking is needed.
    bool Run(size_t& p, uint8_t classes, std::string_view& run) const
    {
        const size_t begin = p;
        while (p < m_n && Is(At(p), classes))
            ++p;
        run = m_s.substr(begin, p - begin);
        return p > begin;
    }
    bool Digits(size_t& p, std::string_view& run) const { return Run(p, Digit, run); }
    bool Spaces(size_t& p) const
    {
        std::string_view ignored;
        return Run(p, Space, ignored);
    }

    // "$" holds at p: the end of the text, or a line break that is not the
    // LF of a CR LF.
    bool EndOfLineAt(size_t p) const
    {
        if (p == m_n)
            return true;
        return IsSeparator(At(p)) && !(p > 0 && At(p - 1) == '\r' && At(p) == '\n');
    }

    // "\s*$" from p.
    bool BlanksToEndOfLine(size_t p) const
    {
        for (;; ++p) {
            if (EndOfLineAt(p))
                return true;
            if (!IsSpace(At(p)))
                return false;
        }
    }

    // "([^#\n\r$]*)(?:#\s*(\d+),(\d+))?\s*$" from t. Line 2 is the longest
    // run for which the rest matches: first the full run with the entry type
    // and system address, then the full run and every shorter one without.
    bool MatchTail(size_t t, TextLineParts& parts) const
    {
        size_t e = t;
        while (e < m_n && !Is(At(e), EndsLine2))
            ++e;
        if (e < m_n && At(e) == '#') {
            size_t q = e + 1;
            while (q < m_n && IsSpace(At(q)))
                ++q;
            std::string_view type, address;
            if (Digits(q, type) && q < m_n && At(q) == ',' && Digits(++q, address) && BlanksToEndOfLine(q)) {
                parts.line2 = m_s.substr(t, e - t);
                parts.hasTypeAndAddress = true;
                parts.entryType = type;
                parts.systemAddress = address;
                return true;
            }
        }
        // Without the optional part: the longest p <= e from which blanks
        // lead to an end of line. The end of the text is one.
        if (e == m_n) {
            parts.line2 = m_s.substr(t);
            return true;
        }
        // Scanning down from the end of the text tells for each p whether
        // they do, from the answer for p + 1.
        bool reaches = true;
        for (size_t p = m_n; p > t;) {
            --p;
            reaches = EndOfLineAt(p) || (IsSpace(At(p)) && reaches);
            if (p <= e && reaches) {
                parts.line2 = m_s.substr(t, p - t);
                return true;
            }
        }
        return false;
    }

    std::string_view m_s;
    size_t m_n;
};

// A line too long for the Matcher, taken apart by the pattern itself. A line
// that drives the engine past its complexity limit does not match.
bool MatchByPattern(std::string_view line, TextLineParts& parts)
{
    parts = TextLineParts{};
    boost::cmatch m;
    if (!MatchLine(line, m, TextLinePattern(), RegexMode::Search))
        return false;
    auto group = [&](int i) {
        return line.substr(static_cast<size_t>(m.position(i)), static_cast<size_t>(m.length(i)));
    };
    parts.index = group(1);
    for (int k = 0; k < 5; ++k) {
        parts.addressHex[k] = m[2 * k + 2].matched;
        parts.addressDigits[k] = group(2 * k + 3);
    }
    parts.line1Mode = group(12);
    parts.line2Flag = group(13);
    parts.line1 = group(14);
    parts.line2 = group(15);
    parts.hasTypeAndAddress = m[16].matched;
    if (parts.hasTypeAndAddress) {
        parts.entryType = group(16);
        parts.systemAddress = group(17);
    }
    return true;
}

}  // namespace

bool MatchTextLine(std::string_view line, TextLineParts& parts)
{
    if (line.size() > MaxMatchedTextLine)
        return MatchByPattern(line, parts);
    Matcher matcher(line);
    // A search: the first start of a line at which the whole pattern matches.
    for (size_t p = 0; p < line.size(); ++p) {
        if (matcher.StartOfLineAt(p) && matcher.MatchFrom(p, parts))
            return true;
    }
    parts = TextLineParts{};
    return false;
}

unsigned long DigitsValue(std::string_view digits, int base)
{
    const unsigned long b = static_cast<unsigned long>(base);
    const unsigned long last = ULONG_MAX / b;  // the largest value one more digit fits
    unsigned long value = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0 || digit >= base)
            break;
        const unsigned long d = static_cast<unsigned long>(digit);
        if (value > last || value * b > ULONG_MAX - d)
            return ULONG_MAX;  // strtoul saturates; the rest are digits too
        value = value * b + d;
    }
    return value;
}

const boost::regex& TextLinePattern()
{
    static const boost::regex pattern(
        "^(\\d+)\\s+(0x)?([[:xdigit:]]+)\\s+(0x)?([[:xdigit:]]+)\\s+(0x)?([[:xdigit:]]+)\\s+"
        "(0x)?([[:xdigit:]]+)\\s+(0x)?([[:xdigit:]]+)\\s+(\\d+)\\s+(\\d+)\\s+"
        "@([^@\\n\\r$]*)@([^#\\n\\r$]*)(?:#\\s*(\\d+),(\\d+))?\\s*$",
        boost::regex::perl);
    return pattern;
}
