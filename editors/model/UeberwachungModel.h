#pragma once
// The edited copy behind the supervision page, and the scaling of its two
// live charts.

#include <cstdint>
#include <optional>
#include <string>

#include "link/SupervisionPoller.h"

class CUeberwachung;
class DatenInterface;

class UeberwachungModel {
public:
    uint8_t adCount = 40;
    uint8_t adInc = 1;
    uint8_t adDec = 5;
    int32_t adDrop = 0;
    int32_t minimumUb = 0;
    uint32_t option1 = 0;
    uint32_t option2 = 0;
    int32_t gndInOffset = 0;
    bool keepUbIsolator = false;  // "Don't switch UB isolator"
    bool sioAdOff = false;        // "SIO AD supervision OFF"

    void Load(const CUeberwachung& settings);
    // "Default values": Option1, Option2 and GND in Offset stay.
    void SetDefaults();
    // The settings with this page's fields written over `current`.
    CUeberwachung Store(const CUeberwachung& current) const;
    // Writes the settings when they differ from the data's; true then.
    bool Apply(DatenInterface& data) const;

    // An option mask as the page shows it: two zeros for 0, else "0x" and at
    // least two lower-case digits.
    static std::string HexText(uint32_t value);
    // Hexadecimal with or without "0x"; nothing else may follow.
    static std::optional<uint32_t> ParseHex(const std::string& text);
};

// The full scales and maximum markers of the two charts. The largest values
// seen are kept for the whole run of the program, not per page, so that
// reopening the sheet never lowers a scale.
class SupervisionScale {
public:
    struct Update {
        std::optional<int32_t> fullScale1, fullScale2;
        std::optional<int32_t> ubMax, gndMax, sioMax;
    };

    // The candidate full scale for the largest value of a chart.
    static int32_t Candidate(int32_t largest, bool firstChart);
    Update Take(const SupervisionSample& sample);

    static SupervisionScale& Program();

private:
    int32_t m_fullScale1 = 0;
    int32_t m_fullScale2 = 0;
    int32_t m_m1 = 0;
    int32_t m_mg = 0;
    int32_t m_m2 = 0;
};
