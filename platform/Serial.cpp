// The portable part of the serial layer: the port table, the open and close
// sequences, the receive queue and its readers, the transmit thread's queue,
// framing and the trace file. Nothing here calls the operating system; that
// is the back end's (SerialBackend.h).

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/MessagePump.h"
#include "platform/ScopedLock.h"
#include "platform/SerialRecord.h"
#include "platform/StdioFile.h"

using namespace SioResult;

namespace {

std::mutex g_tableMutex;
std::vector<std::shared_ptr<SioPortRecord>> g_table;
bool g_haveTable = false;
int g_portCount = 0;
// Per thread, as the caller that reads it is the one whose call failed.
thread_local int g_lastError = 0;
// One lock for the trace files of every port and thread.
CEventMutex g_traceLock;

// Keeps the error of the call that just failed and returns `code`.
int Failed(int error, int code)
{
    g_lastError = error;
    return code;
}

void ClearQueue(SioPortRecord& rec)
{
    rec.queue.clear();
    rec.dataEvent->Reset();
}

int ApplyParams(SioPortRecord& rec, const SioLineParams& params)
{
    if (const int error = SioApplyParams(*rec.device, params); error != 0)
        return Failed(error, Refused);
    rec.eventChar = params.eventChar;
    rec.framing = params.framing;
    return Ok;
}

void CloseDevice(SioPortRecord& rec)
{
    SioCloseDevice(*rec.device);
    rec.open = false;
}

// Keeps the first error with which the line failed: the port stopped
// working (an adapter pulled out, a device switched off).
void NoteLineError(SioPortRecord& rec, int error)
{
    int none = 0;
    rec.lineError.compare_exchange_strong(none, error != 0 ? error : EIO);
}

void CloseTrace(SioPortRecord& rec)
{
    if (rec.traceFile) {
        fclose(rec.traceFile);
        rec.traceFile = nullptr;
    }
}

// The receive thread runs time-critical and the transmit thread at the
// highest priority, so that a reply is taken off the line and the next
// command put on it without waiting behind other work.
void ReceiveThread(int port, SioPortRecord* rec)
{
    SioRaiseThreadPriority(SioThreadPriority::TimeCritical);
    SioReceiveLoop(port, *rec);
    // The loop ends without the stop event only when the line is gone.
    if (!rec->stopEvent->IsSet())
        NoteLineError(*rec, errno);
    SioDiscardInput(*rec->device);
    rec->readRunning = 1;
}

void TransmitThread(int port, SioPortRecord* rec)
{
    SioRaiseThreadPriority(SioThreadPriority::Highest);
    for (;;) {
        int which = WaitAnyEvent({rec->stopEvent.get(), rec->writeEvent.get()}, -1);
        if (which != 1 || rec->stopEvent->IsSet())
            break;
        std::vector<uint8_t> block;
        {
            std::lock_guard<std::mutex> lock(rec->writeMutex);
            if (!rec->writeQueue.empty()) {
                block.swap(rec->writeQueue.front());
                rec->writeQueue.pop_front();
                rec->writeBusy = true;
            }
            if (rec->writeQueue.empty())
                rec->writeEvent->Reset();
        }
        if (block.empty())
            continue;
        bool ok;
        if (rec->framing) {
            std::string framed = SioFrame(block.data(), block.size());
            ok = SioWriteAll(port, *rec, reinterpret_cast<const uint8_t*>(framed.data()), framed.size());
        } else {
            ok = SioWriteAll(port, *rec, block.data(), block.size());
        }
        const int error = errno;
        {
            std::lock_guard<std::mutex> lock(rec->writeMutex);
            rec->writeBusy = false;
        }
        if (!ok) {
            if (!rec->stopEvent->IsSet())
                NoteLineError(*rec, error);
            break;
        }
    }
    SioDiscardOutput(*rec->device);
    rec->writeRunning = 1;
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

int OpenPort(int port, SioPortRecord& rec, int existingFd, bool useHandle, const SioLineParams& params,
             bool trace)
{
    if (const int error = SioOpenDevice(*rec.device, rec.devicePath, existingFd, useHandle); error != 0)
        return Failed(error, Refused);
    rec.open = true;
    rec.lineError = 0;
    if (!useHandle && ApplyParams(rec, params) != Ok) {
        // A line that cannot take the settings would garble every exchange.
        CloseDevice(rec);
        return Refused;
    }
    SioKeepSettingsInEffect(*rec.device);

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
        rec.traceFile = OpenStdioFile(rec.tracePath, "w+b");
        COMM_SioTrace(port, "COMM_SioOpen");
    }
    if (!useHandle)
        SioRequestLowLatency(port, *rec.device);
    rec.readRunning = 0;
    rec.writeRunning = 0;
    try {
        rec.readThread = std::thread(ReceiveThread, port, &rec);
        rec.writeThread = std::thread(TransmitThread, port, &rec);
        rec.threadsMade = true;
    } catch (const std::system_error& e) {
        StopThreads(rec);
        CloseDevice(rec);
        CloseTrace(rec);
        return Failed(e.code().value(), Refused);
    }
    return Ok;
}

enum class PortState { NoTable, BadIndex, Closed, Open };

PortState StateOf(int port)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (!g_haveTable)
        return PortState::NoTable;
    if (port < 0 || port >= static_cast<int>(g_table.size()))
        return PortState::BadIndex;
    return g_table[static_cast<size_t>(port)]->open ? PortState::Open : PortState::Closed;
}

