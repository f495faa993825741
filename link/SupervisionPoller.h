#pragma once
// Live supervision values from the device. While the supervision page is the
// active page, a worker thread of its own opens the link's port when needed,
// starts communication and sends the measure command once a second; each
// 16-byte answer becomes a sample in a queue that the interface thread empties
// one sample at a time. The thread always ends and is joined before the
// poller goes away, so nothing of it outlives the page.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <thread>

#include "link/IMutex.h"
#include "platform/Event.h"

class CIHex;

// One measurement: eight 16-bit values, little-endian as in device memory.
struct SupervisionSample {
    static constexpr size_t kSize = 16;
    enum Value { UbIn, UbOut, GndIn, GndOut, SioOutA, SioOutB, SioInA, SioInB, Count };

    std::array<uint16_t, Count> values{};

    uint16_t operator[](Value v) const { return values[v]; }
    // The first kSize bytes of a measure answer.
    static SupervisionSample FromBytes(const uint8_t* bytes);
};

class SupervisionPoller {
public:
    static constexpr int kMeasureCommand = 248;
    static constexpr uint16_t kMeasureAddress = 2;
    static constexpr size_t kAnswerBuffer = 32;
    static constexpr int32_t kAnswerTimeoutMs = 100;
    static constexpr int kPollIntervalMs = 1000;

    // The link is used only by the worker thread from Start until Stop.
    explicit SupervisionPoller(CIHex& link, int pollIntervalMs = kPollIntervalMs);
    ~SupervisionPoller();
    SupervisionPoller(const SupervisionPoller&) = delete;
    SupervisionPoller& operator=(const SupervisionPoller&) = delete;

    // Starts the worker (once); it polls only while active.
    void Start();
    void SetActive(bool active);
    // Signals the worker to end and waits up to `waitMs` for it. The thread is
    // joined in any case before this returns (a link step under way is
    // bounded by the short answer time-out); true when it ended in time.
    bool Stop(int waitMs = 1000);
    bool IsRunning() const { return m_thread.joinable(); }

    // Takes the oldest queued sample; false when the queue is empty.
    bool TakeSample(SupervisionSample& out);
    size_t QueuedSamples();
    // Rounds that went to the device over an open port (for waiting in tests).
    int PollRounds() const { return m_rounds.load(); }

private:
    void Run();
    void PollOnce();

    CIHex& m_link;
    const int m_intervalMs;
    CEvent m_run;
    CEvent m_stop;
    CEvent m_ended;
    IMutex m_mutex;
    std::deque<SupervisionSample> m_queue;
    std::thread m_thread;
    std::atomic<int> m_rounds{0};
};
