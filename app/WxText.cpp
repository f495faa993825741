/*
 * Converts text between Windows-1252 bytes and wxString, and paths between the native file-name
 * encoding and wxString. Bytes below 0x80 and from 0xA0 up equal their code point; only 0x80..0x9F
 * go through the shared table, in both directions.
 */
#include "app/WxText.h"

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unused codes.
const wchar_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}

wxString FromCp1252(const std::string& bytes)
{
    wxString out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        // Unused codes in this range become U+FFFD, which ToCp1252 later writes as '?', so they do
        // not round-trip.
        if (c >= 0x80 && c <= 0x9F)
            out += wxUniChar(kHigh[c - 0x80] != 0 ? kHigh[c - 0x80] : 0xFFFD);
        else
            out += wxUniChar(static_cast<unsigned>(c));
    }
    return out;
}

std::string ToCp1252(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar ch : text) {
        unsigned v = ch.GetValue();
        if (v < 0x80 || (v >= 0xA0 && v <= 0xFF)) {
            out += static_cast<char>(v);
            continue;
        }
        char mapped = '?';
        // A linear search of the 32 entries; any character found nowhere, such as one above U+00FF
        // or a C1 control, stays '?'.
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] != 0 && kHigh[i] == static_cast<wchar_t>(v))
                mapped = static_cast<char>(0x80 + i);
        out += mapped;
    }
    return out;
}

wxString FromNativePath(const std::string& path)
{
    return wxString(path.c_str(), *wxConvFileName);
}

std::string ToNativePath(const wxString& path)
{
    const wxCharBuffer buf = path.fn_str();
    // An empty string when the conversion yields no buffer.
    return buf.data() != nullptr ? std::string(buf.data()) : std::string();
}
