#include "platform/SerialDeviceList.h"

#include <cctype>
#include <map>
#include <vector>
#include <windows.h>
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

#include "platform/WideText.h"

// The serial device map of the registry names every serial port the drivers
// made, value name the device (\Device\Serial0), data the port (COM1). USB
// adapters are known by the friendly name the system keeps for them.
namespace {

std::string RegistryText(HKEY key, const wchar_t* name)
{
    wchar_t data[256] = {};
    DWORD bytes = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return WideToUtf8(data);
}

std::string DeviceProperty(HDEVINFO set, SP_DEVINFO_DATA& info, DWORD property)
{
    wchar_t text[256] = {};
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(set, &info, property, &type, reinterpret_cast<BYTE*>(text),
                                           sizeof text - sizeof(wchar_t), nullptr) ||
        type != REG_SZ)
        return {};
    return WideToUtf8(text);
}

// Port name -> friendly name of the USB adapters among the present ports.
std::map<std::string, std::string> UsbAdapterNames()
{
    std::map<std::string, std::string> names;
    HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return names;
    SP_DEVINFO_DATA info{};
    info.cbSize = sizeof info;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &info); ++i) {
        const std::string enumerator = DeviceProperty(set, info, SPDRP_ENUMERATOR_NAME);
        // Ports on the board or of the system's own (ACPI, Root) keep the
        // driver's name, as the device map gives it.
        if (enumerator.empty() || enumerator == "ACPI" || enumerator == "Root" || enumerator == "ROOT")
            continue;
        HKEY key = SetupDiOpenDevRegKey(set, &info, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE)
            continue;
        const std::string port = RegistryText(key, L"PortName");
        RegCloseKey(key);
        std::string friendly = DeviceProperty(set, info, SPDRP_FRIENDLYNAME);
        // "USB Serial Port (COM3)": the list shows the port already.
        const std::string suffix = " (" + port + ")";
        if (friendly.size() > suffix.size() &&
            friendly.compare(friendly.size() - suffix.size(), suffix.size(), suffix) == 0)
            friendly.erase(friendly.size() - suffix.size());
        if (!port.empty() && !friendly.empty())
            names[port] = friendly;
    }
    SetupDiDestroyDeviceInfoList(set);
    return names;
}

}

std::vector<SerialDevice> ListSerialDevices()
{
    std::vector<SerialDevice> devices;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM\\", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return devices;
    const std::map<std::string, std::string> adapters = UsbAdapterNames();
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        wchar_t data[256] = {};
        DWORD bytes = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LONG r = RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data),
                                     &bytes);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        if (r != ERROR_SUCCESS || type != REG_SZ)
            continue;
        std::string device = WideToUtf8(name, nameLength);
        const size_t slash = device.rfind('\\');
        if (slash != std::string::npos)
            device.erase(0, slash + 1);
        SerialDevice entry{device, WideToUtf8(data)};
        if (auto it = adapters.find(entry.port); it != adapters.end())
            entry.device = it->second;
        devices.push_back(entry);
    }
    RegCloseKey(key);
    return devices;
}

std::string SerialPortDisplayName(const std::string& path)
{
    // "\\.\COM7" is opened; "COM7" is what the system shows for it.
    const std::string device = "\\\\.\\";
    if (path.compare(0, device.size(), device) != 0)
        return path;
    const std::string name = path.substr(device.size());
    bool com = name.size() > 3 && name.find_first_not_of("0123456789", 3) == std::string::npos;
    for (size_t i = 0; com && i < 3; ++i)
        com = std::toupper(static_cast<unsigned char>(name[i])) == "COM"[i];
    return com ? name : path;
}
