#pragma once
// The mode record of a current device and the frames written over it to
// switch between normal operation and the bootloader. The device checks the
// marker and the byte sum, so the values here and in the device must agree;
// the device simulator of the tests uses this header too.

#include <array>
#include <cstdint>

namespace ModeRecord {

constexpr int kSize = 14;
constexpr int kMarkerSize = 5;
constexpr uint32_t kSearchAddress = 0x8700;  // the record lies in the 512 bytes from here
constexpr uint32_t kSearchLength = 512;

constexpr uint8_t kMarker[kMarkerSize] = {0x4B, 0x4D, 0x4F, 0x44, 0xA5};

// Mode byte (offset 5) of each frame.
constexpr uint8_t kModeNeutral = 0x00;
constexpr uint8_t kModeBootRequest = 0xB1;      // every other device type
constexpr uint8_t kModeBootRequestOnyx = 0xB2;  // device types 0x21 and 0x27

using Frame = std::array<uint8_t, kSize>;

// Marker, mode byte, a fixed pattern, and a last byte that makes the 8-bit
// byte sum 0.
constexpr Frame MakeFrame(uint8_t mode)
{
    Frame f{};
    for (int i = 0; i < kMarkerSize; ++i)
        f[static_cast<size_t>(i)] = kMarker[i];
    f[5] = mode;
    for (int i = 6; i < kSize - 1; ++i)
        f[static_cast<size_t>(i)] = static_cast<uint8_t>(0x30 + i * 7 + mode);
    unsigned sum = 0;
    for (int i = 0; i < kSize - 1; ++i)
        sum += f[static_cast<size_t>(i)];
    f[kSize - 1] = static_cast<uint8_t>(-sum & 0xFF);
    return f;
}

constexpr Frame kNeutralFrame = MakeFrame(kModeNeutral);
constexpr Frame kBootRequestFrame = MakeFrame(kModeBootRequest);
constexpr Frame kBootRequestOnyxFrame = MakeFrame(kModeBootRequestOnyx);

// The request frame for a device type.
constexpr const Frame& BootRequestFrame(uint8_t deviceType)
{
    return deviceType == 0x21 || deviceType == 0x27 ? kBootRequestOnyxFrame : kBootRequestFrame;
}

// Command 30 (never sent by this program): a guard value to a fixed address.
constexpr uint16_t kGuardAddress = 0x8700;
constexpr const uint8_t* kGuardValue = kNeutralFrame.data();

constexpr bool SumIsZero(const Frame& f)
{
    unsigned sum = 0;
    for (uint8_t b : f)
        sum += b;
    return (sum & 0xFF) == 0;
}
static_assert(SumIsZero(kNeutralFrame) && SumIsZero(kBootRequestFrame) && SumIsZero(kBootRequestOnyxFrame));

}
