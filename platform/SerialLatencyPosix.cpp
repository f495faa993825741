// Low latency of the serial driver. A USB serial adapter otherwise holds
// every answer until its latency timer runs out (16 ms on the common ones),
// longer than a whole record takes on the line; in a stop-and-wait protocol
// that wait comes on every record. Drivers that do not know the flag (a
// pseudo-terminal, a plain UART) refuse the request: that is traced, not an
// error.

#include <cerrno>
#include <string>
#include <sys/ioctl.h>
#include <system_error>

#if defined(__linux__)
#include <linux/serial.h>
#endif

#include "platform/SerialPosix.h"

namespace {

int DriverIoctl(int fd, unsigned long request, void* argument)
{
    return ioctl(fd, request, argument);
}

SioIoctlFunction g_ioctl = DriverIoctl;

void TraceRefusal(int port, const char* what, int error)
{
    const std::string tag = std::string(what) + " refused: " + std::generic_category().message(error);
    COMM_SioTrace(port, tag.c_str());
}

}

SioIoctlFunction SioSetSerialIoctl(SioIoctlFunction function)
{
    SioIoctlFunction old = g_ioctl;
    g_ioctl = function ? function : DriverIoctl;
    return old;
}

int SioSerialIoctl(int fd, unsigned long request, void* argument)
{
    return g_ioctl(fd, request, argument);
}

#if defined(TIOCGSERIAL) && defined(TIOCSSERIAL) && defined(ASYNC_LOW_LATENCY)

void SioRequestLowLatency(int port, SioDevice& device)
{
    device.lowLatencySet = false;
    serial_struct info{};
    if (g_ioctl(device.fd, TIOCGSERIAL, &info) != 0) {
        TraceRefusal(port, "LowLatency", errno);
        return;
    }
    if (info.flags & ASYNC_LOW_LATENCY)
        return;  // already on; not ours to take back at close
    info.flags |= ASYNC_LOW_LATENCY;
    if (g_ioctl(device.fd, TIOCSSERIAL, &info) != 0) {
        TraceRefusal(port, "LowLatency", errno);
        return;
    }
    device.lowLatencySet = true;
    COMM_SioTrace(port, "LowLatency");
}

void SioReleaseLowLatency(SioDevice& device)
{
    if (!device.lowLatencySet)
        return;
    device.lowLatencySet = false;
    serial_struct info{};
    if (g_ioctl(device.fd, TIOCGSERIAL, &info) != 0)
        return;
    info.flags &= ~ASYNC_LOW_LATENCY;
    g_ioctl(device.fd, TIOCSSERIAL, &info);
}

#else

void SioRequestLowLatency(int port, SioDevice& device)
{
    device.lowLatencySet = false;
    TraceRefusal(port, "LowLatency", ENOTSUP);
}

void SioReleaseLowLatency(SioDevice& device)
{
    device.lowLatencySet = false;
}

#endif
