// The port table and the operations callers use. The threads live in
// SerialThreads.cpp, the line settings in SerialLine.cpp, the trace in
// SerialTrace.cpp.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/MessagePump.h"
#include "platform/ScopedLock.h"
#include "platform/SerialRecord.h"

namespace {

std::mutex g_tableMutex;
std::vector<std::shared_ptr<SioPortRecord>> g_table;
bool g_haveTable = false;
int g_portCount = 0;
// Per thread, as the caller that reads it is the one whose call failed.
thread_local int g_lastError = 0;

// Keeps the error of the call that just failed and returns `code`.
int Failed(int error, int code)
{
    g_lastError = error;
    return code;
}

// Modem-line calls that a terminal without modem lines (a pseudo-terminal)
// refuses are not errors.
bool ModemLines(int fd, int bits, bool on)
{
    if (ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0)
        return true;
    return errno == ENOTTY || errno == EINVAL || errno == ENOTSUP || errno == EIO;
}

void ClearQueue(SioPortRecord& rec)
{
    rec.queue.clear();
    rec.dataEvent->Reset();
}

int ApplyParams(SioPortRecord& rec, const SioLineParams& params)
{
    SioLineState state = rec.settings;
    if (!SioBuildLineState(params, state))
        return Failed(EINVAL, 2);
    if (!SioApplyLineState(rec.fd, state))
        return Failed(errno, 2);
    rec.settings = state;
    rec.eventChar = params.eventChar;
    rec.framing = params.framing;
    ModemLines(rec.fd, TIOCM_DTR | TIOCM_RTS, params.hardwareHandshake);
    return 0;
}

void CloseDevice(SioPortRecord& rec)
{
    if (rec.fd >= 0) {
        SioReleaseLowLatency(rec);
        ioctl(rec.fd, TIOCNXCL);
        close(rec.fd);
    }
    rec.fd = -1;
    rec.open = false;
}

void CloseTrace(SioPortRecord& rec)
{
    if (rec.traceFile) {
        fclose(rec.traceFile);
        rec.traceFile = nullptr;
    }
}

void StopThreads(SioPortRecord& rec)
{
    rec.stopEvent->Set();
    // Both threads wait on the stop event in every blocking call, so they
    // always end; they are joined, never killed.
    if (rec.writeThread.joinable())
        rec.writeThread.join();
    if (rec.readThread.joinable())
        rec.readThread.join();
    rec.threadsMade = false;
}

int OpenPort(int port, SioPortRecord& rec, int fd, bool useHandle, const SioLineParams& params,
             bool trace)
{
    if (fd < 0)
        return Failed(errno, 2);
    // Only a terminal device is a serial port; exclusive use keeps a second
    // program (or a second port record) off the line.
    if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        return Failed(error, 2);
    }
    ioctl(fd, TIOCEXCL);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    rec.fd = fd;
    rec.open = true;
    if (!SioReadLineState(fd, rec.settings)) {
        const int error = errno;
        CloseDevice(rec);
        return Failed(error, 2);
    }
    if (!useHandle && ApplyParams(rec, params) != 0) {
        // A line that cannot take the settings would garble every exchange.
        CloseDevice(rec);
        return 2;
    }
    SioReadLineState(fd, rec.inEffect);

    rec.stopEvent->Reset();
    {
        std::lock_guard<std::mutex> lock(rec.writeMutex);
        rec.writeQueue.clear();
        rec.writeEvent->Reset();
    }
    if (ScopedLock lock(rec.queueLock, Sio::kLockTimeoutMs); lock.Owns())
        ClearQueue(rec);
    // The trace file exists before the threads that write into it.
    if (trace) {
        rec.tracePath = COMM_SioTraceDir() + "_" + rec.portName + ".log";
        rec.traceFile = fopen(rec.tracePath.c_str(), "w+b");
        COMM_SioTrace(port, "COMM_SioOpen");
    }
    if (!useHandle)
        SioRequestLowLatency(port, rec);
    rec.readRunning = 0;
    rec.writeRunning = 0;
    try {
        rec.readThread = std::thread(SioReceiveThread, port, &rec);
        rec.writeThread = std::thread(SioTransmitThread, port, &rec);
        rec.threadsMade = true;
    } catch (const std::system_error& e) {
        StopThreads(rec);
        CloseDevice(rec);
        CloseTrace(rec);
        return Failed(e.code().value(), 2);
    }
    return 0;
}

// 1 no table, 2 index out of range, 3 open, 0 closed.
int PortState(int port)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (!g_haveTable)
        return 1;
    if (port < 0 || port >= static_cast<int>(g_table.size()))
        return 2;
    return g_table[static_cast<size_t>(port)]->open ? 3 : 0;
}

