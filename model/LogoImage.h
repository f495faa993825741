#pragma once
// The LOGO IMAGE section: the company logo bitmap the panel shows.

#include <cstdint>
#include <string>
#include <vector>

#include "model/DataPool.h"

class CLogoImage : public CDataPool {
public:
    static constexpr size_t LogoSize = 768;

    CLogoImage() = default;
    // Copies take the logo bytes only.
    CLogoImage(const CLogoImage& other) : CDataPool(), m_bytes(other.m_bytes) {}
    CLogoImage& operator=(const CLogoImage& other)
    {
        m_bytes = other.m_bytes;
        return *this;
    }

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override { return m_name; }

    void Clear() { m_bytes.clear(); }
    // The byte that makes the sum of all logo bytes and itself 0 modulo 256.
    uint8_t CheckByte() const;

    std::string m_name = "[LOGO IMAGE]";
    std::vector<uint8_t> m_bytes;  // at most 768; empty = no logo
};
