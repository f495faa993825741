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

    // What the switch has done to the device so far: a bootloader request
    // went to its mode record and no neutral frame was acknowledged since.
    bool BootloaderRequestMayStand() const { return m_requestMayStand; }
    // The device was restarted while the request stood, and has not
    // answered since as a device in normal operation.
    bool MayBeInBootloader() const { return m_mayBeInBootloader; }
    // Restart commands sent so far.
    int RestartsSent() const { return m_restartsSent; }
    // After Cancel cut a switch short: puts the neutral frame back over a
    // request that may stand (starting communication first, which also
    // lets the link send again). True when no request stands afterwards.
    bool WithdrawBootloaderRequest();
    // The answer of CheckDevice says that the device runs in normal
    // operation: its probe acknowledged (pointer list read or not), or the
    // probe refused and the mode query answered as a device in normal
    // operation answers it.
    static bool InNormalOperation(int checkResult);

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
    bool m_requestMayStand = false;
    bool m_mayBeInBootloader = false;
    int m_restartsSent = 0;
    CancellableWait m_wait;
};
