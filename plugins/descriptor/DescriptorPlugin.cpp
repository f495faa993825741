// The descriptor plug-in: one source for every protocol; KANTA_PROTOCOL picks
// the values. The module exports GetDlgInfo and nothing else.

#include <cstring>
#include <string>

#include "plugins/descriptor/DlgInfo.h"
#include "plugins/descriptor/ProtocolValues.h"

#ifndef KANTA_PROTOCOL
#error "KANTA_PROTOCOL must give the protocol number of the module"
#endif

namespace {

constexpr ProtocolValues kValues = PickProtocolValues(KANTA_PROTOCOL);

// Built when the library is loaded, destroyed when it is unloaded.
const std::string kTitles[6] = {
    "Code", kValues.title1, kValues.title2, "Zone/Det", "Text line 1", "Text line 2",
};

DlgInfo g_info;  // static storage: zero until the first call

}  // namespace

extern "C" __attribute__((visibility("default"))) const DlgInfo* GetDlgInfo()
{
    DlgInfo& d = g_info;
    for (int i = 0; i < DlgInfo::ParamCount; ++i) {
        DlgInfo::AddressParam& p = d.AddressParams[i];
        p.FirstByte = p.LastByte = p.Column = 0;
        p.EditId = 0;
        DlgInfo::SpinRange& s = d.SpinRanges[i];
        s.SpinId = s.Min = s.Max = s.InitialValue = 0;
        s.Radix = 10;
    }

    const ProtocolValues& v = kValues;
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
        std::strncpy(d.ColumnTitles[i], kTitles[i].c_str(), DlgInfo::TitleSize - 1);
    }
    d.ColumnCount = 6;
    return &d;
}
