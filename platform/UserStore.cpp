#include "platform/UserStore.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/FileSystemAtomic.h"

namespace {
const char kSection[] = "Values";
}

std::string UserStore::ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* pw = getpwuid(getuid());
        home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/')
        return {};
    return std::string(home) + "/.config";
}

bool UserStore::Open(const std::string& key)
{
    m_open = false;
    std::string base = ConfigHome();
    if (base.empty())
        return false;
    // "Software\Maker\Program": the first part names no folder of its own.
    std::string rel = key;
    for (char& c : rel)
        if (c == '\\')
            c = '/';
    if (rel.rfind("Software/", 0) == 0)
        rel.erase(0, 9);
    // Only plain name parts; a part such as ".." never reaches the path.
    std::string clean;
    size_t start = 0;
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
    size_t slash = clean.rfind('/');
    std::string folder = base + clean.substr(0, slash);
    if (!MakeFolders(folder))
        return false;
    m_file.SetPath(base + clean + ".ini");
    m_open = true;
    return true;
}

std::string UserStore::GetValue(const std::string& name, size_t maxChars) const
{
    if (!m_open)
        return {};
    std::string v = m_file.GetString(kSection, name, "");
    return v.size() > maxChars ? v.substr(0, maxChars) : v;
}

bool UserStore::SetValue(const std::string& name, const std::string& value)
{
    return m_open && m_file.WriteString(kSection, name, value);
}
