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

// The pieces a line may break after: each ends with a blank, "/", "-" or
// "_", or at the end of the text.
std::vector<wxString> BreakPieces(const wxString& line)
{
    std::vector<wxString> pieces;
    wxString piece;
    for (wxUniChar c : line) {
        piece += c;
        if (c == ' ' || c == '/' || c == '-' || c == '_') {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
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
        for (const wxString& piece : BreakPieces(lines[l])) {
            if (fits(current + wxString(piece).Trim())) {
                current += piece;
                continue;
            }
            if (!current.empty())
                endLine();
            // A piece wider than a line is cut where the line is full.
            wxString rest = piece;
            while (!fits(wxString(rest).Trim()) && rest.length() > 1) {
                size_t n = 1;
                while (n < rest.length() && fits(rest.Left(n + 1)))
                    ++n;
                current = rest.Left(n);
                endLine();
                rest = rest.Mid(n);
            }
            current = rest;
        }
        current.Trim();
        out += current;
    }
    return out;
}
