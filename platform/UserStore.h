#pragma once
// Per-user string values: what lives in the registry on Windows. There the
// values of a key such as "Software\Norvik\Kestrel-Win" are registry values
// of that key under the local machine, or under the current user where an
// ordinary user may not write the machine's part (as Windows programs fall
// back). Elsewhere the key becomes the file
// "<config>/Norvik/Kestrel-Win.ini" (config = $XDG_CONFIG_HOME, else
// ~/.config), and its values sit in that file's "[Values]" section.
//
// Either way the key has a per-user file (on Windows under the user's
// application data folder) for lists the program keeps per user.

#include <string>

#include "platform/IniFile.h"

class UserStore {
public:
    UserStore() = default;
    ~UserStore() { Close(); }
    UserStore(const UserStore&) = delete;
    UserStore& operator=(const UserStore&) = delete;

    // Creates or opens the key; false (and the store stays closed) when its
    // folder or the key cannot be created.
    bool Open(const std::string& key);
    void Close();
    bool IsOpen() const { return m_open; }

    // At most `maxChars` characters; empty when the value or the store is missing.
    std::string GetValue(const std::string& name, size_t maxChars = 260) const;
    // False when the store is closed or the value cannot be written.
    bool SetValue(const std::string& name, const std::string& value);

    const std::string& GetFilePath() const { return m_file.GetPath(); }
    // The values went to the current user's part of the registry because
    // the machine's part may not be written (Windows only).
    bool InUserHive() const { return m_userHive; }

    // The folder in which per-user files live.
    static std::string ConfigHome();

private:
    // The system's side of the key (the back end's).
    bool OpenSystemKey(const std::string& key);
    void CloseSystemKey();
    std::string ReadValue(const std::string& name) const;
    bool WriteValue(const std::string& name, const std::string& value);

    CIniFile m_file;
    bool m_open = false;
    void* m_key = nullptr;  // the registry key (Windows)
    bool m_userHive = false;
};
