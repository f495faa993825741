#pragma once
// Per-user string values: where the program keeps what lives in the registry
// on Windows. A key such as "Software\Norvik\Kestrel-Win" becomes the file
// "<config>/Norvik/Kestrel-Win.ini" (config = $XDG_CONFIG_HOME, else
// ~/.config), and its values sit in that file's "[Values]" section.

#include <string>

#include "platform/IniFile.h"

class UserStore {
public:
    // Creates or opens the key; false (and the store stays closed) when its
    // folder cannot be created.
    bool Open(const std::string& key);
    void Close() { m_open = false; }
    bool IsOpen() const { return m_open; }

    // At most `maxChars` characters; empty when the value or the store is missing.
    std::string GetValue(const std::string& name, size_t maxChars = 260) const;
    // False when the store is closed or the file cannot be written.
    bool SetValue(const std::string& name, const std::string& value);

    const std::string& GetFilePath() const { return m_file.GetPath(); }

    // The folder in which per-user files live.
    static std::string ConfigHome();

private:
    CIniFile m_file;
    bool m_open = false;
};