int OpenCommon(int port, const std::string& path, const std::string& portName,
               const SioLineParams& params, int existingFd, bool useHandle, bool trace)
{
    g_lastError = 0;
    int state = PortState(port);
    if (state != 0)
        return state == 3 ? 0 : state;
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    rec->devicePath = path;
    rec->portName = portName;
    int fd = existingFd;
    if (!useHandle)
        fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return OpenPort(port, *rec, fd, useHandle, params, trace);
}

}

std::shared_ptr<SioPortRecord> SioRecord(int port)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (!g_haveTable || port < 0 || port >= static_cast<int>(g_table.size()))
        return nullptr;
    return g_table[static_cast<size_t>(port)];
}

int COMM_SioInit(int portCount)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (g_haveTable)
        return 0;
    int count = g_portCount != 0 ? g_portCount : portCount;
    if (count <= 0)
        return 1;
    try {
        g_table.clear();
        for (int i = 0; i < count; ++i) {
            auto rec = std::make_shared<SioPortRecord>();
            rec->stopEvent = std::make_unique<CEvent>();
            rec->dataEvent = std::make_unique<CEvent>();
            rec->writeEvent = std::make_unique<CEvent>();
            if (rec->stopEvent->Fd() < 0 || rec->dataEvent->Fd() < 0 || rec->writeEvent->Fd() < 0)
                return 1;
            g_table.push_back(std::move(rec));
        }
    } catch (const std::bad_alloc&) {
        g_table.clear();
        return 1;
    }
    g_portCount = count;
    g_haveTable = true;
    return 0;
}

int COMM_SioOpen(int port, int comNumber, const SioLineParams& params, int existingFd,
                 bool useHandle, bool trace)
{
    if (!useHandle && (comNumber < 1 || comNumber > Sio::kMaxComNumber)) {
        g_lastError = 0;
        int state = PortState(port);
        return state == 0 ? 2 : state == 3 ? 0 : state;
    }
    std::string path = SioComDevicePath(comNumber);
    return OpenCommon(port, path, "COM" + std::to_string(comNumber), params, existingFd,
                      useHandle, trace);
}

int COMM_SioOpenByName(int port, const char* name, const SioLineParams& params, int existingFd,
                       bool useHandle, bool trace)
{
    if (!useHandle && (name == nullptr || *name == '\0')) {
        g_lastError = 0;
        int state = PortState(port);
        return state == 0 ? 2 : state == 3 ? 0 : state;
    }
    std::string path = SioDevicePath(name ? name : "");
    return OpenCommon(port, path, SioPortNameOf(path), params, existingFd, useHandle, trace);
}

int COMM_SioLastError()
{
    return g_lastError;
}

std::string COMM_SioDevicePath(int port)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    return rec ? rec->devicePath : std::string();
}

std::string SioComDevicePath(int comNumber)
{
    // COM1 is the first serial device of the platform.
    return "/dev/ttyS" + std::to_string(comNumber - 1);
}

std::string SioDevicePath(const std::string& name)
{
    if (name.empty() || name[0] == '/')
        return name;
    return "/dev/" + name;
}

std::string SioDeviceGroup(const std::string& path)
{
    struct stat st{};
    if (stat(path.c_str(), &st) != 0)
        return {};
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return found->gr_name ? std::string(found->gr_name) : std::string();
}

int COMM_SioSetParams(int port, const SioLineParams& params)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec)
        return 1;
    if (!rec->open)
        return 2;
    return ApplyParams(*rec, params);
}

int COMM_SioSetDtr(int port, bool on)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec)
        return 1;
    if (!rec->open)
        return 2;
    return ModemLines(rec->fd, TIOCM_DTR, on) ? 0 : 2;
}

int COMM_SioPurge(int port)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec)
        return 1;
    ScopedLock lock(rec->queueLock, Sio::kLockTimeoutMs);
    if (!lock.Owns())
        return -1;
    ClearQueue(*rec);
    return 0;
}

