#pragma once
// Finds out what is connected to an open, started link and in which mode,
// and switches a current device between normal operation and its bootloader.

#include <cstdint>
#include <utility>

#include "link/DeviceInfo.h"
#include "link/IHex.h"
#include "link/WaitPumping.h"

class DeviceIdentifier {
public:
    // ReadDeviceInfo's own results beside Ok and the link's.
    static constexpr int kListShortOrRefused = 4;
    static constexpr int kNoPointerList = 5;  // refused with NAK code 5: the device has none

    explicit DeviceIdentifier(CIHex& link);

    // Ok when the pointer list was read (at least 36 bytes),
    // kListShortOrRefused, kNoPointerList, otherwise the link's result.
    int ReadDeviceInfo(PointerList& out);
    // Clears the block and classifies the device (DeviceCheckResult).
    int CheckDevice(PointerList& out);
    // The link's result of the last command CheckDevice sent: what a device
    // that was not recognised answered, or how the line failed.
    int GetLastResult() const { return m_lastResult; }
    DeviceInfo IdentifyDevice(PointerList& out);
    const DeviceInfo& GetDeviceInfo() const { return m_info; }
    DeviceInfo& GetDeviceInfo() { return m_info; }

    // Bootloader mode switch.
    bool FindModeRecord(uint16_t& address);
    int WriteBootloaderRequest(uint16_t address, uint8_t deviceType);
    int WriteNeutralFrame(uint16_t address);
    bool RequestBootloader(uint16_t address);
    bool CheckCommand12();
    bool SwitchToBootloader();
    bool RestoreNormalMode();
    uint16_t GetModeRecordAddress() const { return m_modeRecordAddress; }

    // Replaces WaitPumping (tests).
    void SetWaitFunction(CancellableWait wait) { m_wait = std::move(wait); }

private:
    // True when the pause ran its full time.
    bool Pause(unsigned ms);
    bool KnowModeRecord();
    int BeginModeWrite();

    CIHex& m_link;
    DeviceInfo m_info;
    uint16_t m_modeRecordAddress = 0;
    int m_lastResult = IHexResult::Ok;
    CancellableWait m_wait;
};
