#pragma once
// A simulated device's event memory as the event history reads it: the
// state block, the pointers and the ring of event records.

#include <cstring>
#include <vector>

#include "link/EventRecord.h"
#include "platform/ByteOrder.h"
#include "sim/SimDevice.h"

namespace EventMemDevice {

// The device serves its event memory in bank 4 only.
constexpr uint8_t kBank = 4;
constexpr uint32_t kBase = 0x20000;

inline EventRecord Event(uint8_t code, uint32_t time)
{
    EventRecord r{};
    r.Flag = 0x80;
    r.Code = code;
    r.Time = time;
    r.T = 199;
    r.G = code;
    return r;
}

inline std::vector<uint8_t> Ring(const std::vector<EventRecord>& events)
{
    std::vector<uint8_t> b(4 + events.size() * 62);
    PutLe16(b.data(), 62);
    PutLe16(b.data() + 2, uint16_t(events.size()));
    for (size_t i = 0; i < events.size(); ++i)
        std::memcpy(b.data() + 4 + i * 62, events[i].Bytes(), 62);
    return b;
}

// Puts `events` into the device's event memory with its read and write
// indexes.
inline void PlaceEvents(sim::Device& device, uint16_t read, uint16_t write,
                        const std::vector<EventRecord>& events)
{
    std::vector<uint8_t> state(40, 0);
    std::memcpy(state.data(), "sptrOnyx", 8);
    PutLe32(state.data() + 24, 0x40);
    PutLe32(state.data() + 32, 0x100);
    device.Poke(kBank, kBase, state);
    std::vector<uint8_t> ptr(12, 0);
    PutLe16(ptr.data(), write);
    PutLe16(ptr.data() + 2, read);
    device.Poke(kBank, kBase + 0x40, ptr);
    device.Poke(kBank, kBase + 0x100, Ring(events));
}

}
