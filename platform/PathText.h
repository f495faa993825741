#pragma once
// Paths as text: file names in messages, and the full form of a path. Paths
// are the file system's bytes (UTF-8 here), messages are Windows-1252 text
// like every model string. Also the conversions between Unicode (UTF-8,
// code points) and Windows-1252 that paths and imported texts share.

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

// UTF-8 bytes as Windows-1252 text. A character without a Windows-1252 form
// becomes `replacement`; so does a byte that starts no complete sequence,
// which counts as one character.
std::string Utf8ToCp1252(const std::string& bytes, char replacement);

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

// True where the program keeps file names as UTF-8 whatever the locale
// (Windows, whose file names are wide characters); false where they are the
// file system's own bytes.
bool PathsAreUtf8();
// A file name of the program's as a file-system path, and back.
std::filesystem::path PathFromString(const std::string& path);
std::string PathToString(const std::filesystem::path& path);