// An open that goes no further than the port's state: an open port stays as
// it is.
int OpenEndsAt(PortState state)
{
    switch (state) {
    case PortState::NoTable: return NoTable;
    case PortState::Open: return Ok;
    default: return Refused;
    }
}

int OpenCommon(int port, const std::string& path, const std::string& portName, const SioLineParams& params,
               int existingFd, bool useHandle, bool trace)
{
    g_lastError = 0;
    const PortState state = StateOf(port);
    if (state != PortState::Closed)
        return OpenEndsAt(state);
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    rec->devicePath = path;
    rec->portName = portName;
    return OpenPort(port, *rec, existingFd, useHandle, params, trace);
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
        return Ok;
    int count = g_portCount != 0 ? g_portCount : portCount;
    if (count <= 0)
        return NoResource;
    try {
        g_table.clear();
        for (int i = 0; i < count; ++i) {
            auto rec = std::make_shared<SioPortRecord>();
            rec->device = SioNewDevice();
            rec->stopEvent = std::make_unique<CEvent>();
            rec->dataEvent = std::make_unique<CEvent>();
            rec->writeEvent = std::make_unique<CEvent>();
            if (!rec->stopEvent->IsValid() || !rec->dataEvent->IsValid() || !rec->writeEvent->IsValid())
                return NoResource;
            g_table.push_back(std::move(rec));
        }
    } catch (const std::bad_alloc&) {
        g_table.clear();
        return NoResource;
    }
    g_portCount = count;
    g_haveTable = true;
    return Ok;
}

int COMM_SioOpen(int port, int comNumber, const SioLineParams& params, int existingFd, bool useHandle,
                 bool trace)
{
    if (!useHandle && (comNumber < 1 || comNumber > Sio::kMaxComNumber)) {
        g_lastError = 0;
        return OpenEndsAt(StateOf(port));
    }
    std::string path = SioComDevicePath(comNumber);
    return OpenCommon(port, path, "COM" + std::to_string(comNumber), params, existingFd, useHandle, trace);
}

int COMM_SioOpenByName(int port, const char* name, const SioLineParams& params, int existingFd,
                       bool useHandle, bool trace)
{
    if (!useHandle && (name == nullptr || *name == '\0')) {
        g_lastError = 0;
        return OpenEndsAt(StateOf(port));
    }
    std::string path = SioDevicePath(name ? name : "");
    return OpenCommon(port, path, SioPortNameOf(path), params, existingFd, useHandle, trace);
}

int COMM_SioLastError()
{
    return g_lastError;
}

int COMM_SioLineError(int port)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    return rec ? rec->lineError.load() : 0;
}

std::string COMM_SioDevicePath(int port)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    return rec ? rec->devicePath : std::string();
}

