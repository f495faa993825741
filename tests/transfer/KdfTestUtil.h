#pragma once
// Shared helpers of the customer-data tests: random record contents.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

inline void FillRandom(std::mt19937& rng, void* p, size_t n)
{
    auto* b = static_cast<uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(rng());
}

// `n` random bytes whose byte sum is zero, starting with `tag`.
inline std::vector<uint8_t> RandomDeviceRecord(std::mt19937& rng, uint8_t tag, size_t n)
{
    std::vector<uint8_t> r(n);
    FillRandom(rng, r.data(), n);
    r[0] = tag;
    uint8_t s = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        s = uint8_t(s + r[i]);
    r[n - 1] = uint8_t(0u - s);
    return r;
}

inline uint8_t ByteSum(const uint8_t* p, size_t n)
{
    uint8_t s = 0;
    for (size_t i = 0; i < n; ++i)
        s = uint8_t(s + p[i]);
    return s;
}
