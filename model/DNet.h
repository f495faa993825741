#pragma once
// The GSM section "[D-NET]": up to 16 SMS destinations, the SIM PIN and the
// number of the SMS service centre.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/DataPool.h"

struct GsmEntry {
    uint8_t EventCodes[8];  // event-type codes; 0xFF = none
    char PhoneNumber[24];   // optional leading "+", NUL-terminated
    bool operator==(const GsmEntry&) const = default;
};
static_assert(sizeof(GsmEntry) == 32);
static_assert(offsetof(GsmEntry, PhoneNumber) == 8);

class CDNet : public CDataPool {
public:
    static constexpr int MaxEntries = 16;
    static constexpr uint32_t ImageSize = 545;

    CDNet();
    CDNet(const CDNet& other);
    // Copies the list, the first 8 characters of the PIN and the service
    // centre number (cut to 23 characters).
    CDNet& operator=(const CDNet& other);

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override;
    void GetDeviceImage(uint8_t* buffer, uint32_t& length) override;
    bool SetDeviceImage(const uint8_t* buffer, uint32_t length) override;

    static GsmEntry EmptyEntry();

    GsmEntry GetGsmEntry(uint8_t index) const;
    // Makes the list exactly index + 1 entries long, then replaces the entry.
    void SetGsmEntry(uint8_t index, GsmEntry entry);
    uint32_t GetGsmEntryCount() const { return static_cast<uint32_t>(m_entries.size()); }
    void ResetGsm();
    void SetGsmPin(std::string pin) { m_pin = std::move(pin); }
    std::string GetGsmPin() const { return m_pin; }
    const char* GetGsmPinText() const { return m_pin.c_str(); }
    std::string GetSmsCentre() const;
    // The 24 characters of the number; always followed by a NUL.
    const char* GetSmsCentreText() const { return m_smsCentre; }
    void SetSmsCentre(std::string number);

private:
    std::vector<GsmEntry> m_entries;
    std::string m_pin;
    char m_smsCentre[25];  // 24 characters and a guard NUL for C-string readers
};
