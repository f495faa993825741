#pragma once
// The recent-file list of the File menu: at most eight paths, newest first,
// kept in the per-user settings between runs.

#include <string>
#include <vector>

class CIniFile;

class RecentFileList {
public:
    explicit RecentFileList(size_t maxCount = 8) : m_max(maxCount) {}

    // Puts the path first (moving it when it is already listed).
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Files() const { return m_files; }
    size_t MaxCount() const { return m_max; }

    // Section "Recent File List", keys "File1" to "File8".
    void Load(const CIniFile& ini);
    void Save(CIniFile& ini) const;

    // The menu label of entry `index` ("&1 /path/name.fat").
    std::string Label(size_t index) const;

private:
    size_t m_max;
    std::vector<std::string> m_files;
};
