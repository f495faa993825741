// The serial layer's Windows back end: a comm device opened exclusively for
// overlapped I/O, its DCB and time-outs, the escape functions for the modem
// lines, and the receive and write loops, which wait only together with the
// port's stop event, so closing the port always ends them.

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>
#include <windows.h>

#include "platform/SerialRecord.h"
#include "platform/WideText.h"

// The structure of one overlapped operation with its own manual-reset event.
struct SioOverlapped {
    SioOverlapped() { ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~SioOverlapped()
    {
        if (ov.hEvent != nullptr)
            CloseHandle(ov.hEvent);
    }
    SioOverlapped(const SioOverlapped&) = delete;
    SioOverlapped& operator=(const SioOverlapped&) = delete;
    // Ready for the next operation.
    OVERLAPPED* Next()
    {
        HANDLE event = ov.hEvent;
        std::memset(&ov, 0, sizeof ov);
        ov.hEvent = event;
        ResetEvent(event);
        return &ov;
    }
    OVERLAPPED ov{};
};

struct SioDevice {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DCB settings{};           // read at open, changed by SioApplyParams
    DCB inEffect{};           // read back right after the settings were applied at open
    COMMPROP properties{};    // what the driver says the device can do
    COMMTIMEOUTS timeouts{};  // read at open, then replaced
    // Operations a driver did not give back when they were cancelled: their
    // structures stay until the handle is closed, as the driver may still
    // write into them.
    std::mutex abandonedMutex;
    std::vector<std::unique_ptr<SioOverlapped>> abandoned;
};

namespace {

// The layer above reads open failures as errno values (no such device, in
// use, not a serial device), so the system's error is told in those terms.
// A comm device that another program holds refuses the exclusive open with
// "access denied"; a comm device has no other use for that error.
int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_REMOVED: return ENODEV;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY: return EBUSY;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED: return ENOTTY;
    case ERROR_INVALID_PARAMETER: return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES: return ENOMEM;
    case ERROR_INVALID_HANDLE: return EBADF;
    default: return EIO;
    }
}

int LastError()
{
    return ErrnoOf(GetLastError());
}

enum class Awaited {
    Done,
    Stopped,
    Aborted,  // the driver gave the operation up (ERROR_OPERATION_ABORTED)
    Failed,
};

// How long a cancelled operation may take to come back from the driver.
constexpr DWORD kCancelMs = 1000;

// Waits for a pending operation, or for the stop event when there is one,
// at most waitMs. An operation that did not complete is cancelled and
// collected, so that the driver never writes into a structure that is
// reused; `transferred` then tells how much it had done. One that the
// driver does not give back is left with the device until it is closed,
// and `op` is a fresh structure afterwards, so that no wait hangs on it.
Awaited Await(SioDevice& device, std::unique_ptr<SioOverlapped>& op, HANDLE stop, DWORD& transferred,
              DWORD waitMs = INFINITE)
{
    transferred = 0;
    HANDLE handles[2] = {op->ov.hEvent, stop};
    const DWORD r = WaitForMultipleObjects(stop != nullptr ? 2 : 1, handles, FALSE, waitMs);
    if (r == WAIT_OBJECT_0) {
        if (GetOverlappedResult(device.handle, &op->ov, &transferred, FALSE))
            return Awaited::Done;
        return GetLastError() == ERROR_OPERATION_ABORTED ? Awaited::Aborted : Awaited::Failed;
    }
    CancelIoEx(device.handle, &op->ov);
    if (WaitForSingleObject(op->ov.hEvent, kCancelMs) == WAIT_OBJECT_0) {
        GetOverlappedResult(device.handle, &op->ov, &transferred, FALSE);
    } else {
        std::lock_guard<std::mutex> lock(device.abandonedMutex);
        device.abandoned.push_back(std::move(op));
        op = std::make_unique<SioOverlapped>();
    }
    return r == WAIT_FAILED ? Awaited::Failed : Awaited::Stopped;
}

bool HasDtr(const SioDevice& device)
{
    return (device.properties.dwProvCapabilities & PCF_DTRDSR) != 0;
}

// A device whose driver knows no DTR line (a pseudo-terminal under Wine)
// refuses the escape function: that is no failure, as on POSIX.
bool Escape(const SioDevice& device, DWORD function)
{
    if (EscapeCommFunction(device.handle, function))
        return true;
    const bool dtr = function == SETDTR || function == CLRDTR;
    return dtr && !HasDtr(device);
}

