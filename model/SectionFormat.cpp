/*
 * Provides the text helpers shared by the section readers and writers. They cover formatted and
 * plain writes to a CFile, hand-made number formatting into a caller's buffer, trimming, stepping
 * back over a line, scanning runs of plain numbers, and copying to and from fixed-size char
 * fields. The Put functions write without bounds checks and return the new end. Callers therefore
 * size their buffer first and chain the calls.
 */
#include "model/SectionFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/HexDigit.h"

void WriteFormat(CFile& file, const char* format, ...)
{
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    // vsnprintf uses up the argument list, so a copy is kept for a second pass when the text does
    // not fit in 256 bytes.
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return;
    }
    // n is the full length without the terminator. A length of 255 fits the small buffer, while
    // 256 needs a vector of n + 1.
    if (static_cast<size_t>(n) < sizeof small) {
        va_end(again);
        file.Write(small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, again);
    va_end(again);
    file.Write(big.data(), static_cast<size_t>(n));
}

namespace {

const char kBlanks[PutSlack + 1] = "                ";
const char kZeros[PutSlack + 1] = "0000000000000000";

// `count` copies of the fill character: up to the slack in one fixed-size
// store, which needs no library call.
char* PutFill(char* p, int count, const char (&fill)[PutSlack + 1])
{
    if (count <= 0)
        return p;
    // All 16 fill bytes are stored even when fewer are needed, so the buffer needs PutSlack bytes
    // of room past the current end. The extra bytes are later overwritten or lie past the text.
    if (count <= PutSlack) {
        std::memcpy(p, fill, PutSlack);
        return p + count;
    }
    for (int i = 0; i < count; ++i)
        *p++ = fill[0];
    return p;
}

int DecimalDigits(uint32_t value)
{
    // Zero counts as having no digits. PutDecimal with precision 1 then writes a single 0, and
    // with precision 0 writes nothing.
    if (value == 0)
        return 0;
    return 1 + (value >= 10u) + (value >= 100u) + (value >= 1000u) + (value >= 10000u) + (value >= 100000u) +
           (value >= 1000000u) + (value >= 10000000u) + (value >= 100000000u) + (value >= 1000000000u);
}

}  // namespace

char* PutDecimal(char* p, uint32_t value, int width, int precision, bool zeroPad)
{
    // A precision of 0 writes no digit for the value 0, as printf does.
    const int digits = DecimalDigits(value);
    // For value 42, width 5 and precision 3: digits is 2 and shown is 3. Two fill characters come
    // first, then one padding zero, giving "  042", or "00042" with zeroPad.
    const int shown = digits > precision ? digits : precision;
    p = PutFill(p, width - shown, zeroPad ? kZeros : kBlanks);
    p = PutFill(p, shown - digits, kZeros);
    char* const end = p + digits;
    // The digits are written backwards from end.
    for (char* q = end; value != 0; value /= 10)
        *--q = static_cast<char>('0' + value % 10);
    return end;
}

char* PutAltHex(char* p, uint32_t value, int precision)
{
    int digits = 0;
    for (uint32_t rest = value; rest != 0; rest >>= 4)
        ++digits;
    // As with printf's %#x, zero gets no "0x" prefix. 0 with precision 2 writes "00", and 26 with
    // precision 4 writes "0x001a".
    if (value != 0)
        p = PutText(p, "0x");
    p = PutFill(p, precision - digits, kZeros);
    char* const end = p + digits;
    for (char* q = end; value != 0; value >>= 4)
        *--q = "0123456789abcdef"[value & 15];
    return end;
}

void WriteText(CFile& file, const std::string& text)
{
    if (!text.empty())
        file.Write(text.data(), text.size());
}

void GiveBackLine(CFile& file, const std::string& line)
{
    // Steps back the line's length plus one byte for its line end. Near the start of the file it
    // stops at 0.
    uint64_t back = line.size() + 1;
    uint64_t pos = file.GetPosition();
    file.Seek(static_cast<int64_t>(back > pos ? 0 : pos - back), SeekFrom::Begin);
}

std::string TrimChars(const std::string& text, const char* chars)
{
    size_t first = text.find_first_not_of(chars);
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(chars);
    // Text made only of the given characters gives an empty string, and "  ab \r\n" gives "ab".
    return text.substr(first, last - first + 1);
}

std::string TrimBlanks(const std::string& text)
{
    return TrimChars(text, " \t\r\n");
}

bool IsBlankLine(const std::string& line)
{
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

const char* ScanPlainNumbers(const char* text, uint32_t* values, int count, uint32_t hexFields)
{
    const char* p = text;
    while (IsScanSpace(*p))
        ++p;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (!IsScanSpace(*p))
                return nullptr;
            while (IsScanSpace(*p))
                ++p;
        }
        const bool hex = (hexFields >> i) & 1;
        // The prefix is taken only when a hex digit follows it, so "0x" followed by a space fails
        // the whole scan.
        if (hex && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            if (HexDigitValue(p[2]) < 0)
                return nullptr;
            p += 2;
        }
        // Up to 8 hexadecimal or 9 decimal digits cannot overflow 32 bits.
        const char* first = p;
        uint32_t value = 0;
        if (hex) {
            for (int d; (d = HexDigitValue(*p)) >= 0; ++p)
                value = value * 16 + static_cast<uint32_t>(d);
            if (p == first || p - first > 8)
                return nullptr;
        } else {
            // As unsigned, characters below '0' wrap to large values, so this one comparison
            // accepts only '0' to '9'.
            for (; static_cast<unsigned>(*p - '0') < 10; ++p)
                value = value * 10 + static_cast<uint32_t>(*p - '0');
            // A tenth decimal digit, or a ninth hex digit above, returns null rather than risking
            // overflow. A sign or a missing number does the same.
            if (p == first || p - first > 9)
                return nullptr;
        }
        values[i] = value;
    }
    // The result points just past the last number, so callers can check for the end of the text or
    // for trailing text.
    return p;
}

void CopyPadded(char* dest, size_t size, std::string_view text)
{
    size_t n = text.size() < size ? text.size() : size;
    std::memcpy(dest, text.data(), n);
    // Longer text is cut to size with no terminator, and shorter text is zero-filled. "ab" copied
    // into 4 bytes gives a, b, 0, 0.
    std::memset(dest + n, 0, size - n);
}

std::string FieldText(const char* field, size_t size)
{
    size_t n = 0;
    // Stops at the first NUL or after size bytes, so a field filled to its edge without a
    // terminator is still read.
    while (n < size && field[n] != '\0')
        ++n;
    return std::string(field, n);
}
