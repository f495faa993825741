#include "platform/SerialDeviceList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

// The kernel's tty class lists every terminal; those backed by a device are
// serial ports. Built-in UART slots without hardware report port type 0.
// This belongs in the platform layer; it reads only the device tree.
namespace {

// What the system calls the device: a USB adapter's product text, else the
// driver of the device or of the bus device it hangs on.
std::string DeviceDescription(const std::filesystem::path& device)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::canonical(device, ec);
    for (int level = 0; !ec && level < 4 && p.has_relative_path(); ++level, p = p.parent_path()) {
        std::ifstream product(p / "product");
        std::string text;
        if (product && std::getline(product, text) && !text.empty())
            return text;
        std::error_code e2;
        const std::string driver = fs::read_symlink(p / "driver", e2).filename().string();
        // The serial core's own controller and port devices say nothing.
        if (!e2 && !driver.empty() && driver != "port" && driver != "ctrl")
            return driver;
    }
    return "serial";
}

}  // namespace

std::vector<SerialDevice> ListSerialDevices()
{
    namespace fs = std::filesystem;
    std::vector<SerialDevice> devices;
    std::error_code ec;
    const fs::path root("/sys/class/tty");
    for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
        const fs::path dir = entry.path();
        std::error_code e2;
        if (!fs::exists(dir / "device" / "driver", e2))
            continue;
        std::ifstream type(dir / "type");
        int portType = -1;
        if (type >> portType && portType == 0)
            continue;
        devices.push_back({DeviceDescription(dir / "device"), dir.filename().string()});
    }
    std::sort(devices.begin(), devices.end(),
              [](const SerialDevice& a, const SerialDevice& b) { return a.port < b.port; });
    return devices;
}

std::string SerialPortDisplayName(const std::string& path)
{
    return path;
}
