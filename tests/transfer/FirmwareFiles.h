#pragma once
// Firmware files for the firmware download tests, as Intel HEX text.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/SimFrame.h"

// One record line as an Intel HEX file has it (no line end).
inline std::string HexLine(uint8_t type, uint16_t address, const std::vector<uint8_t>& data)
{
    std::string line = sim::FormatRecord({type, address, data});
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

inline std::string DataLine(int i, int bytes = 16)
{
    std::vector<uint8_t> data;
    for (int k = 0; k < bytes; ++k)
        data.push_back(uint8_t(i * 16 + k));
    return HexLine(0x00, uint16_t(0x0FE0 + i * 16), data);
}

inline const std::string kEndLine = ":00000001FF";

// The data records of these files among the records a device took: their
// data lie from 0x0FE0 up to 0x1100.
inline std::vector<sim::Record> FileDataRecords(const std::vector<sim::Record>& taken)
{
    std::vector<sim::Record> out;
    for (const sim::Record& r : taken)
        if (r.type == 0 && r.address >= 0x0FE0 && r.address < 0x1100)
            out.push_back(r);
    return out;
}

// Firmware lines: data records of 16 bytes at rising addresses.
inline std::string HexFile(int records, const char* lineEnd = "\n")
{
    std::string text;
    for (int i = 0; i < records; ++i)
        text += DataLine(i) + lineEnd;
    return text;
}

// A whole firmware file: the data records and the end-of-file record.
inline std::string FirmwareText(int records, const char* lineEnd = "\n")
{
    return HexFile(records, lineEnd) + kEndLine + lineEnd;
}
