#pragma once
// What the identification found out about the connected device.

#include <array>
#include <cstdint>
#include <string>

// The block the device returns for the pointer-list command, unchanged.
constexpr size_t kPointerListSize = 50;
using PointerList = std::array<uint8_t, kPointerListSize>;

// Classes of a connected device.
namespace DeviceCheckResult {
constexpr int NoPointerList = 0;   // older device without pointer list
constexpr int Normal = 1;          // current device in normal operation
constexpr int ProbeRefused = 2;    // current device, probe refused, mode query NAK without code
constexpr int Bootloader = 3;      // device in bootloader mode
constexpr int PointerListBad = 4;  // pointer list short or refused, probe acknowledged
constexpr int NotRecognised = 6;
}

struct DeviceInfo {
    int32_t CheckResult = DeviceCheckResult::PointerListBad;
    uint8_t DeviceType = 255;
    std::string DeviceName;
    std::string FirmwareVersion;
    std::string BootloaderVersion;
    std::string FirmwareName;
    std::string FirmwareDate;
    std::string FirmwareInfoVersion;
};

// Name of a device type byte ("unbekannt (0x41)" for unknown ones).
std::string DeviceTypeName(uint8_t type);
// "V%d.%.2d.%.2d.%.2d" of four bytes, "--.--.--.--" when all are 0.
std::string FormatDeviceVersion(const uint8_t* bytes);
