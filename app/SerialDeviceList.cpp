#include "app/SerialDeviceList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

// The kernel's tty class lists every terminal; those backed by a device are
// serial ports. Built-in UART slots without hardware report port type 0.
// This belongs in the platform layer; it reads only the device tree.
std::vector<SerialDevice> ListSerialDevices()
{
    namespace fs = std::filesystem;
    std::vector<SerialDevice> devices;
    std::error_code ec;
    const fs::path root("/sys/class/tty");
    for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
        const fs::path dir = entry.path();
        std::error_code e2;
        const fs::path driver = fs::read_symlink(dir / "device" / "driver", e2);
        if (e2)
            continue;
        std::ifstream type(dir / "type");
        int portType = -1;
        if (type >> portType && portType == 0)
            continue;
        devices.push_back({driver.filename().string(), dir.filename().string()});
    }
    std::sort(devices.begin(), devices.end(),
              [](const SerialDevice& a, const SerialDevice& b) { return a.port < b.port; });
    return devices;
}
