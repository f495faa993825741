// The serial layer's Windows back end: a comm device opened exclusively for
// overlapped I/O, its DCB and time-outs, the escape functions for the modem
// lines, and the receive and write loops, which wait only together with the
// port's stop event, so closing the port always ends them.
//
// The receive thread never waits for comm events (WaitCommEvent): it keeps
// one read pending that the time-outs end as soon as a byte has come, and
// finds the end of a line in the bytes itself. Wine serves an event wait
// with a helper thread that leaves the loader's list of threads with
// thread-local storage broken behind it, so that the next module loaded
// (every plug-in) hangs or faults; a pending read leaves nothing behind.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>
#include <windows.h>

#include "platform/SerialRecord.h"
#include "platform/WideText.h"

// The structure of one overlapped operation with its own manual-reset event
// and, for a read, the buffer the driver fills. The system writes into both
// until the operation has completed: only then may they be freed.
struct SioOverlapped {
    explicit SioOverlapped(size_t bufferSize = 0) : buffer(bufferSize)
    {
        ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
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
    bool Completed() const { return HasOverlappedIoCompleted(&ov); }
    OVERLAPPED ov{};
    std::vector<uint8_t> buffer;
};

struct SioDevice {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DCB settings{};           // read at open, changed by SioApplyParams
    DCB inEffect{};           // read back right after the settings were applied at open
    COMMPROP properties{};    // what the driver says the device can do
    COMMTIMEOUTS timeouts{};  // read at open, then replaced
    // Operations a driver did not give back within a wait after they were
    // cancelled: kept until they have completed (see SioCloseDevice).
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

constexpr char kXon = 0x11;

enum class Awaited {
    Done,
    Stopped,
    Aborted,  // the driver gave the operation up (ERROR_OPERATION_ABORTED)
    Failed,
};

// How long a cancelled operation may take to come back from the driver.
constexpr DWORD kCancelMs = 1000;
// How long the receive thread's read waits for a first byte before it
// comes back empty and is started again.
constexpr DWORD kReadWaitMs = 1000;
// How long a closed handle's cancelled operations may take to complete.
constexpr DWORD kCloseWaitMs = 2000;

// Reads come back as soon as bytes have come, with what has come, or after
// kReadWaitMs without any; writes have no time-out.
COMMTIMEOUTS WaitingReads()
{
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = kReadWaitMs;
    return timeouts;
}

// Waits for a pending operation, or for the stop event when there is one,
// at most waitMs. An operation that did not complete is cancelled and
// collected, so that the driver never writes into a structure that is
// reused; `transferred` then tells how much it had done. One that the
// driver does not give back is left with the device, which frees it once it
// has completed, and `op` is a fresh structure afterwards, so that no wait
// hangs on it.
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
    if (WaitForSingleObject(op->ov.hEvent, kCancelMs) == WAIT_OBJECT_0 && op->Completed()) {
        GetOverlappedResult(device.handle, &op->ov, &transferred, FALSE);
    } else {
        std::lock_guard<std::mutex> lock(device.abandonedMutex);
        std::erase_if(device.abandoned, [](const auto& done) { return done->Completed(); });
        device.abandoned.push_back(std::move(op));
        op = std::make_unique<SioOverlapped>(device.abandoned.back()->buffer.size());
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
    dcb.XonChar = kXon;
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

// The receive thread's read of at most `count` bytes into op's buffer from
// `offset` on.
bool ReadInto(SioDevice& device, std::unique_ptr<SioOverlapped>& op, HANDLE stop, DWORD offset, DWORD count,
              DWORD& got)
{
    got = 0;
    if (ReadFile(device.handle, op->buffer.data() + offset, count, &got, op->Next()))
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
// The receive thread's pause after a read that came back empty, so that a
// driver that does not wait for the first byte never makes it spin.
constexpr DWORD kIdleMs = 10;
// How long a close lets the XON take to leave: a character takes 33 ms at
// 300 baud.
constexpr DWORD kXonLeaveMs = 200;

// Waits, at most waitMs, until the device's output queue is empty (the XON
// sent with TransmitCommChar included); true when it is, or when the
// driver cannot tell.
bool OutputSent(HANDLE handle, DWORD waitMs)
{
    for (DWORD waited = 0;; ++waited) {
        DWORD errors = 0;
        COMSTAT status{};
        if (!ClearCommError(handle, &errors, &status) || (status.cbOutQue == 0 && !status.fTxim))
            return true;
        if (waited >= waitMs)
            return false;
        Sleep(1);
    }
}

// How many received bytes the device holds; the line errors it noted (and
// a break) are cleared on the way, as no event reports them.
DWORD TakeInputState(HANDLE handle)
{
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle, &errors, &status))
        return 0;
    if (errors != 0)
        ClearCommBreak(handle);
    return status.cbInQue;
}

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
    // Closing the handle ends what was still pending on it; each structure
    // is freed once its operation has completed. One that a driver never
    // completes is left as it is rather than freed under it.
    std::lock_guard<std::mutex> lock(device.abandonedMutex);
    for (std::unique_ptr<SioOverlapped>& op : device.abandoned) {
        WaitForSingleObject(op->ov.hEvent, kCloseWaitMs);
        if (!op->Completed())
            static_cast<void>(op.release());
    }
    device.abandoned.clear();
}

int SioApplyParams(SioDevice& device, const SioLineParams& params)
{
    DCB dcb = device.settings;
    if (!BuildDcb(params, dcb))
        return EINVAL;
    COMMTIMEOUTS timeouts = WaitingReads();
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
    const HANDLE h = device.handle;
    ClearCommBreak(h);
    // Output held by an XOFF of the device goes on, and the device is sent
    // an XON, so that it goes on too if it was told to wait. What is still
    // on its way is dropped before the XON goes, so that the XON is not
    // dropped with it; it is given its time to leave. A line held by flow
    // control cannot take it: after the wait it is dropped too, so that the
    // close never waits for the line.
    EscapeCommFunction(h, SETXON);
    PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);
    TransmitCommChar(h, kXon);
    if (!OutputSent(h, kXonLeaveMs))
        PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);
    PurgeComm(h, PURGE_RXABORT | PURGE_RXCLEAR);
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

