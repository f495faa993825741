// The two threads of an open port. Both block only in poll() on the device
// and the port's stop event, so closing the port always ends them.

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include "platform/ScopedLock.h"
#include "platform/SerialRecord.h"

namespace {

// The receive thread runs time-critical and the transmit thread at the
// highest priority, so that a reply is taken off the line and the next
// command put on it without waiting behind other work. Here that is the
// thread's nice value; without the right to raise it the thread keeps its
// normal priority.
constexpr int kReceiveNice = -20;
constexpr int kTransmitNice = -10;

void RaisePriority(int nice)
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
}

}

bool SioHandleReadData(int port, SioPortRecord* rec, uint8_t* bytes, size_t count, bool& escape)
{
    COMM_SioTrace(port, "HandleReadData", bytes, count);
    if (rec->framing)
        count = SioUnframe(bytes, count, escape);
    if (count == 0 || count >= Sio::kMaxChunk)
        return true;
    std::vector<uint8_t> chunk;
    try {
        chunk.assign(bytes, bytes + count);
    } catch (const std::bad_alloc&) {
        return true;
    }
    ScopedLock lock(rec->queueLock, Sio::kLockTimeoutMs);
    if (!lock.Owns()) {
        // Losing one chunk is recoverable (the engine asks again); losing the
        // receive thread would leave the port deaf until it is reopened.
        COMM_SioTrace(port, "QueueLockTimeout");
        return true;
    }
    if (rec->queue.size() < Sio::kMaxQueued) {
        rec->queue.push_back(std::move(chunk));
        rec->dataEvent->Set();
    }
    return true;
}

void SioReceiveThread(int port, SioPortRecord* rec)
{
    RaisePriority(kReceiveNice);
    std::vector<uint8_t> pending;
    pending.reserve(4096);
    uint8_t buf[4096];
    bool escape = false;
    for (;;) {
        pollfd fds[2] = {{rec->stopEvent->Fd(), POLLIN, 0}, {rec->fd, POLLIN, 0}};
        int n = poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents & POLLIN)
            break;
        if (fds[1].revents & POLLIN) {
            ssize_t got = read(rec->fd, buf, sizeof buf);
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (got <= 0)
                break;  // the line is gone (hang-up)
            pending.insert(pending.end(), buf, buf + got);
            // The reader is woken when the event character arrives and then
            // gets everything that came with it, so one reply line is one chunk.
            if (std::memchr(buf, rec->eventChar, static_cast<size_t>(got)) != nullptr ||
                pending.size() >= Sio::kMaxChunk) {
                SioHandleReadData(port, rec, pending.data(), pending.size(), escape);
                pending.clear();
            }
        } else if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            break;
        }
    }
    tcflush(rec->fd, TCIFLUSH);
    rec->readRunning = 1;
}

namespace {

bool HandleWriteData(int port, SioPortRecord* rec, const uint8_t* bytes, size_t count)
{
    while (count > 0) {
        COMM_SioTrace(port, "HandleWriteData", bytes, count);
        ssize_t n = write(rec->fd, bytes, count);
        if (n > 0) {
            bytes += n;
            count -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            COMM_SioTrace(port, "WriteFileError");
            return false;
        }
        pollfd fds[2] = {{rec->stopEvent->Fd(), POLLIN, 0}, {rec->fd, POLLOUT, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return false;
        if (fds[0].revents & POLLIN)
            return false;
        if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            COMM_SioTrace(port, "WriteFileError");
            return false;
        }
    }
    return true;
}

}

void SioTransmitThread(int port, SioPortRecord* rec)
{
    RaisePriority(kTransmitNice);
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
            ok = HandleWriteData(port, rec, reinterpret_cast<const uint8_t*>(framed.data()),
                                 framed.size());
        } else {
            ok = HandleWriteData(port, rec, block.data(), block.size());
        }
        {
            std::lock_guard<std::mutex> lock(rec->writeMutex);
            rec->writeBusy = false;
        }
        if (!ok)
            break;
    }
    tcflush(rec->fd, TCOFLUSH);
    rec->writeRunning = 1;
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
