#pragma once
// How the device's memory is addressed: a bank (the address-low byte of the
// command records) holds 32-bit addresses, 65536 pages of 64 KB. Every area
// the device names (customer data, extension memory, event memory) lies in
// one bank, so none reaches past that bank's last address.

#include <cstdint>

constexpr uint64_t kDeviceBankSize = uint64_t(1) << 32;

// Whether `size` bytes from `address` lie in one bank.
constexpr bool FitsInBank(uint64_t address, uint64_t size)
{
    return address < kDeviceBankSize && size <= kDeviceBankSize - address;
}