// A read of one byte is kept pending; the time-outs end it as soon as a
// byte has come (or after kReadWaitMs without any), and then what the device
// holds besides is read at once. (A larger read would do on Windows, but
// Wine ends it only when it is full.) The reader is woken when the event
// character has come, and then gets everything that came with it, so one
// reply line is one chunk. A device that is gone fails the read, which ends
// the thread.
void SioReceiveLoop(int port, SioPortRecord& rec)
{
    SioDevice& dev = *rec.device;
    const HANDLE stop = reinterpret_cast<HANDLE>(rec.stopEvent->Native());
    auto readOp = std::make_unique<SioOverlapped>(Sio::kMaxChunk);
    if (readOp->ov.hEvent == nullptr) {
        errno = ENOMEM;  // no event for the operation
        return;
    }
    // A handle handed in by the caller comes with time-outs of its own.
    COMMTIMEOUTS timeouts{};
    const COMMTIMEOUTS waiting = WaitingReads();
    if (GetCommTimeouts(dev.handle, &timeouts) &&
        (timeouts.ReadIntervalTimeout != waiting.ReadIntervalTimeout ||
         timeouts.ReadTotalTimeoutMultiplier != waiting.ReadTotalTimeoutMultiplier ||
         timeouts.ReadTotalTimeoutConstant != waiting.ReadTotalTimeoutConstant)) {
        timeouts.ReadIntervalTimeout = waiting.ReadIntervalTimeout;
        timeouts.ReadTotalTimeoutMultiplier = waiting.ReadTotalTimeoutMultiplier;
        timeouts.ReadTotalTimeoutConstant = waiting.ReadTotalTimeoutConstant;
        SetCommTimeouts(dev.handle, &timeouts);
    }
    const DWORD capacity = static_cast<DWORD>(readOp->buffer.size());
    std::vector<uint8_t> pending;
    bool escape = false;
    while (!rec.stopEvent->IsSet()) {
        DWORD got = 0;
        if (!ReadInto(dev, readOp, stop, 0, 1, got))
            break;
        const DWORD held = std::min(TakeInputState(dev.handle), capacity - 1);
        if (got == 0) {
            if (WaitForSingleObject(stop, kIdleMs) == WAIT_OBJECT_0)
                break;
            continue;
        }
        if (held > 0) {
            DWORD more = 0;
            if (!ReadInto(dev, readOp, stop, 1, held, more))
                break;
            got += more;
        }
        const uint8_t* bytes = readOp->buffer.data();
        pending.insert(pending.end(), bytes, bytes + got);
        if (std::memchr(bytes, rec.eventChar, got) != nullptr || pending.size() >= Sio::kMaxChunk) {
            SioHandleReadData(port, &rec, pending.data(), pending.size(), escape);
            pending.clear();
        }
    }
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
