#pragma once
// A link in front of the simulated device, in memory.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "link/IHex.h"
#include "sim/SimDevice.h"
#include "sim/SimMemoryPort.h"

// `n` bytes that differ from their neighbours and, with another seed, from
// another pattern's.
inline std::vector<uint8_t> Pattern(size_t n, uint8_t seed = 1)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return v;
}

// A link in front of a simulated device of its own, for a table of cases.
struct LinkToDevice {
    explicit LinkToDevice(sim::Personality p = sim::Personality::CurrentNormal())
        : device(std::move(p)), port(device), link(&port)
    {
    }

    int Count(sim::Line::Kind kind) const
    {
        int n = 0;
        for (const auto& l : device.Transcript())
            n += l.kind == kind;
        return n;
    }

    sim::Device device;
    sim::MemoryPort port;
    CIHex link;
};

class MemoryLinkTest : public ::testing::Test, public LinkToDevice {
protected:
    explicit MemoryLinkTest(sim::Personality p = sim::Personality::CurrentNormal())
        : LinkToDevice(std::move(p))
    {
    }
    void SetUp() override { ASSERT_EQ(link.Open(), 0); }
};
