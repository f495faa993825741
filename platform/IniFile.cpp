#include "platform/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/FileSystemAtomic.h"
#include "platform/PathText.h"

namespace {

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names compare without regard to the case of ASCII letters, as the
// profile functions do in every locale.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The file as lines without their line ends. `unreadable` is set when the
// file is there but cannot be read, so that a write does not replace it;
// `marked` when the file began with a byte order mark.
std::vector<std::string> ReadLines(const std::string& path, bool* unreadable = nullptr,
                                   bool* marked = nullptr)
{
    std::vector<std::string> lines;
    const std::filesystem::path file = PathFromString(path);
    std::ifstream in(file, std::ios::binary);
    std::error_code error;
    if (unreadable != nullptr)
        *unreadable = !in && std::filesystem::exists(file, error);
    if (!in)
        return lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A file saved by an editor as UTF-8 may begin with a byte order mark.
        if (lines.empty() && line.rfind(kByteOrderMark, 0) == 0) {
            line.erase(0, 3);
            if (marked != nullptr)
                *marked = true;
        }
        lines.push_back(line);
    }
    return lines;
}

// "[Name]" gives true and the trimmed name.
bool IsSectionLine(const std::string& line, std::string& name)
{
    std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

// "Key=Value" gives true with the trimmed key and value.
bool IsKeyLine(const std::string& line, std::string& key, std::string& value)
{
    size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return !key.empty();
}

}

bool ParseSettingsInt(const std::string& text, int32_t& out)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* digits = p;
    if (*digits == '+' || *digits == '-')
        ++digits;
    if (*digits < '0' || *digits > '9')
        return false;
    errno = 0;
    long long v = std::strtoll(p, nullptr, 10);
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

std::string CIniFile::GetString(const std::string& section, const std::string& key,
                                const std::string& def) const
{
    // Only the first section of that name counts, as for a write.
    bool inSection = false;
    for (const std::string& line : ReadLines(m_path)) {
        std::string name, k, v;
        if (IsSectionLine(line, name)) {
            if (inSection)
                break;
            inSection = SameName(name, section);
            continue;
        }
        if (inSection && IsKeyLine(line, k, v) && SameName(k, key)) {
            // Quotes around a value are not part of it.
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            return v.size() > kMaxValue ? v.substr(0, kMaxValue) : v;
        }
    }
    return def.size() > kMaxValue ? def.substr(0, kMaxValue) : def;
}

int32_t CIniFile::GetInt(const std::string& section, const std::string& key, int32_t def) const
{
    std::string text = GetString(section, key, "");
    int32_t value = def;
    if (text.empty() || !ParseSettingsInt(text, value))
        return def;
    return value;
}

bool CIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    if (m_path.empty())
        return false;
    // A line break would end the entry early and let the rest of the text
    // stand as lines of their own.
    for (const std::string* text : {&section, &key, &value})
        if (text->find_first_of("\r\n") != std::string::npos)
            return false;
    bool unreadable = false;
    bool marked = false;
    std::vector<std::string> lines = ReadLines(m_path, &unreadable, &marked);
    if (unreadable)
        return false;
    const std::string entry = key + "=" + value;

    // Find the section; replace the key there or insert it after the
    // section's last key line.
    bool found = false;
    size_t i = 0;
    for (; i < lines.size(); ++i) {
        std::string name;
        if (IsSectionLine(lines[i], name) && SameName(name, section)) {
            found = true;
            break;
        }
    }
    if (found) {
        size_t insertAt = i + 1;
        for (size_t j = i + 1; j < lines.size(); ++j) {
            std::string name, k, v;
            if (IsSectionLine(lines[j], name))
                break;
            if (IsKeyLine(lines[j], k, v)) {
                if (SameName(k, key)) {
                    lines[j] = entry;
                    goto write;
                }
                insertAt = j + 1;
            }
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    } else {
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }

write:
    // The mark goes back where it was: dropped, it would let a second mark
    // behind it count as one and the first line be read another way.
    std::string text = marked ? kByteOrderMark : "";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return WriteFileReplacing(m_path, text);
}

bool CIniFile::WriteInt(const std::string& section, const std::string& key, int32_t value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(value));
    return WriteString(section, key, buf);
}
