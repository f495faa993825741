#pragma once
// The values in which the nine descriptor plug-ins differ, and the filling
// of the block they share. Each module is built with KANTA_PROTOCOL set to
// its protocol number and picks its row; tests build the same blocks.

#include <cstdint>
#include <cstring>

#include "contract/DlgInfo.h"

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

// Fills the block as GetDlgInfo does: clears the parameters and ranges (the
// hexadecimal flags keep their values), stores the protocol's values and the
// common ones, and the six column titles.
inline void FillDescriptor(DlgInfo& d, const ProtocolValues& v, const char* const titles[6])
{
    for (int i = 0; i < DlgInfo::ParamCount; ++i) {
        DlgInfo::AddressParam& p = d.AddressParams[i];
        p.FirstByte = p.LastByte = p.Column = 0;
        p.EditId = 0;
        DlgInfo::SpinRange& s = d.SpinRanges[i];
        s.SpinId = s.Min = s.Max = s.InitialValue = 0;
        s.Radix = 10;
    }

    DlgInfo::AddressParam& p0 = d.AddressParams[0];
    p0.FirstByte = v.param0First;
    p0.LastByte = v.param0Last;
    p0.Column = 1;
    p0.EditId = 6001;
    p0.HexPairs = v.param0Hex;
    DlgInfo::SpinRange& s0 = d.SpinRanges[0];
    s0.SpinId = 6002;
    s0.Min = 0;
    s0.Max = v.param0Max;
    s0.Radix = 10;
    s0.InitialValue = 0;

    DlgInfo::AddressParam& p1 = d.AddressParams[1];
    p1.FirstByte = v.param1First;
    p1.LastByte = v.param1Last;
    p1.Column = 2;
    p1.EditId = 6003;
    p1.HexPairs = v.param1Hex;
    DlgInfo::SpinRange& s1 = d.SpinRanges[1];
    s1.SpinId = 6004;
    s1.Min = 0;
    s1.Max = 255;
    s1.Radix = 10;
    s1.InitialValue = 0;

    d.ZoneFirstColumn = 1;
    d.ZoneEndColumn = 2;
    d.ProtocolNumber = v.protocol;
    d.ListId = 6020;
    d.CodeComboId = 6012;
    d.NextDetectorCheckId = 6011;
    d.ZoneDetCheckId = 6022;
    d.ZoneDetEditId = 6014;
    d.Text1EditId = 6015;
    d.Text2EditId = 6013;
    d.ImportButtonId = 26000;
    d.SpareId = 6000;
    d.Line1TextStart = 10;
    d.CodeColumn = 0;
    d.DetectorColumn = v.detectorColumn;
    d.ZoneDetColumn = 3;
    d.Text1Column = 4;
    d.Text2Column = 5;
    d.MaxDetector = v.maxDetector;

    for (int i = 0; i < 6; ++i) {
        std::memset(d.ColumnTitles[i], 0, DlgInfo::TitleSize);
        size_t n = std::strlen(titles[i]);
        std::memcpy(d.ColumnTitles[i], titles[i], n < DlgInfo::TitleSize - 1 ? n : DlgInfo::TitleSize - 1);
    }
    d.ColumnCount = 6;
}

// The block of a protocol number, as its module returns it (for tests and
// tools that have no module loaded); all zero bytes outside the nine.
inline DlgInfo DescriptorOf(int protocol)
{
    DlgInfo d;
    std::memset(&d, 0, sizeof d);
    for (const ProtocolValues& v : kProtocolValues) {
        if (v.protocol == protocol) {
            const char* titles[6] = {"Code", v.title1, v.title2, "Zone/Det", "Text line 1", "Text line 2"};
            FillDescriptor(d, v, titles);
        }
    }
    return d;
}
