#pragma once
// The values in which the nine descriptor plug-ins differ. Each module is
// built with KANTA_PROTOCOL set to its protocol number and picks its row.

#include <cstdint>

struct ProtocolValues {
    uint8_t protocol;
    uint8_t param0First, param0Last;
    int32_t param0Hex;
    int32_t param0Max;
    uint8_t param1First, param1Last;
    int32_t param1Hex;
    uint8_t detectorColumn;
    int32_t maxDetector;
    const char* title1;
    const char* title2;
};

inline constexpr ProtocolValues kProtocolValues[] = {
    // NSC
    {50, 1, 4, 1, 2147483647, 5, 5, 0, 2, 255, "Zone", "Detector"},
    // tyco EXPERT
    {37, 1, 3, 1, 16777215, 4, 4, 0, 2, 255, "Zone", "Detector"},
    // Novar TTY
    {0, 1, 2, 0, 9999, 3, 3, 0, 1, 9999, "Zone", "Detector"},
    // Zettler ZETFAS
    {23, 2, 2, 0, 255, 3, 3, 0, 2, 255, "Zone", "Detector"},
    // Novar EDP
    {42, 2, 3, 0, 9999, 4, 4, 0, 2, 255, "Zone", "Detector"},
    // FGM 2100
    {39, 1, 2, 1, 65535, 3, 3, 0, 2, 255, "Zone", "Detector"},
    // DBM detectomat
    {27, 1, 2, 1, 65535, 3, 3, 0, 2, 255, "Zone", "Detector"},
    // interlogix FP2000
    {31, 1, 2, 1, 65535, 3, 3, 0, 2, 255, "Zone", "Detector"},
    // ABI MC1500
    {20, 1, 2, 1, 65535, 3, 3, 1, 2, 255, "MG/SB", "0/SB=204/MB"},
};

// The row of a protocol number; an unknown number stops a constant
// evaluation (the module does not compile).
constexpr ProtocolValues PickProtocolValues(int protocol)
{
    for (const ProtocolValues& v : kProtocolValues)
        if (v.protocol == protocol)
            return v;
    throw "no descriptor values for this protocol number";
}
