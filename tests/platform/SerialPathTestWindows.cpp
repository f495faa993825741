// The device paths of the Windows serial back end: a bare port name lies in
// the device namespace; a name that is a device path already (the PC settings
// keep a port that is not COM1 to COM255 as its path) stays as it is.

#include <gtest/gtest.h>

#include <string>

#include "platform/Serial.h"

TEST(SerialWindows, DevicePathOfAPortName)
{
    // clang-format off
    const struct { const char* name; const char* path; } cases[] = {
        {"COM3", "\\\\.\\COM3"},
        {"COM300", "\\\\.\\COM300"},
        {"CNCA0", "\\\\.\\CNCA0"},
        {"\\\\.\\COM300", "\\\\.\\COM300"},
        {"\\\\.\\CNCA0", "\\\\.\\CNCA0"},
        {"\\\\?\\GLOBALROOT\\Device\\Serial0", "\\\\?\\GLOBALROOT\\Device\\Serial0"},
        {"", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(SioDevicePath(c.name), c.path) << c.name;
        // The path a list entry shows is the path it opens.
        EXPECT_EQ(SioDevicePath(SioDevicePath(c.name)), c.path) << c.name;
    }
    EXPECT_EQ(SioDevicePath("COM7"), SioComDevicePath(7));
}

// A port kept by its path is opened under that path, not under one made
// from it again.
TEST(SerialWindows, OpensAPortKeptByItsPathUnderThatPath)
{
    ASSERT_EQ(COMM_SioInit(1), SioResult::Ok);
    const std::string kept = SioDevicePath("KestrelNoSuchPort");
    EXPECT_EQ(COMM_SioOpenByName(0, kept.c_str(), SioLineParams{}, -1, false, false), SioResult::Refused);
    EXPECT_EQ(COMM_SioDevicePath(0), kept);
    EXPECT_EQ(COMM_SioExit(), SioResult::Ok);
}
