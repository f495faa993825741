#pragma once
// The device's own record framing, written independently of the link's
// CIHexRecord so that the two check each other.

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct Record {
    uint8_t type = 0;
    uint16_t address = 0;
    std::vector<uint8_t> data;
};

// ":LLAAAATT<data>CC\r" with the device's checksum. A non-zero `corrupt`
// is added to the checksum byte.
std::string FormatRecord(const Record& r, uint8_t corrupt = 0);

enum class ParseError { None, NotARecord, BadLength, TooLong, BadDigit, BadChecksum };

// Parses one line without its carriage return.
ParseError ParseRecord(const std::string& line, Record& out);

// Device error code sent behind a NAK for a parse error.
uint8_t NakCodeFor(ParseError e);

}
