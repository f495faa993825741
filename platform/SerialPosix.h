#pragma once
// Internal to the serial layer's POSIX back end: the device of a port record
// and the helpers its files share.

#include <cstdint>
#include <termios.h>

#include "platform/SerialBackend.h"

// The line settings of a device as read from it or applied to it.
struct SioLineState {
    termios tio{};
    uint32_t baud = 0;  // actual rate, also when it is not a standard one
};

struct SioDevice {
    int fd = -1;
    SioLineState settings;       // read at open, changed by SioApplyParams
    SioLineState inEffect;       // read back right after the settings were applied at open
    bool lowLatencySet = false;  // the open switched the driver's low latency on
};

// Line settings (SerialLinePosix.cpp).
bool SioReadLineState(int fd, SioLineState& out);
bool SioApplyLineState(int fd, const SioLineState& state);
// Fills `state` for the given parameters from the settings read from the
// device; false when a parameter has no counterpart.
bool SioBuildLineState(const SioLineParams& params, SioLineState& state);

// Rates without a termios constant (SerialTermios2Posix.cpp).
bool SioSetCustomBaud(int fd, uint32_t baud);
bool SioGetActualBaud(int fd, uint32_t& baud);

// Gives back the low latency that SioRequestLowLatency switched on
// (SerialLatencyPosix.cpp).
void SioReleaseLowLatency(SioDevice& device);
// The driver call both go through (ioctl), as does the look at the output
// queue when the port closes; tests put their own in place. Null puts the
// driver's back. Returns the one replaced.
using SioIoctlFunction = int (*)(int fd, unsigned long request, void* argument);
SioIoctlFunction SioSetSerialIoctl(SioIoctlFunction function);
int SioSerialIoctl(int fd, unsigned long request, void* argument);
