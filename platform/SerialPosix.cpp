// The serial layer's POSIX back end: a tty device opened for exclusive use,
// its modem lines, and the receive and write loops, which block only in
// poll() on the device and the port's stop event, so closing the port always
// ends them. Line settings are in SerialLinePosix.cpp.

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <link.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "platform/SerialPosix.h"
#include "platform/SerialRecord.h"
#include "platform/VersionInfo.h"

namespace {

// The error of the call that just failed; never 0, so that it cannot pass
// for success.
int LastError()
{
    return errno != 0 ? errno : EIO;
}

// Modem-line calls that a terminal without modem lines (a pseudo-terminal)
// refuses are not errors.
bool ModemLines(int fd, int bits, bool on)
{
    if (ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0)
        return true;
    return errno == ENOTTY || errno == EINVAL || errno == ENOTSUP || errno == EIO;
}

// How long a close lets the XON take to leave: a character takes 33 ms at
// 300 baud.
constexpr int kXonLeaveMs = 200;

// Waits, at most waitMs, until the device's output queue is empty; true
// when it is (or the driver cannot tell: a pseudo-terminal hands every
// byte on at once).
bool OutputSent(int fd, int waitMs)
{
    for (int waited = 0;; ++waited) {
        int queued = 0;
        if (SioSerialIoctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
            return true;
        if (waited >= waitMs)
            return false;
        timespec ms{0, 1000000};
        nanosleep(&ms, nullptr);
    }
}

// The receive thread runs time-critical and the transmit thread at the
// highest priority; here that is the thread's nice value.
constexpr int kReceiveNice = -20;
constexpr int kTransmitNice = -10;

}

void SioDeviceFree::operator()(SioDevice* device) const
{
    // A record freed while its port is open (at program end) gives back
    // what the open took, as a close does.
    SioCloseDevice(*device);
    delete device;
}

SioDevicePtr SioNewDevice()
{
    return SioDevicePtr(new SioDevice);
}

int SioOpenDevice(SioDevice& device, const std::string& path, int existingFd, bool useHandle)
{
    int fd = existingFd;
    if (!useHandle)
        fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return useHandle ? EBADF : LastError();
    // Only a terminal device is a serial port; exclusive use keeps a second
    // program (or a second port record) off the line.
    if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = LastError();
        close(fd);
        return error;
    }
    ioctl(fd, TIOCEXCL);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    device.fd = fd;
    if (!SioReadLineState(fd, device.settings)) {
        const int error = LastError();
        SioCloseDevice(device);
        return error;
    }
    return 0;
}

void SioCloseDevice(SioDevice& device)
{
    if (device.fd >= 0) {
        SioReleaseLowLatency(device);
        ioctl(device.fd, TIOCNXCL);
        close(device.fd);
    }
    device.fd = -1;
}

int SioApplyParams(SioDevice& device, const SioLineParams& params)
{
    SioLineState state = device.settings;
    if (!SioBuildLineState(params, state))
        return EINVAL;
    if (!SioApplyLineState(device.fd, state))
        return LastError();
    device.settings = state;
    ModemLines(device.fd, TIOCM_DTR | TIOCM_RTS, params.hardwareHandshake);
    return 0;
}

void SioKeepSettingsInEffect(SioDevice& device)
{
    SioReadLineState(device.fd, device.inEffect);
}

bool SioRestoreSettings(SioDevice& device)
{
    if (!SioApplyLineState(device.fd, device.inEffect))
        return false;
    SioReadLineState(device.fd, device.settings);
    return true;
}

bool SioSetDtr(SioDevice& device, bool on)
{
    return ModemLines(device.fd, TIOCM_DTR, on);
}

void SioResetLine(SioDevice& device)
{
    ioctl(device.fd, TIOCCBRK);
    // What is still on its way is dropped before the XON goes, so that the
    // XON, which lets a device go on that was told to wait, is not dropped
    // with it; it is given its time to leave. A line held by flow control
    // cannot take it: after the wait it is dropped too, so that the close
    // never waits for the line.
    tcflush(device.fd, TCOFLUSH);
    tcflow(device.fd, TCION);
    if (!OutputSent(device.fd, kXonLeaveMs))
        tcflush(device.fd, TCOFLUSH);
    tcflush(device.fd, TCIFLUSH);
    ModemLines(device.fd, TIOCM_DTR | TIOCM_RTS, false);
}

bool SioWriteNow(SioDevice& device, const uint8_t* bytes, size_t count, size_t& written)
{
    written = 0;
    ssize_t n = write(device.fd, bytes, count);
    if (n > 0)
        written = static_cast<size_t>(n);
    else if (n < 0 && errno != EAGAIN && errno != EINTR)
        return false;
    return true;
}

bool SioWriteAll(int port, SioPortRecord& rec, const uint8_t* bytes, size_t count)
{
    const int fd = rec.device->fd;
    while (count > 0) {
        COMM_SioTrace(port, "HandleWriteData", bytes, count);
        size_t written = 0;
        if (!SioWriteNow(*rec.device, bytes, count, written)) {
            COMM_SioTrace(port, "WriteFileError");
            return false;
        }
        if (written > 0) {
            bytes += written;
            count -= written;
            continue;
        }
        pollfd fds[2] = {{rec.stopEvent->Fd(), POLLIN, 0}, {fd, POLLOUT, 0}};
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

void SioReceiveLoop(int port, SioPortRecord& rec)
{
    const int fd = rec.device->fd;
    std::vector<uint8_t> pending;
    pending.reserve(4096);
    uint8_t buf[4096];
    bool escape = false;
    for (;;) {
        pollfd fds[2] = {{rec.stopEvent->Fd(), POLLIN, 0}, {fd, POLLIN, 0}};
        int n = poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents & POLLIN)
            break;
        if (fds[1].revents & POLLIN) {
            ssize_t got = read(fd, buf, sizeof buf);
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (got <= 0)
                break;  // the line is gone (hang-up)
            pending.insert(pending.end(), buf, buf + got);
            // The reader is woken when the event character arrives and then
            // gets everything that came with it, so one reply line is one chunk.
            if (std::memchr(buf, rec.eventChar, static_cast<size_t>(got)) != nullptr ||
                pending.size() >= Sio::kMaxChunk) {
                SioHandleReadData(port, &rec, pending.data(), pending.size(), escape);
                pending.clear();
            }
        } else if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            break;
        }
    }
}

void SioDiscardInput(SioDevice& device)
{
    tcflush(device.fd, TCIFLUSH);
}

void SioDiscardOutput(SioDevice& device)
{
    tcflush(device.fd, TCOFLUSH);
}

void SioRaiseThreadPriority(SioThreadPriority priority)
{
    const int nice = priority == SioThreadPriority::TimeCritical ? kReceiveNice : kTransmitNice;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
}

uint32_t SioMillisecondsSinceStart()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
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
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return {};
    if ((st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
        return {};
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return found->gr_name ? std::string(found->gr_name) : std::string();
}

std::string COMM_SioTraceDir()
{
    std::string name;
    // The trace goes beside the vendor's driver module when that is loaded
    // (it is only looked up, never loaded), else beside the program.
    if (void* handle = dlopen("Pellon.so", RTLD_LAZY | RTLD_NOLOAD)) {
        link_map* map = nullptr;
        if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
            name = map->l_name;
        dlclose(handle);
    }
    if (name.empty())
        name = ProgramPath();
    if (name.empty() || name.size() >= 800)
        return {};
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}