bool BuildDcb(const SioLineParams& p, DCB& dcb)
{
    if (p.baud == 0 || p.dataBits < 5 || p.dataBits > 8 || p.stopBits < 0 || p.stopBits > 2)
        return false;
    BYTE parity;
    switch (p.parity) {
    case SioParity::None: parity = NOPARITY; break;
    case SioParity::Odd: parity = ODDPARITY; break;
    case SioParity::Even: parity = EVENPARITY; break;
    case SioParity::Space: parity = SPACEPARITY; break;
    case SioParity::Mark: parity = MARKPARITY; break;
    default: return false;
    }
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = p.baud;
    dcb.ByteSize = static_cast<BYTE>(p.dataBits);
    dcb.Parity = parity;
    dcb.StopBits = static_cast<BYTE>(p.stopBits);  // 0 one, 1 one and a half, 2 two
    dcb.EvtChar = static_cast<char>(p.eventChar);
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    dcb.XonLim = 1;
    dcb.XoffLim = 16;
    dcb.fBinary = TRUE;
    dcb.fParity = p.parity != SioParity::None;
    dcb.fOutxCtsFlow = p.hardwareHandshake;
    dcb.fOutxDsrFlow = p.hardwareHandshake;
    dcb.fDtrControl = p.hardwareHandshake ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_DISABLE;
    dcb.fRtsControl = p.hardwareHandshake ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_DISABLE;
    dcb.fDsrSensitivity = p.hardwareHandshake;
    dcb.fOutX = p.xonXoff;
    dcb.fInX = p.xonXoff;
    dcb.fTXContinueOnXoff = p.xonXoff;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    return true;
}

// The receive thread's read of what the device holds (or, where the driver
// cannot tell events, of what arrives next).
bool ReadInto(SioDevice& device, std::unique_ptr<SioOverlapped>& op, HANDLE stop,
              std::vector<uint8_t>& buffer, DWORD& got)
{
    got = 0;
    if (ReadFile(device.handle, buffer.data(), static_cast<DWORD>(buffer.size()), &got, op->Next()))
        return true;
    // The layer above names a line that failed by its errno value.
    if (GetLastError() != ERROR_IO_PENDING) {
        errno = LastError();
        return false;
    }
    const Awaited result = Await(device, op, stop, got);
    if (result == Awaited::Failed)
        errno = LastError();
    else if (result == Awaited::Aborted)
        errno = EIO;  // the driver gave the read up
    return result == Awaited::Done;
}

// How long a write from the caller's thread may wait for the line before the
// transmit thread takes over the rest.
constexpr DWORD kWriteNowMs = 50;
// The receive thread's pause after a driver that cannot tell its events
// had nothing to read, so that such a driver never makes it spin.
constexpr DWORD kIdleMs = 10;
// How long the receive thread waits for an event while it does not yet
// know whether the driver tells events at all (see SioReceiveLoop).
constexpr DWORD kFirstEventWaitMs = 100;

}

void SioDeviceFree::operator()(SioDevice* device) const
{
    SioCloseDevice(*device);
    delete device;
}

SioDevicePtr SioNewDevice()
{
    return SioDevicePtr(new SioDevice);
}

int SioOpenDevice(SioDevice& device, const std::string& path, int existingFd, bool useHandle)
{
    HANDLE h;
    if (useHandle) {
        h = reinterpret_cast<HANDLE>(static_cast<intptr_t>(existingFd));
        if (h == INVALID_HANDLE_VALUE || h == nullptr)
            return EBADF;
    } else {
        // Exclusive (no sharing), an existing device only, overlapped.
        h = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                        FILE_FLAG_OVERLAPPED, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return LastError();
    }
    device.handle = h;
    device.settings = DCB{};
    device.settings.DCBlength = sizeof(DCB);
    device.inEffect = device.settings;
    device.properties = COMMPROP{};
    // Queues that take a whole chunk either way; only a comm device has
    // comm state, so a file or another device fails here.
    if (!SetupComm(h, Sio::kMaxChunk, Sio::kMaxChunk) || !GetCommState(h, &device.settings)) {
        const int error = LastError();
        SioCloseDevice(device);
        return error == EINVAL ? ENOTTY : error;
    }
    GetCommProperties(h, &device.properties);
    GetCommTimeouts(h, &device.timeouts);
    return 0;
}

void SioCloseDevice(SioDevice& device)
{
    if (device.handle != INVALID_HANDLE_VALUE)
        CloseHandle(device.handle);
    device.handle = INVALID_HANDLE_VALUE;
    std::lock_guard<std::mutex> lock(device.abandonedMutex);
    device.abandoned.clear();
}

