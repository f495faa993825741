#pragma once
// Results of the serial layer's operations. The numbers are fixed: the device
// link passes them on as its own results, where they share one number space
// with the device's error codes and the texts shown for them.

namespace SioResult {
constexpr int Ok = 0;
// No port table: COMM_SioInit was not called, or COMM_SioExit came since.
constexpr int NoTable = 1;
// Shares its number with NoTable: memory, a port's events or a transmit
// thread that is not there.
constexpr int NoResource = 1;
// The port cannot be opened (bad index or COM number, no such device, not a
// terminal, in use), the line settings were refused, or a call that changes
// the line found the port not open.
constexpr int Refused = 2;
// Reading or writing found the port not open (or its transmit thread ended).
constexpr int NotOpen = 5;
// The port was closed while a reader waited for it.
constexpr int Closing = 6;
// Nothing arrived within the caller's time-out.
constexpr int Timeout = 7;
// The caller's cancel event was signalled while it waited (the device link
// passes it on as its own "cancelled").
constexpr int Cancelled = 239;
// A lock of the port (the read lock of a waiting reader, the queue lock of a
// purge) was not obtained in time.
constexpr int LockTimeout = -1;
}
