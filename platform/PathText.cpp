/*
 * Converts between Windows-1252 bytes and Unicode code points, using a 32-entry table for
 * 0x80..0x9F and the same number everywhere else. UTF-8 and Windows-1252 strings are built from
 * these per-character mappings. The file-text variants keep the five codes the table marks unused
 * as the same number, so text round-trips; the message variant turns them into the replacement.
 * Utf8Check keeps its state across calls to Add.
 */
#include "platform/PathText.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unused codes.
// clang-format off
const uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
// clang-format on

}

uint32_t Cp1252ToCodePoint(unsigned char byte)
{
    // Outside 0x80..0x9F a byte is its own code point, e.g. 0xE9 gives U+00E9.
    if (byte < 0x80 || byte > 0x9F)
        return byte;
    return kHigh[byte - 0x80] != 0 ? kHigh[byte - 0x80] : 0xFFFD;
}

namespace {

// The Windows-1252 byte of a code point, or -1 when it has none.
int Cp1252Byte(uint32_t cp)
{
    // Anything outside the identity ranges is looked up by a linear search of the table, so a C1
    // control such as U+0081 finds no entry and gives -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

}

bool HasCp1252Form(uint32_t cp)
{
    return Cp1252Byte(cp) >= 0;
}

char CodePointToCp1252(uint32_t cp, char replacement)
{
    const int byte = Cp1252Byte(cp);
    return byte >= 0 ? static_cast<char>(byte) : replacement;
}

namespace {

bool IsUnusedCode(uint32_t code)
{
    return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
}

}

uint32_t Cp1252ToFileCodePoint(unsigned char byte)
{
    // Byte 0x81 gives code point 0x81 here, where Cp1252ToCodePoint gives U+FFFD.
    return IsUnusedCode(byte) ? byte : Cp1252ToCodePoint(byte);
}

char FileCodePointToCp1252(uint32_t cp, char replacement)
{
    return IsUnusedCode(cp) ? static_cast<char>(cp) : CodePointToCp1252(cp, replacement);
}

int Utf8ContinuationCount(unsigned char lead)
{
    if (lead < 0x80)
        return 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return -1;
}

namespace {

// Whether `next`, the byte after lead byte `lead`, continues a well-formed
// sequence: it rules out the overlong forms of the three- and four-byte
// leads, the surrogates and code points beyond U+10FFFF.
bool ContinuesLead(unsigned char lead, unsigned char next)
{
    // After 0xE0 the next byte must be 0xA0..0xBF, so E0 80 80, an overlong form, is rejected.
    unsigned char low = 0x80, high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
    return next >= low && next <= high;
}

// `fileText`: the unused codes come from their control characters.
std::string Utf8ToWindows1252(const std::string& bytes, char replacement, bool fileText)
{
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const int extra = Utf8ContinuationCount(c);
        // The lead's payload bits: the mask shrinks with the sequence length, giving 0x1F for a
        // two-byte lead and 0x07 for a four-byte one.
        uint32_t cp = extra > 0 ? (c & (0x3F >> extra)) : c;
        // The whole sequence must lie inside the string, so a sequence cut off at the end fails
        // here.
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < bytes.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            // Only the first continuation byte has a range that depends on the lead; the later
            // ones need only the 10xxxxxx pattern.
            valid = k == 1 ? ContinuesLead(c, cc) : (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!valid) {
            out += replacement;
            // Only the lead byte is consumed, so decoding resumes at the next byte: C3 41 gives
            // the replacement, then 'A'.
            ++i;
            continue;
        }
        out += fileText ? FileCodePointToCp1252(cp, replacement) : CodePointToCp1252(cp, replacement);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}

std::string Utf8ToCp1252(const std::string& bytes, char replacement)
{
    return Utf8ToWindows1252(bytes, replacement, true);
}

std::string Cp1252ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        const uint32_t cp = Cp1252ToFileCodePoint(static_cast<unsigned char>(c));
        // Every code point produced here is below U+10000, so one to three bytes always suffice.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

void Utf8Check::Add(const unsigned char* bytes, size_t n)
{
    for (size_t i = 0; i < n && m_valid; ++i) {
        const unsigned char b = bytes[i];
        // Only the first byte after a lead is checked against that lead; clearing m_lead gives the
        // later ones the plain pattern test. A sequence split between two Add calls is still
        // checked.
        if (m_pending > 0) {
            m_valid = m_lead != 0 ? ContinuesLead(m_lead, b) : (b & 0xC0) == 0x80;
            m_lead = 0;
            --m_pending;
        } else if (b >= 0x80) {
            m_beyondAscii = true;
            m_pending = Utf8ContinuationCount(b);
            // A byte that starts no sequence gives -1 and marks the stream invalid. After that,
            // this and every later Add reads nothing more.
            m_valid = m_pending > 0;
            m_lead = b;
        }
    }
}

std::string PathToMessageText(const std::string& path)
{
    // A file name is no text file: a control character in it has no form.
    return Utf8ToWindows1252(path, '?', false);
}

std::string FullPath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(PathFromString(path), error);
    // On failure the path comes back unchanged, not empty.
    if (error)
        return path;
    // lexically_normal resolves "." and ".." by name alone, without consulting the file system.
    return PathToString(full.lexically_normal());
}
