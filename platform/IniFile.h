#pragma once
// A settings file in the Windows profile format: "[Section]" lines and
// "Key=Value" lines. Section and key names compare without regard to case,
// names and values are trimmed, and lines written end in CR LF. Files written
// on Windows (CR LF) and on Linux (LF) read alike. Each call reads the file
// afresh, so several holders of the same path see each other's writes.

#include <cstdint>
#include <string>

class CIniFile {
public:
    CIniFile() = default;
    explicit CIniFile(std::string path) : m_path(std::move(path)) {}

    void SetPath(const std::string& path) { m_path = path; }
    const std::string& GetPath() const { return m_path; }

    // The value of `key` in `section` without surrounding quotes, at most
    // 299 characters; `def` when the file, the section or the key is missing.
    std::string GetString(const std::string& section, const std::string& key, const std::string& def) const;

    // The value parsed as a decimal number; `def` when it is missing, empty,
    // does not start with a number or lies outside 32 bits.
    int32_t GetInt(const std::string& section, const std::string& key, int32_t def) const;

    // Writes the value, creating the file, the section and the key as needed;
    // false when the file cannot be read or written, or when a name or the
    // value holds a line break.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInt(const std::string& section, const std::string& key, int32_t value);

    static constexpr size_t kMaxValue = 299;

private:
    std::string m_path;
};

// Parses a decimal number the way the settings are read ("%ld" with optional
// leading blanks and sign); false when no number is there or it overflows.
bool ParseSettingsInt(const std::string& text, int32_t& out);
