#pragma once
// One entry of the device's event memory, byte for byte as the device keeps
// it, in its ring buffer and in event files (little-endian values).

#include <cstddef>
#include <cstdint>

#include "platform/ByteOrder.h"

struct EventRecord {
    uint8_t Flag;  // bit 7: slot holds an event; bit 0: going (clear: coming)
    uint8_t Status;
    uint8_t Code;  // 253 restart, 254 system error, else an event code
    uint8_t Level;
    Le32 Time;  // seconds since 2000-01-01 00:00:00 on the device's clock
    Le16 M;     // low byte: the system error number of code 254
    Le32 G;
    Le16 T;  // object type
    uint8_t Z;
    uint8_t TxtIndex1;  // 1-based position where Text1 is laid over; 0 none
    uint8_t TxtIndex2;
    uint8_t Text1[20];  // display codes, ended early by 0x00 or 0xFF
    uint8_t Text2[20];
    Le16 Next;
    uint8_t Reserved;

    static constexpr uint8_t kEventBit = 0x80;
    static constexpr uint8_t kGoingBit = 0x01;

    bool HoldsEvent() const { return (Flag & kEventBit) != 0; }
    bool IsGoing() const { return (Flag & kGoingBit) != 0; }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
};

constexpr size_t kEventRecordSize = 62;
static_assert(sizeof(EventRecord) == kEventRecordSize);
static_assert(alignof(EventRecord) == 1);
static_assert(offsetof(EventRecord, Status) == 1);
static_assert(offsetof(EventRecord, Code) == 2);
static_assert(offsetof(EventRecord, Level) == 3);
static_assert(offsetof(EventRecord, Time) == 4);
static_assert(offsetof(EventRecord, M) == 8);
static_assert(offsetof(EventRecord, G) == 10);
static_assert(offsetof(EventRecord, T) == 14);
static_assert(offsetof(EventRecord, Z) == 16);
static_assert(offsetof(EventRecord, TxtIndex1) == 17);
static_assert(offsetof(EventRecord, TxtIndex2) == 18);
static_assert(offsetof(EventRecord, Text1) == 19);
static_assert(offsetof(EventRecord, Text2) == 39);
static_assert(offsetof(EventRecord, Next) == 59);
static_assert(offsetof(EventRecord, Reserved) == 61);
