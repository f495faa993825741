#pragma once
// A serial port with nothing behind it: every call succeeds, writes go
// nowhere and nothing ever arrives. Test ports derive from it and override
// what their test is about.

#include "link/SerialPort.h"
#include "platform/SerialResult.h"

class StubSerialPort : public ISerialPort {
public:
    int Init(int) override { return SioResult::Ok; }
    int Open(const CCommParam&, bool) override { return SioResult::Ok; }
    int RestoreState(int) override { return SioResult::Ok; }
    int Close(int) override { return SioResult::Ok; }
    int Exit() override { return SioResult::Ok; }
    bool AllClosed() override { return false; }
    int SetDtr(int, bool) override { return SioResult::Ok; }
    int Purge(int) override { return SioResult::Ok; }
    int Write(int, const uint8_t*, size_t) override { return SioResult::Ok; }
    bool Read(int, uint8_t*, size_t&) override { return false; }
    int ReadWait(int, uint8_t*, size_t&, int) override { return SioResult::Timeout; }
    void Trace(int, const char*, const uint8_t*, size_t) override {}
    SerialOpenFailure LastOpenFailure(int) override { return {}; }
};
