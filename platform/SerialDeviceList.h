#pragma once
// The serial devices of this machine as pairs of device name and port name,
// for the PC settings dialog's port list. An empty list makes the dialog offer
// numbered ports.

#include <string>
#include <vector>

struct SerialDevice {
    std::string device;  // what the system calls the device (its driver)
    std::string port;    // the name the link opens
};

std::vector<SerialDevice> ListSerialDevices();

// The name by which users know the port of the device file `path`, for
// windows and messages: on Windows a COM port is named as the system names
// it ("COM7"), a port without a COM name by its device path; elsewhere a
// port is named by its device file.
std::string SerialPortDisplayName(const std::string& path);
