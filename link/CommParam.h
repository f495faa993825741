#pragma once
// The settings with which the device link opens its serial port.

#include <cstdint>
#include <string>

class CCommParam {
public:
    CCommParam() = default;
    virtual ~CCommParam() = default;

    int32_t GetChannel() const { return m_channel; }
    void SetChannel(int32_t channel) { m_channel = channel; }

    uint16_t GetPort() const { return m_port; }
    void SetPort(uint16_t port) { m_port = port; }

    uint32_t GetBaud() const { return m_baud; }
    // With `snap`, a rate is raised to the first standard rate not below it;
    // rates above the largest standard rate stay as given.
    void SetBaud(uint32_t baud, bool snap);

    uint8_t GetDataBits() const { return m_dataBits; }
    void SetDataBits(uint8_t bits) { m_dataBits = bits; }

    // Parity codes of the serial layer (SioParity).
    uint8_t GetParity() const { return m_parity; }
    // Values 0..5 are codes; larger values are parity letters.
    void SetParity(uint8_t value);
    // "n" none, "o" odd, "e" even, "0" space, "1" mark; any other letter none.
    void SetParityChar(char letter);
    char GetParityChar() const;

    // 0 one stop bit, 1 one and a half, 2 two.
    uint8_t GetStopBits() const { return m_stopBits; }
    void SetStopBits(uint8_t code) { m_stopBits = code; }

    // When not empty the port is opened by this name instead of its number.
    const std::string& GetPortName() const { return m_portName; }
    void SetPortName(const std::string& name) { m_portName = name; }

    // clang-format off
    static constexpr uint32_t kStandardBauds[] = {9600,   14400,  19200,  28800,  38400, 56000,
                                                  57600,  115200, 128000, 230400, 256000};
    // clang-format on

private:
    int32_t m_channel = 0;
    uint16_t m_port = 1;
    uint32_t m_baud = 115200;
    uint8_t m_dataBits = 8;
    uint8_t m_parity = 0;
    uint8_t m_stopBits = 0;
    std::string m_portName;
};
