#pragma once
// The serial port as the device link sees it. The real one goes through the
// serial layer (SioSerialPort); tests put an in-memory device behind it.
// Codes are those of the serial layer.

#include <cstddef>
#include <cstdint>
#include <string>

class CCommParam;
class CEvent;

// Why an open failed, or why an open port stopped working, for a message the
// user can act on.
struct SerialOpenFailure {
    int error = 0;      // the operating system's error number (errno values); 0: not known
    std::string path;   // the device file
    std::string group;  // the group owning the device file (empty when not known)
};

class ISerialPort {
public:
    virtual ~ISerialPort() = default;
    // Makes the port table.
    virtual int Init(int portCount) = 0;
    // Opens the port of `param` (by name when it has one, else by COM
    // number) with carriage return as event character, no framing, no
    // hardware handshake and XON/XOFF on.
    virtual int Open(const CCommParam& param, bool trace) = 0;
    virtual int RestoreState(int channel) = 0;
    virtual int Close(int channel) = 0;
    virtual int Exit() = 0;
    virtual bool AllClosed() = 0;
    virtual int SetDtr(int channel, bool on) = 0;
    virtual int Purge(int channel) = 0;
    virtual int Write(int channel, const uint8_t* bytes, size_t count) = 0;
    // Oldest chunk without waiting (at most `capacity` bytes); false when none.
    virtual bool Read(int channel, uint8_t* buffer, size_t& capacity) = 0;
    virtual int ReadWait(int channel, uint8_t* buffer, size_t& capacity, int timeoutMs) = 0;
    // As ReadWait, but a signalled `cancel` ends the wait at once with
    // SioResult::Cancelled. A port that cannot watch the event just waits.
    virtual int ReadWaitCancellable(int channel, uint8_t* buffer, size_t& capacity, int timeoutMs,
                                    const CEvent& cancel)
    {
        (void)cancel;
        return ReadWait(channel, buffer, capacity, timeoutMs);
    }
    // Lets an answer that is still on its way after its wait was ended
    // arrive, and throws it away with everything else received: returns
    // once nothing has come for `quietMs`. A port that cannot wait (a test's
    // stand-in) only purges.
    virtual void Discard(int channel, int quietMs)
    {
        (void)quietMs;
        Purge(channel);
    }
    virtual void Trace(int channel, const char* tag, const uint8_t* bytes, size_t count) = 0;
    // Why the last Open of the calling thread failed.
    virtual SerialOpenFailure LastOpenFailure(int channel) = 0;
    // Why the line of the open port stopped working (error 0 while it works).
    virtual SerialOpenFailure LastLineFailure(int channel)
    {
        (void)channel;
        return {};
    }
};

// The name of the port a link opens, as every window and message shows it:
// the name users know it by (SerialPortDisplayName: on Windows "COM7", else
// its device file), followed by the adapter's description in brackets where
// the machine's list of serial devices has one for it.
std::string PortDisplayName(const CCommParam& param);
// PortDisplayName as a message's text (Windows-1252).
std::string PortMessageText(const CCommParam& param);
// The device file of the port (by name, or that of its COM number).
std::string PortDevicePath(const CCommParam& param);

// The port that goes through the serial layer.
class SioSerialPort : public ISerialPort {
public:
    int Init(int portCount) override;
    int Open(const CCommParam& param, bool trace) override;
    int RestoreState(int channel) override;
    int Close(int channel) override;
    int Exit() override;
    bool AllClosed() override;
    int SetDtr(int channel, bool on) override;
    int Purge(int channel) override;
    int Write(int channel, const uint8_t* bytes, size_t count) override;
    bool Read(int channel, uint8_t* buffer, size_t& capacity) override;
    int ReadWait(int channel, uint8_t* buffer, size_t& capacity, int timeoutMs) override;
    int ReadWaitCancellable(int channel, uint8_t* buffer, size_t& capacity, int timeoutMs,
                            const CEvent& cancel) override;
    void Discard(int channel, int quietMs) override;
    void Trace(int channel, const char* tag, const uint8_t* bytes, size_t count) override;
    SerialOpenFailure LastOpenFailure(int channel) override;
    SerialOpenFailure LastLineFailure(int channel) override;
};
