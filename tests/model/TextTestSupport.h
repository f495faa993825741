/*
 * Builds zero-filled DlgInfo descriptors and DeviceTextRecord values for the text table tests.
 * ZeroDescriptor is the base that Descriptor fills with two address parameters, zone and detector
 * columns and a column count of 6; Protocol37 is one fixed call of Descriptor. Record fills a
 * record's index, five address bytes and up to two text lines.
 */
#pragma once
// Descriptors and records for the text table tests.

#include <cstring>
#include <string>

#include "contract/DlgInfo.h"
#include "model/FatText.h"

namespace texttest {

inline DlgInfo ZeroDescriptor()
{
    DlgInfo d;
    // The memset gives every field and array a known zero start, so the helpers below only need to
    // set what differs from zero.
    std::memset(&d, 0, sizeof d);
    return d;
}

// Two parameters like the descriptor modules give: parameter 0 in zone
// column 1, parameter 1 the detector in column 2.
inline DlgInfo Descriptor(int protocol, int first0, int last0, int hex0, int first1, int last1, int hex1,
                          int detectorColumn = 2)
{
    DlgInfo d = ZeroDescriptor();
    // After the memset each radix would be 0, so every spin range is set to base 10 here.
    for (auto& s : d.SpinRanges)
        s.Radix = 10;
    d.AddressParams[0] = {uint8_t(first0), uint8_t(last0), 1, 0, 6001, hex0};
    d.AddressParams[1] = {uint8_t(first1), uint8_t(last1), 2, 0, 6003, hex1};
    d.ZoneFirstColumn = 1;
    d.ZoneEndColumn = 2;
    d.ProtocolNumber = uint8_t(protocol);
    d.DetectorColumn = uint8_t(detectorColumn);
    d.ColumnCount = 6;
    return d;
}

inline DlgInfo Protocol37()
{
    // Parameter 0 runs from 1 to 3 with hex flag 1; parameter 1 is the single value 4 with flag 0.
    return Descriptor(37, 1, 3, 1, 4, 4, 0);
}

inline DeviceTextRecord Record(uint8_t index, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5,
                               const std::string& line1 = "", const std::string& line2 = "")
{
    DeviceTextRecord r;
    std::memset(&r, 0, sizeof r);
    r.IndexByte = index;
    r.AddressBytes[0] = b1;
    r.AddressBytes[1] = b2;
    r.AddressBytes[2] = b3;
    r.AddressBytes[3] = b4;
    r.AddressBytes[4] = b5;
    r.Line1Mode = 1;
    // Line2Flag is set only for a non-empty second line.
    r.Line2Flag = line2.empty() ? 0 : 1;
    // At most 20 bytes are copied and no terminator is added: a 25-character line keeps its first
    // 20 bytes, and a shorter one is followed by the memset zeros.
    std::memcpy(r.Line1, line1.data(), line1.size() < 20 ? line1.size() : 20);
    std::memcpy(r.Line2, line2.data(), line2.size() < 20 ? line2.size() : 20);
    return r;
}

}  // namespace texttest
