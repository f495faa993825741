#include "platform/UserStore.h"

#include <cstdlib>
#include <vector>
#include <windows.h>

#include "platform/WideText.h"

namespace {

HKEY KeyOf(void* key)
{
    return static_cast<HKEY>(key);
}

}

std::string UserStore::ConfigHome()
{
    // The user's roaming application data folder.
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || appData[0] == L'\0')
        return {};
    return WideToUtf8(appData);
}

bool UserStore::OpenSystemKey(const std::string& key)
{
    const std::wstring name = Utf8ToWide(key);
    HKEY opened = nullptr;
    // The key under the local machine, with full access; where an ordinary
    // user may not create or write it there, the current user's part takes
    // the values, as Windows programs do.
    m_userHive = false;
    LONG r = RegCreateKeyExW(HKEY_LOCAL_MACHINE, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &opened, nullptr);
    if (r != ERROR_SUCCESS) {
        m_userHive = true;
        r = RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened,
                            nullptr);
    }
    if (r != ERROR_SUCCESS)
        return false;
    m_key = opened;
    return true;
}

void UserStore::CloseSystemKey()
{
    if (m_key != nullptr)
        RegCloseKey(KeyOf(m_key));
    m_key = nullptr;
}

std::string UserStore::ReadValue(const std::string& name) const
{
    if (m_key == nullptr)
        return {};
    const std::wstring value = Utf8ToWide(name);
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(KeyOf(m_key), value.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(KeyOf(m_key), value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &bytes) != ERROR_SUCCESS)
        return {};
    // The stored text need not end in a null character.
    size_t length = bytes / sizeof(wchar_t);
    while (length > 0 && data[length - 1] == L'\0')
        --length;
    return WideToUtf8(data.data(), length);
}

bool UserStore::WriteValue(const std::string& name, const std::string& value)
{
    if (m_key == nullptr)
        return false;
    const std::wstring data = Utf8ToWide(value);
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(KeyOf(m_key), Utf8ToWide(name).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()), bytes) == ERROR_SUCCESS;
}
