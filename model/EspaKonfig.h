#pragma once
// The ESPA section: settings of the ESPA paging interface.

#include <cstdint>
#include <string>

#include "model/DataPool.h"

class CEspaKonfig : public CDataPool {
public:
    CEspaKonfig() = default;
    // Copies take the five value fields; the name stays the section key.
    CEspaKonfig(const CEspaKonfig& other) : CDataPool() { CopyValues(other); }
    CEspaKonfig& operator=(const CEspaKonfig& other)
    {
        CopyValues(other);
        return *this;
    }

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override { return m_name; }

    void Reset() { CopyValues(CEspaKonfig()); }
    bool SameValues(const CEspaKonfig& other) const;

    std::string m_name = "[ESPA]";
    uint16_t m_flags = 0;         // option bits; the low five mirror ConfigRecord byte 16
    uint8_t m_remoteStation = 2;  // first station byte
    uint8_t m_ownAddress = 1;     // second station byte
    uint16_t m_minDelay = 500;    // ms between two messages
    uint16_t m_maxWait = 0;       // ms to wait for the panel text

private:
    void CopyValues(const CEspaKonfig& other);
};
