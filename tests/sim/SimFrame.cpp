/*
 * Turns records into the device's text lines and back: a colon, then each byte of length, address
 * high, address low, type and data as two uppercase hex digits, then a checksum byte and a
 * carriage return. The checksum makes the sum of every byte on the line zero modulo 256.
 * ParseRecord checks that rule, and NakCodeFor turns each way a line can fail into the code the
 * device sends behind its NAK.
 */
#include "sim/SimFrame.h"

namespace sim {

namespace {

const char kUpper[] = "0123456789ABCDEF";

void PutByte(std::string& s, uint8_t b)
{
    s.push_back(kUpper[b >> 4]);
    s.push_back(kUpper[b & 15]);
}

int Nibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the two hex digits at `at` as one byte, in either case; false when the line ends first or
// a digit is not hex.
bool GetByte(const std::string& s, size_t at, uint8_t& out)
{
    if (at + 2 > s.size())
        return false;
    int hi = Nibble(s[at]);
    int lo = Nibble(s[at + 1]);
    if (hi < 0 || lo < 0)
        return false;
    out = static_cast<uint8_t>(hi << 4 | lo);
    return true;
}

}

std::string FormatRecord(const Record& r, uint8_t corrupt)
{
    std::string s = ":";
    uint8_t sum = 0;
    auto put = [&](uint8_t b) {
        PutByte(s, b);
        sum = static_cast<uint8_t>(sum + b);
    };
    put(static_cast<uint8_t>(r.data.size()));
    put(static_cast<uint8_t>(r.address >> 8));
    put(static_cast<uint8_t>(r.address));
    put(r.type);
    for (uint8_t b : r.data)
        put(b);
    // For example, bytes that sum to 0x35 give 0x100 - 0x35 = 0xCB, so the line sums to zero; a
    // non-zero `corrupt` shifts that sum by itself.
    PutByte(s, static_cast<uint8_t>(0x100 - sum + corrupt));
    s.push_back('\r');
    return s;
}

ParseError ParseRecord(const std::string& line, Record& out)
{
    // Eleven characters is the shortest record with no data: the colon, eight header digits and
    // two checksum digits.
    if (line.size() < 11 || line[0] != ':')
        return ParseError::NotARecord;
    uint8_t head[4];
    for (int i = 0; i < 4; ++i)
        if (!GetByte(line, 1 + 2 * static_cast<size_t>(i), head[i]))
            return ParseError::BadDigit;
    size_t n = head[0];
    if (n > 16)
        return ParseError::TooLong;  // a record carries at most 16 data bytes
    // The carriage return is already gone, so three data bytes need exactly 17 characters.
    if (line.size() != 11 + 2 * n)
        return ParseError::BadLength;
    uint8_t sum = static_cast<uint8_t>(head[0] + head[1] + head[2] + head[3]);
    out.type = head[3];
    out.address = static_cast<uint16_t>(head[1] << 8 | head[2]);
    out.data.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (!GetByte(line, 9 + 2 * i, out.data[i]))
            return ParseError::BadDigit;
        sum = static_cast<uint8_t>(sum + out.data[i]);
    }
    uint8_t check;
    if (!GetByte(line, 9 + 2 * n, check))
        return ParseError::BadDigit;
    if (static_cast<uint8_t>(sum + check) != 0)
        return ParseError::BadChecksum;
    return ParseError::None;
}

uint8_t NakCodeFor(ParseError e)
{
    switch (e) {
    case ParseError::BadLength: return 0x01;
    case ParseError::TooLong: return 0x12;
    case ParseError::BadDigit: return 0x02;
    case ParseError::BadChecksum: return 0x04;
    // None and NotARecord fall through to 0x00.
    default: return 0x00;
    }
}

}
