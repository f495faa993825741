/*
 * The POSIX back end keeps the values in the "Values" section of the key's ini file, so the system
 * key needs no opening. The config folder comes from the environment or the password database.
 */
#include "platform/UserStore.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {
const char kSection[] = "Values";
}

std::string UserStore::ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path is accepted, so an empty or relative XDG_CONFIG_HOME falls through to
    // HOME.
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

bool UserStore::OpenSystemKey(const std::string&)
{
    // The values live in the key's file.
    return true;
}

void UserStore::CloseSystemKey() {}

std::string UserStore::ReadValue(const std::string& name) const
{
    return m_file.GetString(kSection, name, "");
}

bool UserStore::WriteValue(const std::string& name, const std::string& value)
{
    return m_file.WriteString(kSection, name, value);
}