int COMM_SioWrite(int port, const uint8_t* bytes, size_t count)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec || !rec->threadsMade)
        return 1;
    if (!rec->open)
        return 5;
    if (count == 0)
        return 0;
    if (rec->writeRunning.load() != 0)
        return 5;  // the transmit thread has ended: nothing can be handed to it
    {
        std::lock_guard<std::mutex> lock(rec->writeMutex);
        size_t done = 0;
        if (rec->writeQueue.empty() && !rec->writeBusy && !rec->framing) {
            // Nothing is on its way: as much as the device takes at once goes
            // out from here, which spares a thread switch on every command;
            // the rest goes to the transmit thread behind it, in order.
            COMM_SioTrace(port, "HandleWriteData", bytes, count);
            ssize_t n = write(rec->fd, bytes, count);
            if (n > 0)
                done = static_cast<size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                COMM_SioTrace(port, "WriteFileError");
                return 5;
            }
        }
        size_t queued = 0;
        try {
            while (done < count) {
                size_t n = std::min(count - done, Sio::kMaxChunk);
                rec->writeQueue.emplace_back(bytes + done, bytes + done + n);
                ++queued;
                done += n;
            }
        } catch (const std::bad_alloc&) {
            // A block that cannot be made ends the write: the blocks before
            // it are taken back too, so they never go out glued to the next
            // write.
            for (; queued > 0; --queued)
                rec->writeQueue.pop_back();
            return 1;
        }
        if (!rec->writeQueue.empty())
            rec->writeEvent->Set();
    }
    return 0;
}

bool COMM_SioRead(int port, uint8_t* buffer, size_t& capacity, bool take)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec)
        return false;
    ScopedLock lock(rec->queueLock, Sio::kLockTimeoutMs);
    if (!lock.Owns())
        return false;
    bool got = false;
    if (rec->queue.empty()) {
        rec->dataEvent->Reset();
    } else if (buffer != nullptr && capacity > 0) {
        std::vector<uint8_t>& chunk = rec->queue.front();
        size_t n = std::min(capacity, chunk.size());
        std::memcpy(buffer, chunk.data(), n);
        capacity = n;
        got = true;
        if (take) {
            // What did not fit stays first in the queue for the next read.
            if (n == chunk.size())
                rec->queue.pop_front();
            else
                chunk.erase(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
            if (rec->queue.empty())
                rec->dataEvent->Reset();
        }
    }
    return got;
}

int COMM_SioReadWait(int port, uint8_t* buffer, size_t& capacity, int timeoutMs)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec)
        return 1;
    ScopedLock readLock(rec->readLock, Sio::kLockTimeoutMs);
    if (!readLock.Owns())
        return -1;

    const size_t wanted = capacity;
    if (COMM_SioRead(port, buffer, capacity, true))
        return 0;
    if (!rec->open)
        return 5;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        // On the user-interface thread the wait goes in short slices so that
        // timers and buttons keep working; elsewhere it sleeps on the events.
        IMessagePump* pump = GetMessagePump();
        if (pump)
            pump->DispatchAll();
        if (rec->stopEvent->IsSet())
            return 6;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0)
            left = 0;
        int slice = static_cast<int>(pump ? std::min<long long>(left, 10) : left);
        int which = WaitAnyEvent({rec->stopEvent.get(), rec->dataEvent.get()}, slice);
        if (which == 0)
            return 6;
        if (which == 1) {
            capacity = wanted;
            if (COMM_SioRead(port, buffer, capacity, true))
                return 0;
        }
        if (Clock::now() >= deadline)
            return 7;
    }
}

int COMM_SioRestoreState(int port)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec)
        return 1;
    if (!rec->open || !SioApplyLineState(rec->fd, rec->inEffect))
        return 2;
    SioReadLineState(rec->fd, rec->settings);
    return 0;
}

int COMM_SioClose(int port)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    COMM_SioTrace(port, "COMM_SioClose");
    if (!rec)
        return 1;
    if (!rec->open)
        return 0;
    if (rec->fd < 0)
        return 1;
    StopThreads(*rec);
    ioctl(rec->fd, TIOCCBRK);
    tcflow(rec->fd, TCION);
    tcflush(rec->fd, TCIOFLUSH);
    ModemLines(rec->fd, TIOCM_DTR | TIOCM_RTS, false);
    CloseDevice(*rec);
    if (ScopedLock lock(rec->queueLock, Sio::kLockTimeoutMs); lock.Owns())
        ClearQueue(*rec);
    {
        std::lock_guard<std::mutex> lock(rec->writeMutex);
        rec->writeQueue.clear();
    }
    CloseTrace(*rec);
    return 0;
}

bool COMM_SioAllClosed()
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (!g_haveTable || g_portCount == 0)
        return true;
    for (const auto& rec : g_table)
        if (rec->open || rec->threadsMade)
            return false;
    return true;
}

int COMM_SioExit()
{
    size_t count;
    {
        std::lock_guard<std::mutex> lock(g_tableMutex);
        count = g_table.size();
    }
    for (size_t i = 0; i < count; ++i)
        COMM_SioClose(static_cast<int>(i));
    std::lock_guard<std::mutex> lock(g_tableMutex);
    g_table.clear();
    g_haveTable = false;
    g_portCount = 0;
    return 0;
}
