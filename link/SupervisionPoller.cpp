#include "link/SupervisionPoller.h"

#include "link/IHex.h"
#include "platform/ScopedLock.h"

SupervisionSample SupervisionSample::FromBytes(const uint8_t* bytes)
{
    SupervisionSample s;
    for (size_t i = 0; i < Count; ++i)
        s.values[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return s;
}

SupervisionPoller::SupervisionPoller(CIHex& link, int pollIntervalMs)
    : m_link(link), m_intervalMs(pollIntervalMs)
{
}

SupervisionPoller::~SupervisionPoller()
{
    Stop(0);
}

void SupervisionPoller::Start()
{
    if (m_thread.joinable())
        return;
    m_stop.Reset();
    m_ended.Reset();
    m_thread = std::thread(&SupervisionPoller::Run, this);
}

void SupervisionPoller::SetActive(bool active)
{
    if (active)
        m_run.Set();
    else
        m_run.Reset();
}

bool SupervisionPoller::Stop(int waitMs)
{
    if (!m_thread.joinable())
        return true;
    m_stop.Set();
    m_run.Set();  // a worker asleep while the page is inactive must see the stop
    const bool inTime = m_ended.Wait(waitMs);
    m_thread.join();
    m_run.Reset();
    return inTime;
}

bool SupervisionPoller::TakeSample(SupervisionSample& out)
{
    ScopedLock lock(m_mutex);
    const bool any = !m_queue.empty();
    if (any) {
        out = m_queue.front();
        m_queue.pop_front();
    }
    return any;
}

size_t SupervisionPoller::QueuedSamples()
{
    ScopedLock lock(m_mutex);
    return m_queue.size();
}

void SupervisionPoller::Run()
{
    for (;;) {
        if (!m_run.Wait(-1))
            break;
        if (m_stop.Wait(m_intervalMs))
            break;
        if (!m_link.IsOpen()) {
            // The next round measures; a port that cannot be opened is tried
            // again a second later.
            m_link.Open();
            continue;
        }
        PollOnce();
    }
    m_ended.Set();
}

void SupervisionPoller::PollOnce()
{
    ++m_rounds;
    const int32_t saved = m_link.GetTimeout();
    m_link.SetTimeout(kAnswerTimeoutMs);
    // The stop is looked at between the two link steps so that closing the
    // page never waits for both.
    if (m_link.StartCommunication() == IHexResult::Ok && !m_stop.IsSet()) {
        uint8_t buffer[kAnswerBuffer] = {};
        size_t length = sizeof buffer;
        if (m_link.ReadWithCommand(kMeasureCommand, kMeasureAddress, buffer, length) == IHexResult::Ok &&
            length >= SupervisionSample::kSize) {
            const SupervisionSample sample = SupervisionSample::FromBytes(buffer);
            ScopedLock lock(m_mutex);
            m_queue.push_back(sample);
        }
    }
    m_link.SetTimeout(saved);
}
