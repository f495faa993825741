#pragma once
// One record of the serial command protocol: a line framed like an Intel HEX
// record (":", length, 16-bit address, type, up to 16 data bytes, checksum,
// carriage return).

#include <cstddef>
#include <cstdint>

class CIHexRecord {
public:
    static constexpr uint8_t kMaxData = 16;
    static constexpr size_t kMaxText = 12 + 2 * kMaxData;  // 44 characters with the CR

    CIHexRecord() = default;
    CIHexRecord(const CIHexRecord& other) { *this = other; }
    CIHexRecord& operator=(const CIHexRecord& other);
    virtual ~CIHexRecord() = default;

    // Copies up to 16 bytes and sets the length; more than 16 change nothing;
    // without a source only the length is set.
    void SetData(const uint8_t* source, size_t count);
    // Copies min(capacity, length) bytes; capacity becomes the length when it
    // was large enough.
    void GetData(uint8_t* destination, size_t& capacity) const;
    const uint8_t* Data() const { return m_data; }

    void SetAddress16(uint16_t address) { m_address = address; }
    void SetAddressHigh(uint8_t high) { m_address = static_cast<uint16_t>((high << 8) | (m_address & 0xFF)); }
    void SetAddressLow(uint8_t low) { m_address = static_cast<uint16_t>((m_address & 0xFF00) | low); }
    void SetType(uint8_t type) { m_type = type; }
    uint16_t GetAddress() const { return m_address; }
    uint8_t GetAddressHigh() const { return static_cast<uint8_t>(m_address >> 8); }
    uint8_t GetAddressLow() const { return static_cast<uint8_t>(m_address & 0xFF); }
    uint8_t GetLength() const { return m_length; }
    uint8_t GetType() const { return m_type; }

    // Writes the text form; `length` in: buffer size, out: characters written
    // (0 when the whole record does not fit).
    void Format(char* buffer, size_t& length) const;
    // Fills the record from one received line; IHexResult::Ok or the parse
    // error (LengthError, RecordLength, Checksum, DataFault, UnknownCommand).
    int Parse(const char* text, size_t length);
    // Checksum byte of a text: skips a leading ":" and sums the hex pairs.
    static uint8_t Checksum(const char* text, size_t length);
    // Error code sent behind a NAK for a parse result.
    static int NakCode(int parseResult);

private:
    // Bytes of m_data in use. A failed parse may leave a length above 16 in
    // the record; nothing reads or writes past the data array because of it.
    uint8_t DataSize() const { return m_length < kMaxData ? m_length : kMaxData; }
    // Header and data; the number of characters, 0 when the buffer is too small.
    size_t FormatBody(char* buffer, size_t size) const;

    uint8_t m_length = 0;
    uint16_t m_address = 0;
    uint8_t m_type = 0;
    uint8_t m_data[kMaxData] = {};
};
