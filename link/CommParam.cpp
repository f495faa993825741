#include "link/CommParam.h"

void CCommParam::SetBaud(uint32_t baud, bool snap)
{
    m_baud = baud;
    if (!snap)
        return;
    for (uint32_t standard : kStandardBauds) {
        if (standard >= baud) {
            m_baud = standard;
            return;
        }
    }
}

void CCommParam::SetParity(uint8_t value)
{
    if (value <= 5)
        m_parity = value;
    else
        SetParityChar(static_cast<char>(value));
}

void CCommParam::SetParityChar(char letter)
{
    switch (letter) {
    case 'n': m_parity = 0; break;
    case 'o': m_parity = 1; break;
    case 'e': m_parity = 2; break;
    case '0': m_parity = 4; break;
    case '1': m_parity = 5; break;
    default: m_parity = 0; break;
    }
}

char CCommParam::GetParityChar() const
{
    switch (m_parity) {
    case 1: return 'o';
    case 2: return 'e';
    case 4: return '0';
    case 5: return '1';
    default: return 'n';
    }
}
