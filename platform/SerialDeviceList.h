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
