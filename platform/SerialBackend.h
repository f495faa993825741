#pragma once
// Internal to the serial layer: what the portable part (Serial.cpp) asks of
// an operating system's back end. A back end is a set of files named for its
// system (SerialPosix.cpp and its neighbours here); the build takes the ones
// of the system it builds for. Besides the functions below, a back end
// provides the device-path functions and COMM_SioTraceDir of Serial.h.
//
// Functions that return an int give 0 or the system's error number (errno
// values, never 0 on failure), which the layer keeps for COMM_SioLastError.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Serial.h"

struct SioPortRecord;

// The back end's device of one port record: its handle and the line settings
// read from it. Made with the record and kept as long as the record lives;
// it is open between SioOpenDevice and SioCloseDevice.
struct SioDevice;
struct SioDeviceFree {
    void operator()(SioDevice* device) const;  // closes it first (SioCloseDevice)
};
using SioDevicePtr = std::unique_ptr<SioDevice, SioDeviceFree>;
SioDevicePtr SioNewDevice();

// Opens the device file `path` (or takes over `existingFd` with `useHandle`)
// for exclusive use, reading and writing without blocking, and reads its line
// settings. On failure the device stays closed.
int SioOpenDevice(SioDevice& device, const std::string& path, int existingFd, bool useHandle);
// Closes the handle (nothing when closed) and gives back what the open took.
void SioCloseDevice(SioDevice& device);

// Applies the line settings of `params` to the settings read from the device,
// then raises DTR and RTS with hardware handshake and lowers them without.
int SioApplyParams(SioDevice& device, const SioLineParams& params);
// Keeps the settings now in effect, which SioRestoreSettings puts back.
void SioKeepSettingsInEffect(SioDevice& device);
// False when the device refuses them.
bool SioRestoreSettings(SioDevice& device);
// Raises or lowers DTR; a device without modem lines is no failure.
bool SioSetDtr(SioDevice& device, bool on);
// Before close: clears a break, lets the line go on after XOFF, discards
// what is buffered both ways and lowers DTR and RTS.
void SioResetLine(SioDevice& device);
// Asks the driver to hand over received bytes at once rather than after a
// latency timer, so that an answer is not held back; a refusal is traced,
// not an error. SioCloseDevice gives it back.
void SioRequestLowLatency(int port, SioDevice& device);

// Writes what the device takes now without waiting; `written` is how much.
// False on a failure other than a full output buffer.
bool SioWriteNow(SioDevice& device, const uint8_t* bytes, size_t count, size_t& written);
// Writes all bytes, waiting while the device's output buffer is full; false
// when the write fails or the port's stop event is signalled. Traces each
// attempt as "HandleWriteData" and a failure as "WriteFileError".
bool SioWriteAll(int port, SioPortRecord& rec, const uint8_t* bytes, size_t count);
// The receive thread's loop: hands what arrived to SioHandleReadData each
// time the record's event character comes in (or a chunk is full). Returns
// when the stop event is signalled or the line is gone.
void SioReceiveLoop(int port, SioPortRecord& rec);
void SioDiscardInput(SioDevice& device);
void SioDiscardOutput(SioDevice& device);

enum class SioThreadPriority {
    TimeCritical,  // the receive thread
    Highest,       // the transmit thread
};
// Raises the calling thread's priority; without the right to do so the
// thread keeps its normal one.
void SioRaiseThreadPriority(SioThreadPriority priority);

// Milliseconds since the system started, for trace entries (wraps).
uint32_t SioMillisecondsSinceStart();