int SioApplyParams(SioDevice& device, const SioLineParams& params)
{
    DCB dcb = device.settings;
    if (!BuildDcb(params, dcb))
        return EINVAL;
    // A read returns at once with what the device holds; writes have no
    // time-out.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    if (!SetCommTimeouts(device.handle, &timeouts) || !SetCommState(device.handle, &dcb))
        return LastError();
    device.timeouts = timeouts;
    device.settings = dcb;
    Escape(device, params.hardwareHandshake ? SETDTR : CLRDTR);
    Escape(device, params.hardwareHandshake ? SETRTS : CLRRTS);
    return 0;
}

void SioKeepSettingsInEffect(SioDevice& device)
{
    device.inEffect.DCBlength = sizeof(DCB);
    GetCommState(device.handle, &device.inEffect);
}

bool SioRestoreSettings(SioDevice& device)
{
    if (!SetCommState(device.handle, &device.inEffect))
        return false;
    GetCommState(device.handle, &device.settings);
    return true;
}

bool SioSetDtr(SioDevice& device, bool on)
{
    return Escape(device, on ? SETDTR : CLRDTR);
}

void SioResetLine(SioDevice& device)
{
    ClearCommBreak(device.handle);
    EscapeCommFunction(device.handle, SETXON);
    PurgeComm(device.handle, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
    Escape(device, CLRDTR);
    Escape(device, CLRRTS);
}

void SioRequestLowLatency(int, SioDevice&)
{
    // The latency timer of a USB adapter is a setting of its driver here,
    // kept by the system; there is nothing to ask of the open device.
}

bool SioWriteNow(SioDevice& device, const uint8_t* bytes, size_t count, size_t& written)
{
    written = 0;
    auto op = std::make_unique<SioOverlapped>();
    if (op->ov.hEvent == nullptr)
        return true;  // the transmit thread writes it all
    DWORD done = 0;
    const DWORD n = static_cast<DWORD>(count);
    if (WriteFile(device.handle, bytes, n, &done, op->Next())) {
        written = done;
        return true;
    }
    if (GetLastError() != ERROR_IO_PENDING) {
        errno = LastError();
        return false;
    }
    // A comm driver keeps a write pending until the bytes are on the line;
    // what it has not sent within a short time is taken back and left to
    // the transmit thread, so the caller never waits on a held-up line.
    const Awaited result = Await(device, op, nullptr, done, kWriteNowMs);
    written = done;
    if (result == Awaited::Failed && done == 0) {
        errno = LastError();
        return false;
    }
    return true;
}

bool SioWriteAll(int port, SioPortRecord& rec, const uint8_t* bytes, size_t count)
{
    SioDevice& device = *rec.device;
    const HANDLE stop = reinterpret_cast<HANDLE>(rec.stopEvent->Native());
    auto op = std::make_unique<SioOverlapped>();
    if (op->ov.hEvent == nullptr) {
        errno = ENOMEM;  // no event for the operation
        return false;
    }
    while (count > 0) {
        COMM_SioTrace(port, "HandleWriteData", bytes, count);
        DWORD done = 0;
        if (!WriteFile(device.handle, bytes, static_cast<DWORD>(count), &done, op->Next())) {
            if (GetLastError() != ERROR_IO_PENDING) {
                errno = LastError();
                COMM_SioTrace(port, "WriteFileError");
                return false;
            }
            if (Await(device, op, stop, done) != Awaited::Done) {
                errno = LastError();
                return false;
            }
        }
        if (done > count)
            done = static_cast<DWORD>(count);
        bytes += done;
        count -= done;
    }
    return true;
}

// Drivers of real ports wake the thread with the event character. The
// driver under Wine on a pseudo-terminal cannot tell events: its waits end
// at once with no event, give up or fail, and now and then never end; there
// a pending read waits until data arrives instead. Until the driver has
// shown which kind it is, the wait for an event is bounded and the queue
// looked at after it. A driver that tells no event, or whose wait fails, is
// only read from; a device that is gone fails that read, which ends the
// thread.
void SioReceiveLoop(int port, SioPortRecord& rec)
{
    SioDevice& dev = *rec.device;
    const HANDLE device = dev.handle;
    const HANDLE stop = reinterpret_cast<HANDLE>(rec.stopEvent->Native());
    auto waitOp = std::make_unique<SioOverlapped>();
    auto readOp = std::make_unique<SioOverlapped>();
    if (waitOp->ov.hEvent == nullptr || readOp->ov.hEvent == nullptr) {
        errno = ENOMEM;  // no events for the operations
        return;
    }
    // Woken by the event character and by line errors.
    enum class Events { Unknown, Told, NotTold } events = Events::Unknown;
    if (!SetCommMask(device, EV_RXFLAG | EV_ERR))
        events = Events::NotTold;
    std::vector<uint8_t> buffer(Sio::kMaxChunk);
    std::vector<uint8_t> pending;
    bool escape = false;
    while (!rec.stopEvent->IsSet()) {
        DWORD mask = 0;
        if (events != Events::NotTold) {
            Awaited result = Awaited::Done;
            if (!WaitCommEvent(device, &mask, waitOp->Next())) {
                DWORD unused = 0;
                result = GetLastError() != ERROR_IO_PENDING
                             ? Awaited::Failed
                             : Await(dev, waitOp, stop, unused,
                                     events == Events::Told ? INFINITE : kFirstEventWaitMs);
            }
            if (result == Awaited::Stopped && rec.stopEvent->IsSet())
                break;
            if (result != Awaited::Done)
                mask = 0;  // no event told: look at the queue
            if (result == Awaited::Failed)
                events = Events::NotTold;
            else if (events == Events::Unknown && result != Awaited::Stopped)
                events = mask != 0 ? Events::Told : Events::NotTold;
            if (mask & EV_ERR) {
                DWORD errors = 0;
                COMSTAT status{};
                if (!ClearCommError(device, &errors, &status)) {
                    errno = LastError();
                    break;
                }
                ClearCommBreak(device);
            }
            if (mask != 0 && (mask & EV_RXFLAG) == 0)
                continue;
        }
        DWORD got = 0;
        if (!ReadInto(dev, readOp, stop, buffer, got))
            break;
        if (events == Events::NotTold) {
            // Line errors are cleared here, as no event reports them.
            DWORD errors = 0;
            COMSTAT status{};
            ClearCommError(device, &errors, &status);
            if (got == 0 && WaitForSingleObject(stop, kIdleMs) == WAIT_OBJECT_0)
                break;
        }
        if (got == 0)
            continue;
        pending.insert(pending.end(), buffer.data(), buffer.data() + got);
        // The reader is woken when the event character has come, and then
        // gets everything that came with it, so one reply line is one chunk.
        if (std::memchr(buffer.data(), rec.eventChar, got) != nullptr || pending.size() >= Sio::kMaxChunk) {
            SioHandleReadData(port, &rec, pending.data(), pending.size(), escape);
            pending.clear();
        }
    }
    SetCommMask(device, 0);
}

void SioDiscardInput(SioDevice& device)
{
    PurgeComm(device.handle, PURGE_RXABORT | PURGE_RXCLEAR);
}

void SioDiscardOutput(SioDevice& device)
{
    PurgeComm(device.handle, PURGE_TXABORT | PURGE_TXCLEAR);
}

void SioRaiseThreadPriority(SioThreadPriority priority)
{
    SetThreadPriority(GetCurrentThread(), priority == SioThreadPriority::TimeCritical
                                              ? THREAD_PRIORITY_TIME_CRITICAL
                                              : THREAD_PRIORITY_HIGHEST);
}

uint32_t SioMillisecondsSinceStart()
{
    return static_cast<uint32_t>(GetTickCount());
}

std::string SioComDevicePath(int comNumber)
{
    return "\\\\.\\COM" + std::to_string(comNumber);
}

std::string SioDevicePath(const std::string& name)
{
    // A device path ("\\.\CNCA0", "\\?\...") stays as it is.
    if (name.empty() || name.rfind("\\\\", 0) == 0)
        return name;
    return "\\\\.\\" + name;
}

std::string SioDeviceGroup(const std::string&)
{
    // Comm devices are not given to users by group here.
    return {};
}

std::string COMM_SioTraceDir()
{
    // The trace goes beside the vendor's driver module when that is loaded
    // (it is only looked up, never loaded), else beside the program.
    HMODULE module = GetModuleHandleW(L"Pellon.DLL");
    wchar_t name[800];
    const DWORD n = GetModuleFileNameW(module, name, 800);
    if (n == 0 || n >= 800)
        return {};
    std::wstring path(name, n);
    const size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos)
        return {};
    return WideToUtf8(path.substr(0, slash + 1));
}
