#include "ui/WxText.h"

#include <vector>

#include <wx/arrstr.h>
#include <wx/window.h>

#include "platform/PathText.h"

wxString FromCp1252(const std::string& bytes)
{
    wxString out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes)
        out += wxUniChar(Cp1252ToCodePoint(c));
    return out;
}

std::string ToCp1252(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar ch : text)
        out += CodePointToCp1252(ch.GetValue());
    return out;
}

size_t FirstCharWithoutCp1252(const wxString& text)
{
    size_t index = 0;
    for (wxUniChar ch : text) {
        if (!HasCp1252Form(ch.GetValue()))
            return index;
        ++index;
    }
    return wxString::npos;
}

wxString FromNativePath(const std::string& path)
{
    if (PathsAreUtf8())
        return wxString::FromUTF8(path.c_str());
    return wxString(path.c_str(), *wxConvFileName);
}

std::string ToNativePath(const wxString& path)
{
    // Where the system names files in wide characters, the program keeps
    // them as UTF-8; elsewhere as the file system's own bytes.
    if (PathsAreUtf8()) {
        const wxScopedCharBuffer utf8 = path.utf8_str();
        return utf8.data() != nullptr ? std::string(utf8.data(), utf8.length()) : std::string();
    }
    const wxCharBuffer buf = path.mb_str(*wxConvFileName);
    return buf.data() != nullptr ? std::string(buf.data()) : std::string();
}

wxString FileDialogFilter(const std::string& filter)
{
    size_t end = filter.size();
    while (end > 0 && filter[end - 1] == '|')
        --end;
    return FromCp1252(filter.substr(0, end));
}

namespace {

// The words of a line, each with the blanks that follow it.
std::vector<wxString> Words(const wxString& line)
{
    std::vector<wxString> words;
    wxString word;
    for (wxUniChar c : line) {
        if (c != ' ' && !word.empty() && word.Last() == ' ') {
            words.push_back(word);
            word.clear();
        }
        word += c;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// The longest start of `word` that ends at a place a word may break after
// ("/", "-", "_", not its first character) and fits `fits`; empty when none.
template <typename Fits>
wxString BreakHead(const wxString& word, Fits fits)
{
    for (size_t n = word.length(); n >= 2; --n) {
        const wxUniChar c = word[n - 1];
        if ((c == '/' || c == '-' || c == '_') && fits(word.Left(n)))
            return word.Left(n);
    }
    return wxString();
}

}

wxString WrapToWidth(const wxWindow& window, const wxString& text, int width)
{
    auto fits = [&](const wxString& s) { return window.GetTextExtent(s).GetWidth() <= width; };
    wxString out;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (size_t l = 0; l < lines.size(); ++l) {
        if (l > 0)
            out += '\n';
        wxString current;
        auto endLine = [&] {
            current.Trim();
            out += current + '\n';
            current.clear();
        };
        for (const wxString& word : Words(lines[l])) {
            if (fits(current + wxString(word).Trim())) {
                current += word;
                continue;
            }
            // A word that fits a line of its own begins the next line.
            if (fits(wxString(word).Trim())) {
                endLine();
                current = word;
                continue;
            }
            // A word wider than a line (a file path) breaks where the line
            // is full, at the last "/", "-" or "_" that fits, else where the
            // line ends.
            wxString rest = word;
            while (!fits(current + wxString(rest).Trim())) {
                const wxString head = BreakHead(rest, [&](const wxString& s) { return fits(current + s); });
                if (!head.empty()) {
                    current += head;
                    rest = rest.Mid(head.length());
                    endLine();
                } else if (!current.empty()) {
                    endLine();
                } else {
                    size_t n = 1;
                    while (n < rest.length() && fits(rest.Left(n + 1)))
                        ++n;
                    current = rest.Left(n);
                    rest = rest.Mid(n);
                    endLine();
                }
            }
            current += rest;
        }
        current.Trim();
        out += current;
    }
    return out;
}
