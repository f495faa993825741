// The Windows back ends that keep their data in the registry: the program's
// values under its key, the document type of the shell, and the serial
// device map the PC settings list ports from.

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

#include "platform/DocumentType.h"
#include "platform/SerialDeviceList.h"
#include "platform/UserStore.h"

namespace {

// A key name of this run's own, so that runs never meet.
std::wstring OwnName(const wchar_t* stem)
{
    return stem + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
}

std::wstring Utf8(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                      static_cast<int>(wide.size()));
    wide.resize(static_cast<size_t>(n > 0 ? n : 0));
    return wide;
}

std::string Narrow(const std::wstring& text)
{
    std::string out(text.size() * 4, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<size_t>(n > 0 ? n : 0));
    return out;
}

// The text of a value as the system holds it; "<none>" without one.
std::wstring RegistryText(HKEY root, const std::wstring& key, const wchar_t* value)
{
    wchar_t data[512] = {};
    DWORD bytes = sizeof data - sizeof(wchar_t);
    if (RegGetValueW(root, key.c_str(), value, RRF_RT_REG_SZ, nullptr, data, &bytes) != ERROR_SUCCESS)
        return L"<none>";
    return data;
}

}

// The last directories are registry values of the program's key: paths
// with characters beyond the local code page go in and come out whole.
TEST(UserStoreWindows, KeepsValuesInTheProgramsKey)
{
    const std::wstring key = L"Software\\Norvik\\" + OwnName(L"KestrelTest");
    const std::string path = "C:\\Projekte\\M\xC3\xBCller \xE2\x82\xAC\\";  // ü and €
    {
        UserStore store;
        ASSERT_TRUE(store.Open(Narrow(key)));
        EXPECT_TRUE(store.SetValue("LastPathKonfig", path));
        EXPECT_EQ(store.GetValue("LastPathKonfig"), path);
        EXPECT_EQ(store.GetValue("LastPathFirmware"), "");
        // At most the characters asked for.
        EXPECT_EQ(store.GetValue("LastPathKonfig", 3), "C:\\");
    }
    // The machine's part where it may be written (Wine lets every user),
    // else the user's.
    UserStore again;
    ASSERT_TRUE(again.Open(Narrow(key)));
    const HKEY root = again.InUserHive() ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    EXPECT_EQ(RegistryText(root, key, L"LastPathKonfig"), Utf8(path));
    EXPECT_EQ(again.GetValue("LastPathKonfig"), path);
    again.Close();
    EXPECT_FALSE(again.SetValue("LastPathKonfig", "x"));
    RegDeleteTreeW(root, key.c_str());
}

TEST(DocumentTypeWindows, RegistersTheTypeForTheUser)
{
    const std::wstring type = OwnName(L"KestrelTest.Document");
    const std::string program = "C:\\Program Files\\Kestrel\\kestrel.exe";
    ASSERT_TRUE(RegisterDocumentType(Narrow(type), "Kestrel3 Document", program));
    const std::wstring base = L"Software\\Classes\\" + type;
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, base, nullptr), L"Kestrel3 Document");
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, base + L"\\DefaultIcon", nullptr), Utf8(program) + L",0");
    // The path quoted, as it may hold blanks; the document as one argument.
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, base + L"\\shell\\open\\command", nullptr),
              L"\"" + Utf8(program) + L"\" \"%1\"");
    RegDeleteTreeW(HKEY_CURRENT_USER, base.c_str());
}

// Ports come from the device map as the registry gives them: the device
// name after its last backslash, the port as the value's text.
TEST(SerialDeviceListWindows, ListsTheDeviceMap)
{
    HKEY map = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &map, nullptr),
              ERROR_SUCCESS);
    const std::wstring device = OwnName(L"\\Device\\KestrelSerial");
    const std::wstring port = L"COM77";
    ASSERT_EQ(RegSetValueExW(map, device.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                             static_cast<DWORD>((port.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    // A value that is no text names no port.
    const std::wstring number = OwnName(L"\\Device\\KestrelNumber");
    const DWORD seven = 7;
    RegSetValueExW(map, number.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), sizeof seven);

    const std::vector<SerialDevice> devices = ListSerialDevices();
    RegDeleteValueW(map, device.c_str());
    RegDeleteValueW(map, number.c_str());
    RegCloseKey(map);

    int found = 0;
    for (const SerialDevice& d : devices) {
        if (d.port == "COM77") {
            ++found;
            EXPECT_EQ(d.device, Narrow(device.substr(device.rfind(L'\\') + 1)));
        }
        EXPECT_FALSE(d.port.empty());
    }
    EXPECT_EQ(found, 1);
}