int COMM_SioSetParams(int port, const SioLineParams& params)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec)
        return NoTable;
    if (!rec->open)
        return Refused;
    return ApplyParams(*rec, params);
}

int COMM_SioSetDtr(int port, bool on)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec)
        return NoTable;
    if (!rec->open)
        return Refused;
    return SioSetDtr(*rec->device, on) ? Ok : Refused;
}

int COMM_SioPurge(int port)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec)
        return NoTable;
    ScopedLock lock(rec->queueLock, Sio::kLockTimeoutMs);
    if (!lock.Owns())
        return LockTimeout;
    ClearQueue(*rec);
    return Ok;
}

int COMM_SioWrite(int port, const uint8_t* bytes, size_t count)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec || !rec->threadsMade)
        return NoResource;
    if (!rec->open)
        return NotOpen;
    if (count == 0)
        return Ok;
    if (rec->writeRunning.load() != 0)
        return NotOpen;  // the transmit thread has ended: nothing can be handed to it
    {
        std::lock_guard<std::mutex> lock(rec->writeMutex);
        size_t done = 0;
        if (rec->writeQueue.empty() && !rec->writeBusy && !rec->framing) {
            // Nothing is on its way: as much as the device takes at once goes
            // out from here, which spares a thread switch on every command;
            // the rest goes to the transmit thread behind it, in order.
            COMM_SioTrace(port, "HandleWriteData", bytes, count);
            if (!SioWriteNow(*rec->device, bytes, count, done)) {
                NoteLineError(*rec, errno);
                COMM_SioTrace(port, "WriteFileError");
                return NotOpen;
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
            return NoResource;
        }
        if (!rec->writeQueue.empty())
            rec->writeEvent->Set();
    }
    return Ok;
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

int COMM_SioReadWait(int port, uint8_t* buffer, size_t& capacity, int timeoutMs, const CEvent* cancel)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec)
        return NoTable;
    ScopedLock readLock(rec->readLock, Sio::kLockTimeoutMs);
    if (!readLock.Owns())
        return LockTimeout;

    const size_t wanted = capacity;
    if (COMM_SioRead(port, buffer, capacity, true))
        return Ok;
    if (!rec->open)
        return NotOpen;
    if (cancel != nullptr && cancel->IsSet())
        return Cancelled;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        // On the user-interface thread the wait goes in short slices so that
        // timers and buttons keep working; elsewhere it sleeps on the events.
        IMessagePump* pump = GetMessagePump();
        if (pump)
            pump->DispatchAll();
        if (rec->stopEvent->IsSet())
            return Closing;
        // A cancel that the dispatch set (Cancel pressed while the device is
        // awaited) ends the wait even when data came in meanwhile: what came
        // after Cancel is not taken (a record taken would be acknowledged,
        // and the device would send the next one into what follows).
        if (cancel != nullptr && cancel->IsSet())
            return Cancelled;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0)
            left = 0;
        int slice = static_cast<int>(pump ? std::min<long long>(left, 10) : left);
        // A caller's cancel event ends the wait at once (Cancel pressed
        // while the device is awaited); the dispatch above may have set it.
        int which = cancel != nullptr
                        ? WaitAnyEvent({rec->stopEvent.get(), rec->dataEvent.get(), cancel}, slice)
                        : WaitAnyEvent({rec->stopEvent.get(), rec->dataEvent.get()}, slice);
        if (which == 0)
            return Closing;
        if (which == 2)
            return Cancelled;
        if (which == 1) {
            capacity = wanted;
            if (COMM_SioRead(port, buffer, capacity, true))
                return Ok;
        }
        if (Clock::now() >= deadline)
            return Timeout;
    }
}

int COMM_SioRestoreState(int port)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec)
        return NoTable;
    if (!rec->open || !SioRestoreSettings(*rec->device))
        return Refused;
    return Ok;
}

