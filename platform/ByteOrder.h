#pragma once
// Little-endian values in byte buffers and records: the device's byte order.
// Le16/Le32 are byte arrays, so record structs that hold them have no padding
// and no alignment requirement, and their offsets are the record offsets on
// every host.

#include <cstdint>

class Le16 {
public:
    constexpr Le16(uint16_t v = 0) : m_b{uint8_t(v), uint8_t(v >> 8)} {}
    constexpr operator uint16_t() const { return uint16_t(m_b[0] | (m_b[1] << 8)); }
    constexpr Le16& operator=(uint16_t v)
    {
        m_b[0] = uint8_t(v);
        m_b[1] = uint8_t(v >> 8);
        return *this;
    }

private:
    uint8_t m_b[2];
};

class Le32 {
public:
    constexpr Le32(uint32_t v = 0) : m_b{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)} {}
    constexpr operator uint32_t() const
    {
        return uint32_t(m_b[0]) | (uint32_t(m_b[1]) << 8) | (uint32_t(m_b[2]) << 16) |
               (uint32_t(m_b[3]) << 24);
    }
    constexpr Le32& operator=(uint32_t v)
    {
        m_b[0] = uint8_t(v);
        m_b[1] = uint8_t(v >> 8);
        m_b[2] = uint8_t(v >> 16);
        m_b[3] = uint8_t(v >> 24);
        return *this;
    }

private:
    uint8_t m_b[4];
};

static_assert(sizeof(Le16) == 2 && alignof(Le16) == 1);
static_assert(sizeof(Le32) == 4 && alignof(Le32) == 1);

inline uint16_t GetLe16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
inline uint32_t GetLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void PutLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
