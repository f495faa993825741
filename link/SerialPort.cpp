/*
 * Adapts the serial layer's COMM_Sio functions to ISerialPort, mostly forwarding each call with
 * its channel unchanged. It also builds the device path and display name of a port. Open turns a
 * CCommParam into line settings. Discard drains the port until the line goes quiet. The two
 * failure queries gather the error number, device path and owning group for a message.
 */
#include "link/SerialPort.h"

#include "link/CommParam.h"
#include "platform/PathText.h"
#include "platform/Serial.h"
#include "platform/SerialDeviceList.h"

int SioSerialPort::Init(int portCount)
{
    return COMM_SioInit(portCount);
}

int SioSerialPort::Open(const CCommParam& param, bool trace)
{
    SioLineParams line;
    line.baud = param.GetBaud();
    line.parity = param.GetParity();
    line.dataBits = param.GetDataBits();
    line.stopBits = param.GetStopBits();
    // Carriage return, which ends each record line, is set as the event character.
    line.eventChar = 0x0D;
    line.framing = false;
    line.hardwareHandshake = false;
    line.xonXoff = true;
    // An empty port name means opening by COM number instead of by device name.
    if (param.GetPortName().empty())
        return COMM_SioOpen(param.GetChannel(), param.GetPort(), line, -1, false, trace);
    return COMM_SioOpenByName(param.GetChannel(), param.GetPortName().c_str(), line, -1, false, trace);
}

// clang-format off
int SioSerialPort::RestoreState(int channel) { return COMM_SioRestoreState(channel); }
int SioSerialPort::Close(int channel) { return COMM_SioClose(channel); }
int SioSerialPort::Exit() { return COMM_SioExit(); }
bool SioSerialPort::AllClosed() { return COMM_SioAllClosed(); }
int SioSerialPort::SetDtr(int channel, bool on) { return COMM_SioSetDtr(channel, on); }
int SioSerialPort::Purge(int channel) { return COMM_SioPurge(channel); }
// clang-format on

int SioSerialPort::Write(int channel, const uint8_t* bytes, size_t count)
{
    return COMM_SioWrite(channel, bytes, count);
}

bool SioSerialPort::Read(int channel, uint8_t* buffer, size_t& capacity)
{
    return COMM_SioRead(channel, buffer, capacity, true);
}

int SioSerialPort::ReadWait(int channel, uint8_t* buffer, size_t& capacity, int timeoutMs)
{
    return COMM_SioReadWait(channel, buffer, capacity, timeoutMs);
}

int SioSerialPort::ReadWaitCancellable(int channel, uint8_t* buffer, size_t& capacity, int timeoutMs,
                                       const CEvent& cancel)
{
    // This is the same wait as ReadWait with the event's address added, so a set cancel ends it
    // early.
    return COMM_SioReadWait(channel, buffer, capacity, timeoutMs, &cancel);
}

void SioSerialPort::Discard(int channel, int quietMs)
{
    // A device that kept sending without end must not hold the link here:
    // after this many chunks what is still coming is purged with the rest.
    constexpr int kMostChunks = 64;
    uint8_t buffer[256];
    for (int i = 0; i < kMostChunks; ++i) {
        // The length is reset each pass because the read overwrites it with the count received.
        size_t length = sizeof buffer;
        // Every chunk that arrives restarts the quiet wait. The loop ends at the first result that
        // is not Ok, or after 64 chunks of up to 256 bytes (16384 bytes). After that, whatever is
        // left is purged.
        if (COMM_SioReadWait(channel, buffer, length, quietMs) != SioResult::Ok)
            break;
    }
    COMM_SioPurge(channel);
}

void SioSerialPort::Trace(int channel, const char* tag, const uint8_t* bytes, size_t count)
{
    COMM_SioTrace(channel, tag, bytes, count);
}

SerialOpenFailure SioSerialPort::LastOpenFailure(int channel)
{
    SerialOpenFailure failure;
    failure.error = COMM_SioLastError();
    failure.path = COMM_SioDevicePath(channel);
    // The owning group is looked up from the path just read.
    failure.group = SioDeviceGroup(failure.path);
    return failure;
}

SerialOpenFailure SioSerialPort::LastLineFailure(int channel)
{
    SerialOpenFailure failure;
    failure.error = COMM_SioLineError(channel);
    // The path is filled in only when there is an error, so a working line gives an all-empty
    // failure.
    if (failure.error != 0)
        failure.path = COMM_SioDevicePath(channel);
    return failure;
}

std::string PortDevicePath(const CCommParam& param)
{
    return param.GetPortName().empty() ? SioComDevicePath(param.GetPort())
                                       : SioDevicePath(param.GetPortName());
}

std::string PortDisplayName(const CCommParam& param)
{
    const std::string path = PortDevicePath(param);
    const std::string name = SerialPortDisplayName(path);
    // The first listed device whose port maps to the same path and has a description supplies the
    // bracketed text. Without such a device the bare name is returned.
    for (const SerialDevice& d : ListSerialDevices())
        if (SioDevicePath(d.port) == path && !d.device.empty())
            return name + " (" + d.device + ")";
    return name;
}

std::string PortMessageText(const CCommParam& param)
{
    return PathToMessageText(PortDisplayName(param));
}
