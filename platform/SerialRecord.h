#pragma once
// Internal to the serial layer: one port record and the helpers of the
// portable part that a back end calls.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Event.h"
#include "platform/Serial.h"
#include "platform/SerialBackend.h"

struct SioPortRecord {
    SioPortRecord() = default;
    SioPortRecord(const SioPortRecord&) = delete;
    SioPortRecord& operator=(const SioPortRecord&) = delete;
    // A port still open when the program ends: its threads are stopped and
    // joined here rather than left running; the device closes with it.
    ~SioPortRecord()
    {
        if (stopEvent)
            stopEvent->Set();
        if (writeThread.joinable())
            writeThread.join();
        if (readThread.joinable())
            readThread.join();
        if (traceFile)
            std::fclose(traceFile);
    }

    SioDevicePtr device;  // handle and line settings, made with the record
    // Read by a reader that waits while another thread closes the port.
    std::atomic<bool> open{false};
    // Changed by COMM_SioSetParams while the receive thread reads them.
    std::atomic<uint8_t> eventChar{0x0D};
    std::string devicePath;
    std::string portName;  // for the trace file name
    std::atomic<bool> framing{false};

    std::thread readThread;
    std::thread writeThread;
    std::atomic<int> readRunning{0};  // 1 once the thread has ended
    std::atomic<int> writeRunning{0};
    std::atomic<bool> threadsMade{false};
    // errno of the failure that took the line away while it was open.
    std::atomic<int> lineError{0};

    std::deque<std::vector<uint8_t>> queue;  // received chunks, oldest first
    std::unique_ptr<CEvent> stopEvent;
    std::unique_ptr<CEvent> dataEvent;
    CEventMutex queueLock;
    CEventMutex readLock;

    std::mutex writeMutex;  // guards writeQueue
    std::deque<std::vector<uint8_t>> writeQueue;
    bool writeBusy = false;              // the transmit thread is writing a block
    std::unique_ptr<CEvent> writeEvent;  // signalled while writeQueue is not empty

    FILE* traceFile = nullptr;
    std::string tracePath;
};

// Record of an index, or null without a table or for an index out of range.
std::shared_ptr<SioPortRecord> SioRecord(int port);
// Queues what the receive thread took off the line as one chunk (traced as
// "HandleReadData"; framing removed in framed mode). A chunk that cannot be
// queued is dropped; the receive thread goes on.
void SioHandleReadData(int port, SioPortRecord* rec, uint8_t* bytes, size_t count, bool& escape);
