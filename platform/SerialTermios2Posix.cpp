// Rates that have no Bxxx constant go through the kernel's termios2 with
// BOTHER. Its header clashes with <termios.h>, hence a file of its own.

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdint>

bool SioSetCustomBaud(int fd, uint32_t baud)
{
    struct termios2 tio;
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_cflag &= ~CBAUD;
    tio.c_cflag |= BOTHER;
    tio.c_cflag &= ~(CBAUD << IBSHIFT);
    tio.c_cflag |= BOTHER << IBSHIFT;
    tio.c_ispeed = baud;
    tio.c_ospeed = baud;
    return ioctl(fd, TCSETS2, &tio) == 0;
}

bool SioGetActualBaud(int fd, uint32_t& baud)
{
    struct termios2 tio;
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    baud = tio.c_ospeed;
    return true;
}
