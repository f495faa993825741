/*
 * Normalises serial settings. It can raise a baud rate to a standard rate, and it keeps parity as
 * a serial-layer code that converts to and from a letter.
 */
#include "link/CommParam.h"

#include "platform/Serial.h"

void CCommParam::SetBaud(uint32_t baud, bool snap)
{
    m_baud = baud;
    if (!snap)
        return;
    // The table is ascending, so the first entry not below the rate is the nearest one above it.
    // For example, 20000 becomes 28800 and 300000 stays 300000.
    for (uint32_t standard : kStandardBauds) {
        if (standard >= baud) {
            m_baud = standard;
            return;
        }
    }
}

void CCommParam::SetParity(uint8_t value)
{
    // A larger value is taken as a letter, so 'o' (111) sets odd, and a value such as 6 ends as
    // none.
    if (value <= 5)
        m_parity = value;
    else
        SetParityChar(static_cast<char>(value));
}

void CCommParam::SetParityChar(char letter)
{
    switch (letter) {
    case 'n': m_parity = SioParity::None; break;
    case 'o': m_parity = SioParity::Odd; break;
    case 'e': m_parity = SioParity::Even; break;
    case '0': m_parity = SioParity::Space; break;
    case '1': m_parity = SioParity::Mark; break;
    default: m_parity = SioParity::None; break;
    }
}

char CCommParam::GetParityChar() const
{
    switch (m_parity) {
    case SioParity::Odd: return 'o';
    case SioParity::Even: return 'e';
    case SioParity::Space: return '0';
    case SioParity::Mark: return '1';
    default: return 'n';
    }
}
