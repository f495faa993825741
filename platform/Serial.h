#pragma once
// The serial port layer: a table of ports by port index, each open port with
// a receive thread that queues what arrived each time the event character
// (carriage return) comes in, and a transmit thread that writes the blocks
// handed to it. Readers wait for the oldest chunk while the user interface
// keeps running. Results are the integer codes of SioResult.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/SerialResult.h"

class CEvent;

namespace Sio {
constexpr size_t kMaxChunk = 65550;   // bytes per received chunk and per written block
constexpr size_t kMaxQueued = 10000;  // chunks kept in a receive queue
constexpr int kMaxComNumber = 999;
constexpr int kLockTimeoutMs = 1000;
}

// Parity codes of the line settings (3 is none of them).
namespace SioParity {
constexpr int None = 0;
constexpr int Odd = 1;
constexpr int Even = 2;
constexpr int Space = 4;  // parity bit always 0
constexpr int Mark = 5;   // parity bit always 1
}

// Line settings as the caller gives them.
struct SioLineParams {
    uint32_t baud = 57600;
    int parity = SioParity::None;
    int dataBits = 8;  // 5..8
    int stopBits = 0;  // 0 one, 1 one and a half (two here), 2 two
    uint8_t eventChar = 0x0D;
    bool framing = false;
    bool hardwareHandshake = false;
    bool xonXoff = false;
};

// Makes the port table (nothing when it exists). Ok, or NoResource without
// memory.
int COMM_SioInit(int portCount);

// Opens port `port` as COM number `comNumber` (the platform's device for it),
// or takes over the open descriptor `existingFd` when `useHandle` is set (the
// layer then owns and closes it). Ok (also when already open), NoTable, or
// Refused (bad index, COM number out of range, no such device, not a
// terminal, in use, settings refused; COMM_SioLastError tells why). The
// driver is asked for low latency; a driver that refuses does not fail the
// open.
int COMM_SioOpen(int port, int comNumber, const SioLineParams& params, int existingFd, bool useHandle,
                 bool trace);
// As COMM_SioOpen with a device name: a device path as it is, or a name in
// the platform's device folder.
int COMM_SioOpenByName(int port, const char* name, const SioLineParams& params, int existingFd,
                       bool useHandle, bool trace);

// Ok, NoTable, or Refused (port not open or settings refused).
int COMM_SioSetParams(int port, const SioLineParams& params);
// Raises or lowers DTR. A terminal without modem lines (a pseudo-terminal)
// does not count as an error. Ok, NoTable, or Refused (not open or refused).
int COMM_SioSetDtr(int port, bool on);
// Drops every queued chunk. Ok, NoTable, or LockTimeout (nothing dropped).
int COMM_SioPurge(int port);
// Queues the bytes for the transmit thread in blocks of at most kMaxChunk.
// NoTable, NoResource (no transmit thread, no memory), NotOpen (also when
// the transmit thread has ended); the first failing block ends the write so
// the line never carries a stream with a hole in it.
int COMM_SioWrite(int port, const uint8_t* bytes, size_t count);
// Copies the oldest chunk into `buffer` (at most `capacity` bytes) and sets
// `capacity` to the number copied. With `take` the copied bytes leave the
// queue; a chunk longer than the buffer is handed out in parts. False when
// nothing was copied (empty queue, zero capacity, lock not obtained).
bool COMM_SioRead(int port, uint8_t* buffer, size_t& capacity, bool take);
// Waits up to timeoutMs for data and takes it as COMM_SioRead does. Ok (data
// taken), NoTable, LockTimeout (another reader holds the port), NotOpen,
// Closing, Timeout, or Cancelled when `cancel` is signalled during the wait.
// On the user-interface thread the wait keeps dispatching events.
int COMM_SioReadWait(int port, uint8_t* buffer, size_t& capacity, int timeoutMs,
                     const CEvent* cancel = nullptr);
// Re-applies the settings recorded at open. Ok, NoTable, or Refused (not open
// or refused).
int COMM_SioRestoreState(int port);
// Stops both threads (they are woken and joined), resets the line and closes
// the device. Ok (also when not open) or NoTable.
int COMM_SioClose(int port);
bool COMM_SioAllClosed();
// Closes every port and frees the table.
int COMM_SioExit();

// The operating system's error number (errno) of the layer's last failed
// call on the calling thread; an open clears it first, so after a refused
// open it tells why (0 when no system call failed, as for a bad index).
int COMM_SioLastError();
// The operating system's error number (errno values) with which the line of
// an open port failed (a write refused, the device gone); 0 while it works.
int COMM_SioLineError(int port);
// The device file the port was last opened with, or tried.
std::string COMM_SioDevicePath(int port);
// The device file of COM number `comNumber`: COM1 is the platform's first
// serial device.
std::string SioComDevicePath(int comNumber);
// The device file of a device name: a device path (an absolute path; on
// Windows one that starts with "\\") as it is, any other name in the
// platform's device folder ("/dev/", "\\.\").
std::string SioDevicePath(const std::string& name);
// The group that owns a device file when its members may read and write it
// (joining it gives a user the port); empty when the group has no such
// right or it cannot be found out.
std::string SioDeviceGroup(const std::string& path);

// Appends an entry to the port's trace file while it is open.
void COMM_SioTrace(int port, const char* tag, const uint8_t* bytes = nullptr, size_t count = 0);
// Folder for trace files, with a trailing separator (empty: current folder).
std::string COMM_SioTraceDir();
// Path of the trace file of an open, traced port (empty otherwise).
std::string COMM_SioTracePath(int port);

// The port-name part of a device path for the trace file name: every leading
// and trailing character of "\\.,;:* /?" removed, and only the last path
// component kept ("/dev/ttyUSB0" gives "ttyUSB0").
std::string SioPortNameOf(const std::string& devicePath);
// Framing of the framed mode: STX, escaped bytes, ETX; and its removal with
// the escape state kept across chunks.
std::string SioFrame(const uint8_t* bytes, size_t count);
size_t SioUnframe(uint8_t* bytes, size_t count, bool& escape);
