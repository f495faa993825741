/*
 * Keeps recently used paths newest first, never more than m_max of them. Add moves a path to the
 * front and trims the tail. Load and Save use the same numbered keys of one settings section, so a
 * saved list loads back in the same order.
 */
#include "document/RecentFileList.h"

#include <algorithm>

#include "platform/IniFile.h"

namespace {
const char kSection[] = "Recent File List";

std::string Key(size_t i)
{
    // Keys count from 1, so slot 0 is "File1".
    return "File" + std::to_string(i + 1);
}
}

void RecentFileList::Add(const std::string& path)
{
    if (path.empty())
        return;
    // Removing the path first makes a repeated path move to the front instead of being listed
    // twice.
    Remove(path);
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > m_max)
        m_files.resize(m_max);
}

void RecentFileList::Remove(const std::string& path)
{
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
}

void RecentFileList::Load(const CIniFile& ini)
{
    m_files.clear();
    for (size_t i = 0; i < m_max; ++i) {
        std::string path = ini.GetString(kSection, Key(i), "");
        if (!path.empty() && std::find(m_files.begin(), m_files.end(), path) == m_files.end())
            m_files.push_back(path);
    }
}

void RecentFileList::Save(CIniFile& ini) const
{
    // Every slot up to m_max is written, the unused ones as empty text, so entries left over from
    // a longer earlier list are cleared; Load skips empty values.
    for (size_t i = 0; i < m_max; ++i)
        ini.WriteString(kSection, Key(i), i < m_files.size() ? m_files[i] : std::string());
}

std::string RecentFileList::Label(size_t index) const
{
    if (index >= m_files.size())
        return {};
    // A "&" in a path would otherwise mark a mnemonic.
    std::string shown;
    for (char c : m_files[index]) {
        shown += c;
        if (c == '&')
            shown += '&';
    }
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" +
    // string here in the Windows build.
    std::string label = "&";
    // For example, index 0 holding "a&b" gives "&1 a&&b".
    label += std::to_string(index + 1);
    label += ' ';
    label += shown;
    return label;
}
