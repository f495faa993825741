#pragma once
// What the transfer dialog tests give the simulated device and the dialogs:
// the example project and its image, a pointer list, a firmware file.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/SimFrame.h"

namespace TransferGui {

inline const std::string kExample = std::string(KESTREL_SOURCE_DIR) + "/tests/plugins/data/Example37.fat";
inline const std::string kExampleImage = std::string(KESTREL_SOURCE_DIR) +
                                         "/tests/plugins/data/Example37.kdf";

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Version 1.1, "FNT", customer data in bank 2 at 0x20000 (0x8000 bytes).
inline std::vector<uint8_t> PointerListBytes(uint16_t headerLength)
{
    std::vector<uint8_t> p(50, 0);
    p[0] = 1;
    p[1] = 1;
    p[4] = 'F';
    p[5] = 'N';
    p[6] = 'T';
    p[12] = uint8_t(headerLength);
    p[13] = uint8_t(headerLength >> 8);
    p[14] = 3;
    p[19] = 2;
    p[22] = 2;     // 0x20000
    p[33] = 0x80;  // 0x8000 bytes
    return p;
}

// A firmware file of `lines` records and its end record, LF line ends.
inline void WriteFirmwareFile(const std::string& path, int lines = 4)
{
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < lines; ++i) {
        std::string line = sim::FormatRecord({0, uint16_t(i * 16), std::vector<uint8_t>(16, uint8_t(i))});
        line.pop_back();  // its CR: the file has LF line ends
        out << line << "\n";
    }
    out << ":00000001FF\n";
}

}
