#pragma once
// Byte fields and check bytes of the customer-data image.

#include <cstddef>
#include <cstdint>

#include "platform/ByteOrder.h"

// 8-bit sum of `n` bytes.
inline uint8_t KdfByteSum(const uint8_t* p, size_t n)
{
    uint8_t s = 0;
    for (size_t i = 0; i < n; ++i)
        s = uint8_t(s + p[i]);
    return s;
}

// Writes the check byte at p[n-1] so that the n bytes sum to zero.
inline void KdfSetCheckByte(uint8_t* p, size_t n)
{
    if (n == 0)
        return;
    p[n - 1] = uint8_t(0u - KdfByteSum(p, n - 1));
}