int COMM_SioClose(int port)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    COMM_SioTrace(port, "COMM_SioClose");
    if (!rec)
        return NoTable;
    if (!rec->open)
        return Ok;
    StopThreads(*rec);
    SioResetLine(*rec->device);
    CloseDevice(*rec);
    if (ScopedLock lock(rec->queueLock, Sio::kLockTimeoutMs); lock.Owns())
        ClearQueue(*rec);
    {
        std::lock_guard<std::mutex> lock(rec->writeMutex);
        rec->writeQueue.clear();
    }
    CloseTrace(*rec);
    return Ok;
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
    return Ok;
}

void SioHandleReadData(int port, SioPortRecord* rec, uint8_t* bytes, size_t count, bool& escape)
{
    COMM_SioTrace(port, "HandleReadData", bytes, count);
    if (rec->framing)
        count = SioUnframe(bytes, count, escape);
    if (count == 0 || count >= Sio::kMaxChunk)
        return;
    std::vector<uint8_t> chunk;
    try {
        chunk.assign(bytes, bytes + count);
    } catch (const std::bad_alloc&) {
        return;
    }
    ScopedLock lock(rec->queueLock, Sio::kLockTimeoutMs);
    if (!lock.Owns()) {
        // Losing one chunk is recoverable (the engine asks again); losing the
        // receive thread would leave the port deaf until it is reopened.
        COMM_SioTrace(port, "QueueLockTimeout");
        return;
    }
    if (rec->queue.size() < Sio::kMaxQueued) {
        rec->queue.push_back(std::move(chunk));
        rec->dataEvent->Set();
    }
}

std::string SioFrame(const uint8_t* bytes, size_t count)
{
    std::string out;
    out.reserve(count + 8);
    out.push_back('\x02');
    for (size_t i = 0; i < count; ++i) {
        switch (bytes[i]) {
        case 0x02: out += "\x1B\xF1"; break;
        case 0x03: out += "\x1B\xF2"; break;
        case 0x1B: out += "\x1B\xF3"; break;
        default: out.push_back(static_cast<char>(bytes[i])); break;
        }
    }
    out.push_back('\x03');
    return out;
}

size_t SioUnframe(uint8_t* bytes, size_t count, bool& escape)
{
    size_t out = 0;
    for (size_t i = 0; i < count && out < 255; ++i) {
        uint8_t b = bytes[i];
        if (escape) {
            escape = false;
            bytes[out++] = b == 0xF1 ? 0x02 : b == 0xF2 ? 0x03 : b == 0xF3 ? 0x1B : b;
        } else if (b == 0x1B) {
            escape = true;
        } else if (b != 0x02 && b != 0x03) {
            bytes[out++] = b;
        }
    }
    return out;
}

// Trace entries: time-stamped, with the bytes that went over the line,
// printable characters as themselves and all others as <hh>.
void COMM_SioTrace(int port, const char* tag, const uint8_t* bytes, size_t count)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    if (!rec || rec->traceFile == nullptr)
        return;
    ScopedLock lock(g_traceLock, Sio::kLockTimeoutMs);
    if (!lock.Owns())
        return;
    FILE* f = rec->traceFile;
    fprintf(f, ":%u: %s \n", SioMillisecondsSinceStart(), tag);
    if (bytes != nullptr) {
        for (size_t i = 0; i < count; ++i) {
            uint8_t b = bytes[i];
            // Only printable ASCII goes in as itself: a control character
            // such as ESC in a log would act on the terminal that shows it.
            if (b >= 0x20 && b <= 0x7E)
                fputc(b, f);
            else
                fprintf(f, "<%02x>", b);
            if ((i + 1) % 80 == 0 || i + 1 == count)
                fputc('\n', f);
        }
        fputc('\n', f);
    }
    fflush(f);
}

std::string COMM_SioTracePath(int port)
{
    std::shared_ptr<SioPortRecord> rec = SioRecord(port);
    return rec && rec->traceFile ? rec->tracePath : std::string();
}

std::string SioPortNameOf(const std::string& devicePath)
{
    static const char kTrim[] = "\\.,;:* /?";
    size_t begin = devicePath.find_first_not_of(kTrim);
    if (begin == std::string::npos)
        return {};
    size_t end = devicePath.find_last_not_of(kTrim);
    std::string name = devicePath.substr(begin, end - begin + 1);
    size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
