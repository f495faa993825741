// Windows users know a serial port by its COM name: the PC settings list,
// the transfer dialogs and the messages name it so, while the link opens
// it by its device path.

#include <gtest/gtest.h>

#include <string>

#include "platform/Serial.h"
#include "platform/SerialDeviceList.h"

TEST(SerialDeviceListWindows, APortIsShownByItsComName)
{
    // clang-format off
    const struct { std::string path; const char* shown; } cases[] = {
        {SioComDevicePath(7), "COM7"},
        {SioDevicePath("COM7"), "COM7"},
        {SioDevicePath("COM300"), "COM300"},  // beyond the numbers the settings keep
        {"\\\\.\\com4", "com4"},
        // Ports without a COM name keep their device path.
        {SioDevicePath("CNCA0"), "\\\\.\\CNCA0"},
        {"\\\\.\\COM", "\\\\.\\COM"},
        {"\\\\.\\COM1A", "\\\\.\\COM1A"},
        {"\\\\?\\GLOBALROOT\\Device\\Serial0", "\\\\?\\GLOBALROOT\\Device\\Serial0"},
        {"", ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(SerialPortDisplayName(c.path), c.shown) << c.path;
}
