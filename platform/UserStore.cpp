/*
 * Open turns a backslash key into a relative path below ConfigHome and drops a leading "Software"
 * part. It refuses "." and "..", creates the folder, points the ini file at that path plus ".ini",
 * and then opens the system's side. GetValue and SetValue work only while the store is open, and
 * Open first closes any earlier key.
 */
#include "platform/UserStore.h"

#include "platform/FileSystemAtomic.h"

bool UserStore::Open(const std::string& key)
{
    Close();
    std::string base = ConfigHome();
    if (base.empty())
        return false;
    // "Software\Maker\Program": the first part names no folder of its own.
    std::string rel = key;
    for (char& c : rel)
        if (c == '\\')
            c = '/';
    // rfind at position 0 tests for the prefix, and 9 is the length of "Software/".
    if (rel.rfind("Software/", 0) == 0)
        rel.erase(0, 9);
    // Only plain name parts; a part such as ".." never reaches the path.
    std::string clean;
    size_t start = 0;
    // Empty parts from doubled or trailing slashes are skipped, and the <= still takes the part
    // that ends at the string's end.
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos)
            end = rel.size();
        std::string part = rel.substr(start, end - start);
        if (!part.empty()) {
            if (part == "." || part == "..")
                return false;
            clean += "/" + part;
        }
        start = end + 1;
    }
    if (clean.empty())
        return false;
    // clean always begins with '/'. For "/Norvik/Kestrel-Win" the folder becomes base + "/Norvik"
    // and the file base + "/Norvik/Kestrel-Win.ini".
    size_t slash = clean.rfind('/');
    std::string folder = base + clean.substr(0, slash);
    if (!MakeFolders(folder))
        return false;
    m_file.SetPath(base + clean + ".ini");
    if (!OpenSystemKey(key))
        return false;
    m_open = true;
    return true;
}

std::string UserStore::GetValue(const std::string& name, size_t maxChars) const
{
    if (!m_open)
        return {};
    std::string v = ReadValue(name);
    // The cut counts bytes of the UTF-8 text.
    return v.size() > maxChars ? v.substr(0, maxChars) : v;
}

bool UserStore::SetValue(const std::string& name, const std::string& value)
{
    return m_open && WriteValue(name, value);
}

void UserStore::Close()
{
    if (m_open)
        CloseSystemKey();
    m_open = false;
}
