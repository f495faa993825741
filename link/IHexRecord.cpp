/*
 * Converts records between their in-memory form (length, 16-bit address, type, data bytes) and the
 * text line ":LLAAAATT<data>CC" ending in a carriage return. Format builds the body with
 * FormatBody and then appends a checksum from Checksum. Parse reads a received line back into the
 * record and returns an IHexResult code, which NakCode maps to the device's error number for the
 * NAK it sends.
 */
#include "link/IHexRecord.h"

#include <cstdio>
#include <cstring>

#include "link/IHex.h"
#include "platform/HexDigit.h"

namespace {

// A hexadecimal number of up to `width` characters, read as far as digits go.
unsigned HexField(const char* p, int width)
{
    unsigned value = 0;
    for (int i = 0; i < width; ++i) {
        int d = HexDigitValue(p[i]);
        // Reading stops at the first non-digit, so "1G" gives 1.
        if (d < 0)
            break;
        value = value * 16 + static_cast<unsigned>(d);
    }
    return value;
}

}

CIHexRecord& CIHexRecord::operator=(const CIHexRecord& other)
{
    if (this != &other) {
        m_length = other.m_length;
        m_address = other.m_address;
        m_type = other.m_type;
        // Only the other record's DataSize() bytes are copied; the bytes past them keep their old
        // content.
        std::memcpy(m_data, other.m_data, other.DataSize());
    }
    return *this;
}

void CIHexRecord::SetData(const uint8_t* source, size_t count)
{
    // A count above kMaxData leaves the record unchanged; a null source sets only the length.
    if (count > kMaxData)
        return;
    if (source != nullptr)
        std::memcpy(m_data, source, count);
    m_length = static_cast<uint8_t>(count);
}

void CIHexRecord::GetData(uint8_t* destination, size_t& capacity) const
{
    // With too little room, only `capacity` bytes are copied and `capacity` is left as given.
    if (capacity < DataSize()) {
        std::memcpy(destination, m_data, capacity);
        return;
    }
    std::memcpy(destination, m_data, DataSize());
    capacity = DataSize();
}

size_t CIHexRecord::FormatBody(char* buffer, size_t size) const
{
    // The 9 is the colon plus two length, four address and two type digits; 16 data bytes need 9 +
    // 32 = 41 characters.
    size_t needed = 9 + 2u * DataSize();
    if (size < needed)
        return 0;
    char tmp[kMaxText + 4];
    int n = std::snprintf(tmp, sizeof tmp, ":%.2X%.4X%.2X", DataSize(), m_address, m_type);
    for (uint8_t i = 0; i < DataSize(); ++i)
        n += std::snprintf(tmp + n, sizeof tmp - static_cast<size_t>(n), "%.2X", m_data[i]);
    std::memcpy(buffer, tmp, needed);
    return needed;
}

void CIHexRecord::Format(char* buffer, size_t& length) const
{
    size_t size = length;
    length = 0;
    size_t body = FormatBody(buffer, size);
    // The line also needs room for two checksum digits and the carriage return; without it,
    // `length` stays 0.
    if (body == 0 || size < body + 3)
        return;
    char sum[4];
    std::snprintf(sum, sizeof sum, "%.2x", Checksum(buffer, body));
    buffer[body] = sum[0];
    buffer[body + 1] = sum[1];
    buffer[body + 2] = '\r';
    length = body + 3;
}

int CIHexRecord::Parse(const char* text, size_t length)
{
    // At most 45 characters; anything longer cannot be one record.
    char t[45] = {};
    // A longer line leaves `t` all zeros, so the colon test rejects it.
    if (length < 46)
        std::memcpy(t, text, length);
    if (t[0] != ':')
        return IHexResult::UnknownCommand;
    unsigned len = HexField(t + 1, 2);
    m_length = static_cast<uint8_t>(len);
    // The length is stored before this check, so a rejected record keeps it.
    if (len > kMaxData)
        return IHexResult::LengthError;
    // Header digits are not tested one by one: a wrong one fails the checksum.
    m_address = static_cast<uint16_t>(HexField(t + 3, 4));
    m_type = static_cast<uint8_t>(HexField(t + 7, 2));
    uint8_t data[kMaxData];
    for (unsigned i = 0; i < len; ++i) {
        char hi = t[9 + 2 * i];
        char lo = t[10 + 2 * i];
        if (hi == '\r' || lo == '\r')
            return IHexResult::LengthError;
        if (HexDigitValue(hi) < 0 || HexDigitValue(lo) < 0)
            return IHexResult::DataFault;
        data[i] = static_cast<uint8_t>(HexDigitValue(hi) * 16 + HexDigitValue(lo));
    }
    std::memcpy(m_data, data, len);
    unsigned checksum = HexField(t + 9 + 2 * len, 2) & 0xFF;
    // The whole line must sum to 0 mod 256; for ":0100000041BE" this gives 1 + 0x41 + 0xBE =
    // 0x100.
    unsigned sum = len + (m_address >> 8) + (m_address & 0xFF) + m_type + checksum;
    for (unsigned i = 0; i < len; ++i)
        sum += data[i];
    if ((sum & 0xFF) != 0)
        return IHexResult::Checksum;
    // This is tested after the checksum, so a valid record followed by extra characters gives
    // RecordLength.
    if (t[11 + 2 * len] != '\r')
        return IHexResult::RecordLength;
    return IHexResult::Ok;
}

uint8_t CIHexRecord::Checksum(const char* text, size_t length)
{
    size_t i = (length > 0 && text[0] == ':') ? 1 : 0;
    unsigned sum = 0;
    for (; i + 1 < length; i += 2)
        sum += HexField(text + i, 2);
    // The two's complement of the byte sum is what makes a whole line sum to 0.
    return static_cast<uint8_t>(-sum & 0xFF);
}

int CIHexRecord::NakCode(int parseResult)
{
    switch (parseResult) {
    // These are the device numbers in kErrors: 18, 1, 4, 21 and 0.
    case IHexResult::LengthError: return 0x12;
    case IHexResult::RecordLength: return 0x01;
    case IHexResult::Checksum: return 0x04;
    case IHexResult::DataFault: return 0x15;
    case IHexResult::UnknownCommand: return 0x00;
    default: return parseResult;
    }
}
