#pragma once
// Internal to the serial layer: one port record and the helpers that the
// layer's source files share.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <thread>
#include <vector>

#include "platform/Event.h"
#include "platform/Serial.h"

// The line settings of a device as read from it or applied to it.
struct SioLineState {
    termios tio{};
    uint32_t baud = 0;  // actual rate, also when it is not a standard one
};

struct SioPortRecord {
    SioPortRecord() = default;
    SioPortRecord(const SioPortRecord&) = delete;
    SioPortRecord& operator=(const SioPortRecord&) = delete;
    // A port still open when the program ends: its threads are stopped and
    // joined here rather than left running.
    ~SioPortRecord()
    {
        if (stopEvent)
            stopEvent->Set();
        if (writeThread.joinable())
            writeThread.join();
        if (readThread.joinable())
            readThread.join();
        if (fd >= 0)
            ::close(fd);
        if (traceFile)
            std::fclose(traceFile);
    }

    int fd = -1;
    // Read by a reader that waits while another thread closes the port.
    std::atomic<bool> open{false};
    bool ownsLock = false;
    SioLineState settings;   // read at open, changed by COMM_SioSetParams
    SioLineState inEffect;   // read back right after the settings were applied at open
    // Changed by COMM_SioSetParams while the receive thread reads them.
    std::atomic<uint8_t> eventChar{0x0D};
    std::string devicePath;
    std::string portName;    // for the trace file name
    std::atomic<bool> framing{false};

    std::thread readThread;
    std::thread writeThread;
    std::atomic<int> readRunning{0};   // 1 once the thread has ended
    std::atomic<int> writeRunning{0};
    std::atomic<bool> threadsMade{false};

    std::deque<std::vector<uint8_t>> queue;   // received chunks, oldest first
    std::unique_ptr<CEvent> stopEvent;
    std::unique_ptr<CEvent> dataEvent;
    CEventMutex queueLock;
    CEventMutex readLock;

    std::mutex writeMutex;                    // guards writeQueue
    std::deque<std::vector<uint8_t>> writeQueue;
    bool writeBusy = false;                   // the transmit thread is writing a block
    std::unique_ptr<CEvent> writeEvent;       // signalled while writeQueue is not empty

    FILE* traceFile = nullptr;
    std::string tracePath;

    bool lowLatencySet = false;   // the open switched the driver's low latency on
};

// Line settings (SerialLine.cpp).
bool SioReadLineState(int fd, SioLineState& out);
bool SioApplyLineState(int fd, const SioLineState& state);
// Fills `state` for the given parameters from the settings read from the
// device; false when a parameter has no counterpart.
bool SioBuildLineState(const SioLineParams& params, SioLineState& state);

// Rates without a termios constant (SerialTermios2.cpp).
bool SioSetCustomBaud(int fd, uint32_t baud);
bool SioGetActualBaud(int fd, uint32_t& baud);

// Low latency of the serial driver (SerialLatency.cpp): asked for at open and
// given back at close; a refusal is traced, not an error.
void SioRequestLowLatency(int port, SioPortRecord& rec);
void SioReleaseLowLatency(SioPortRecord& rec);
// The driver call both go through (ioctl); tests put their own in place.
// Null puts the driver's back. Returns the one replaced.
using SioIoctlFunction = int (*)(int fd, unsigned long request, void* argument);
SioIoctlFunction SioSetSerialIoctl(SioIoctlFunction function);

// Threads (SerialThreads.cpp).
void SioReceiveThread(int port, SioPortRecord* rec);
void SioTransmitThread(int port, SioPortRecord* rec);
bool SioHandleReadData(int port, SioPortRecord* rec, uint8_t* bytes, size_t count, bool& escape);

// Record of an index, or null without a table or for an index out of range.
std::shared_ptr<SioPortRecord> SioRecord(int port);
