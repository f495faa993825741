#include "ui/WxText.h"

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
