/*
 * Writes the type's name, icon and open command as default values of keys under the user's classes
 * key, then tells the shell that associations changed.
 */
#include "platform/DocumentType.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/WideText.h"

namespace {

bool SetText(const std::wstring& keyName, const std::wstring& text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyName.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    // The size is in bytes and includes the terminating NUL: 5 characters give 12 bytes.
    const LONG r = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

}

bool RegisterDocumentType(const std::string& typeId, const std::string& typeName,
                          const std::string& programPath)
{
    if (typeId.empty() || programPath.empty())
        return false;
    const std::wstring base = L"Software\\Classes\\" + Utf8ToWide(typeId);
    const std::wstring program = Utf8ToWide(programPath);
    // Every start writes the entries again, so that a moved program folder
    // is found by the next start.
    const bool ok = SetText(base, Utf8ToWide(typeName)) &&
                    SetText(base + L"\\DefaultIcon", program + L",0") &&
                    SetText(base + L"\\shell\\open\\command", L"\"" + program + L"\" \"%1\"");
    if (ok)
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return ok;
}
