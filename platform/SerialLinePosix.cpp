// Line settings: raw mode with the caller's rate, character format and flow
// control.

#include <termios.h>

#include "platform/SerialPosix.h"

namespace {

// Pairs a numeric rate with its termios speed code; a rate missing from kRates is not set through
// the speed fields but by SioSetCustomBaud.
struct RateEntry {
    uint32_t baud;
    speed_t code;
};

// clang-format off
const RateEntry kRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},
    {150, B150},       {200, B200},       {300, B300},       {600, B600},
    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000},
};
// clang-format on

bool StandardRate(uint32_t baud, speed_t& code)
{
    // Linear search; on no match `code` is left untouched and false is returned.
    for (const RateEntry& e : kRates) {
        if (e.baud == baud) {
            code = e.code;
            return true;
        }
    }
    return false;
}

}

bool SioReadLineState(int fd, SioLineState& out)
{
    if (tcgetattr(fd, &out.tio) != 0)
        return false;
    // The rate actually in effect is preferred; otherwise the output speed code is mapped back
    // through kRates, and a code not in the table (B0, for one) leaves baud 0.
    if (!SioGetActualBaud(fd, out.baud)) {
        speed_t code = cfgetospeed(&out.tio);
        out.baud = 0;
        for (const RateEntry& e : kRates)
            if (e.code == code)
                out.baud = e.baud;
    }
    return true;
}

bool SioApplyLineState(int fd, const SioLineState& state)
{
    termios tio = state.tio;
    speed_t code;
    // A standard rate goes into the termios copy before tcsetattr; a non-standard one (250000,
    // say) is set only after tcsetattr succeeds, and baud 0 sets no rate at all.
    bool standard = StandardRate(state.baud, code);
    if (standard) {
        cfsetispeed(&tio, code);
        cfsetospeed(&tio, code);
    }
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        return false;
    if (!standard && state.baud != 0)
        return SioSetCustomBaud(fd, state.baud);
    return true;
}

bool SioBuildLineState(const SioLineParams& p, SioLineState& state)
{
    termios& t = state.tio;
    // Every check comes before any field is touched, so a false return leaves `state` exactly as
    // it was read.
    if (p.baud == 0 || p.dataBits < 5 || p.dataBits > 8 || p.stopBits < 0 || p.stopBits > 2)
        return false;
    tcflag_t size = p.dataBits == 5 ? CS5 : p.dataBits == 6 ? CS6 : p.dataBits == 7 ? CS7 : CS8;
    tcflag_t parity;
    switch (p.parity) {
    case SioParity::None: parity = 0; break;
    case SioParity::Odd: parity = PARENB | PARODD; break;
    case SioParity::Even: parity = PARENB; break;
    case SioParity::Space: parity = PARENB | CMSPAR; break;
    case SioParity::Mark: parity = PARENB | CMSPAR | PARODD; break;
    default: return false;
    }
    // Raw bytes in both directions: no line editing, echo, signals or
    // character translation.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK |
                   IMAXBEL | IUCLC);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Every size, parity, stop-bit and flow bit is cleared first, so nothing from the device's
    // earlier settings carries over; CLOCAL ignores the modem lines and CREAD turns the receiver
    // on.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CREAD | CLOCAL | size | parity;
    // stopBits 1 and 2 both set CSTOPB.
    if (p.stopBits != 0)
        t.c_cflag |= CSTOPB;  // one and a half stop bits exist only as two here
    // Parity checking of input is on only when a parity is chosen.
    if (p.parity != SioParity::None)
        t.c_iflag |= INPCK;
    if (p.hardwareHandshake)
        t.c_cflag |= CRTSCTS;
    if (p.xonXoff) {
        t.c_iflag |= IXON | IXOFF;
        t.c_cc[VSTART] = 0x11;
        t.c_cc[VSTOP] = 0x13;
    }
    // A read returns at once with what has arrived.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    // The rate is only recorded here; SioApplyLineState sets it on the device.
    state.baud = p.baud;
    return true;
}
