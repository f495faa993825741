#pragma once
// The one place where model text (Windows-1252 bytes) meets wx strings, and
// where native file paths become wx strings and back.

#include <string>

#include <wx/string.h>

class wxWindow;

wxString FromCp1252(const std::string& bytes);
// Characters outside Windows-1252 become "?".
std::string ToCp1252(const wxString& text);
// The index of the first character of `text` that has no Windows-1252 form
// (ToCp1252 would make it "?"); wxString::npos when every one has.
size_t FirstCharWithoutCp1252(const wxString& text);

// A file-dialog filter of the classic form "name|pattern|...||" (Windows-1252)
// as wx takes it: without the closing bars.
wxString FileDialogFilter(const std::string& filter);

wxString FromNativePath(const std::string& path);

// `text` in lines no wider than `width` pixels in `window`'s font. Lines
// break after blanks; a word that fits a line is never broken. A word too
// long for a line (a file path) breaks where the line is full, after the
// last "/", "-" or "_" that fits (never after its first character), and a
// part with no such place where the line ends. Line ends in the text are
// kept.
wxString WrapToWidth(const wxWindow& window, const wxString& text, int width);
std::string ToNativePath(const wxString& path);
