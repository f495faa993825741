#pragma once
// Paths as text: file names in messages, and the full form of a path. Paths
// are the file system's bytes (UTF-8 here), messages are Windows-1252 text
// like every model string. Also the conversions between Unicode (UTF-8,
// code points) and Windows-1252 that paths and imported texts share.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// The path as Windows-1252 text; characters that have no Windows-1252 form
// (and bytes that are not UTF-8) become "?".
std::string PathToMessageText(const std::string& path);

// The continuation bytes that follow a UTF-8 lead byte; -1 for a byte that
// starts no sequence (a continuation byte, the overlong leads 0xC0 and 0xC1,
// and 0xF5 to 0xFF).
int Utf8ContinuationCount(unsigned char lead);

// UTF-8 bytes as Windows-1252 text, as text files carry it (see
// FileCodePointToCp1252). A character without a Windows-1252 form becomes
// `replacement`; so does a byte that starts no complete well-formed sequence
// (an overlong form, a surrogate, beyond U+10FFFF), which counts as one
// character.
std::string Utf8ToCp1252(const std::string& bytes, char replacement);

// Windows-1252 text as UTF-8, as text files carry it: every byte comes back
// from Utf8ToCp1252 as it went out, the five unused codes too.
std::string Cp1252ToUtf8(const std::string& text);

// Whether a stream of bytes, taken whole, is UTF-8 holding at least one
// character beyond ASCII: how a text file without a byte-order mark is told
// from a Windows-1252 one, which is hardly ever valid UTF-8 once it holds
// such a character. Overlong forms, surrogates and code points beyond
// U+10FFFF are not UTF-8.
class Utf8Check {
public:
    void Add(const unsigned char* bytes, size_t n);
    void Add(const std::string& bytes)
    {
        Add(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    bool IsUtf8() const { return m_valid && m_pending == 0 && m_beyondAscii; }

private:
    int m_pending = 0;
    unsigned char m_lead = 0;  // until the byte after it is checked
    bool m_valid = true;
    bool m_beyondAscii = false;
};

// The path made absolute against the current folder, with "." and ".."
// parts resolved by name; an empty path stays empty.
std::string FullPath(const std::string& path);

// One Windows-1252 byte as a Unicode code point; the five unused codes give
// U+FFFD.
uint32_t Cp1252ToCodePoint(unsigned char byte);
// Whether a Unicode code point has a Windows-1252 form.
bool HasCp1252Form(uint32_t cp);
// A Unicode code point as a Windows-1252 byte; `replacement` when it has none.
char CodePointToCp1252(uint32_t cp, char replacement = '?');

// Windows-1252 as text files in Unicode carry it (the text table's CSV
// files): the five unused codes 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for
// the C1 control characters of the same number, as Windows' own conversion
// has them, so that a text goes out and comes back byte for byte. The
// functions above, which the user interface uses, give those codes no
// character and take no control character.
uint32_t Cp1252ToFileCodePoint(unsigned char byte);
char FileCodePointToCp1252(uint32_t cp, char replacement);

// True where the program keeps file names as UTF-8 whatever the locale
// (Windows, whose file names are wide characters); false where they are the
// file system's own bytes.
bool PathsAreUtf8();
// A file name of the program's as a file-system path, and back.
std::filesystem::path PathFromString(const std::string& path);
std::string PathToString(const std::filesystem::path& path);
