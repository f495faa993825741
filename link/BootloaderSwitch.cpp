// The bootloader mode switch of DeviceIdentifier: a frame written over the
// device's mode record, and a restart.

#include <cstring>

#include "link/DeviceIdentifier.h"
#include "link/ModeRecord.h"

using namespace IHexResult;

// Waits on the link's cancel event and counts only a full timeout as success, so a Cancel makes
// every caller below give up at once.
bool DeviceIdentifier::Pause(unsigned ms)
{
    return m_wait(m_link.GetCancelEvent(), ms) == WaitResult::TimedOut;
}

// Accepts a marker only when all kSize bytes from it add up to 0 modulo 256, so a marker that
// occurs by chance with a wrong sum is skipped and the scan goes on; for example, bytes summing to
// 0x300 pass and 0x301 do not.
bool DeviceIdentifier::FindModeRecord(uint16_t& address)
{
    uint8_t block[ModeRecord::kSearchLength];
    size_t length = sizeof block;
    if (m_link.ReadMemoryAt(ModeRecord::kSearchAddress, block, length) != Ok || length == 0)
        return false;
    // The bound uses the length actually read, which may be shorter than the block, so no checked
    // record reaches past the received bytes.
    for (size_t n = 0; n + ModeRecord::kSize <= length; ++n) {
        if (std::memcmp(block + n, ModeRecord::kMarker, ModeRecord::kMarkerSize) != 0)
            continue;
        unsigned sum = 0;
        for (int i = 0; i < ModeRecord::kSize; ++i)
            sum += block[n + static_cast<size_t>(i)];
        if ((sum & 0xFF) == 0) {
            address = static_cast<uint16_t>(ModeRecord::kSearchAddress + n);
            return true;
        }
    }
    return false;
}

bool DeviceIdentifier::KnowModeRecord()
{
    // Zero stands for not yet found; once found, the address is kept and later switches do not
    // search again.
    return m_modeRecordAddress != 0 || FindModeRecord(m_modeRecordAddress);
}

bool DeviceIdentifier::CheckCommand12()
{
    if (m_link.IsCancelled())
        return false;  // nothing is sent
    // Counted before the send, so a failed send is counted too. The flag is raised only while a
    // request may stand, since only then can a restart lead into the bootloader.
    ++m_restartsSent;
    if (m_requestMayStand)
        m_mayBeInBootloader = true;
    int result = m_link.SendCommandRaw(12, 0, nullptr, 0);
    // A timeout counts as success because a restarting device may not answer.
    return result == Ok || result == Timeout;
}

bool DeviceIdentifier::InNormalOperation(int checkResult)
{
    return checkResult == DeviceCheckResult::Normal || checkResult == DeviceCheckResult::ProbeRefused ||
           checkResult == DeviceCheckResult::PointerListBad;
}

bool DeviceIdentifier::WithdrawBootloaderRequest()
{
    if (!m_requestMayStand)
        return true;
    // The flag is cleared only when all three steps return Ok. Otherwise the request still counts
    // as standing and the result is false.
    if (m_link.StartCommunication() == Ok && BeginModeWrite() == Ok &&
        m_link.SendCommandRaw(0, m_modeRecordAddress, ModeRecord::kNeutralFrame.data(), ModeRecord::kSize) ==
            Ok)
        m_requestMayStand = false;
    return !m_requestMayStand;
}

int DeviceIdentifier::BeginModeWrite()
{
    // The second command is sent only after the first is acknowledged, and the first failure is
    // returned.
    int result = m_link.SendCommand(3, 0, 2);
    if (result == Ok)
        result = m_link.SendCommand(7, 0, 0, 0);
    return result;
}

int DeviceIdentifier::WriteBootloaderRequest(uint16_t address, uint8_t deviceType)
{
    // The link timeout is put back before returning, whatever the send and the restart left
    // behind.
    const int32_t kept = m_link.GetTimeout();
    const ModeRecord::Frame& frame = ModeRecord::BootRequestFrame(deviceType);
    if (!m_link.IsCancelled())
        m_requestMayStand = true;  // it lands also when its acknowledgement is lost
    int result = m_link.SendCommandRaw(0, address, frame.data(), frame.size());
    // The restart is sent only after an acknowledged request, and its answer is ignored.
    if (result == Ok)
        CheckCommand12();  // the device restarts; whether it answers does not matter
    m_link.SetTimeout(kept);
    return result;
}

int DeviceIdentifier::WriteNeutralFrame(uint16_t address)
{
    int result = Ok;
    // Each of up to three tries starts the mode write anew. The last failure is returned, and the
    // flag is cleared only on success.
    for (int attempt = 0; attempt < 3; ++attempt) {
        result = BeginModeWrite();
        if (result == Ok)
            result = m_link.SendCommandRaw(0, address, ModeRecord::kNeutralFrame.data(), ModeRecord::kSize);
        if (result == Ok) {
            m_requestMayStand = false;
            return Ok;
        }
    }
    return result;
}

bool DeviceIdentifier::RequestBootloader(uint16_t address)
{
    bool requested = false;
    for (int attempt = 0; attempt < 3 && !requested; ++attempt)
        requested = BeginModeWrite() == Ok && WriteBootloaderRequest(address, m_info.DeviceType) == Ok;
    if (!Pause(500))
        return false;
    // Waits 1 s and then probes with command 6 up to three times. A refused probe sends another
    // restart; an acknowledged one ends the loop.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!Pause(1000))
            return false;
        if (m_link.SendCommand(6, m_link.GetAddressHigh(), 0) == Ok)
            break;
        CheckCommand12();
    }
    // The neutral frame goes back also after a refused request (a request
    // whose acknowledgement was lost may have landed), but without a written
    // request nothing was switched.
    return WriteNeutralFrame(address) == Ok && requested;
}

bool DeviceIdentifier::SwitchToBootloader()
{
    if (!KnowModeRecord())
        return false;
    // A round succeeds only when the pointer list can no longer be read after the request. A
    // readable list sends the code into another round, and three unsuccessful rounds return false.
    for (int round = 0; round < 3 && !m_link.IsCancelled(); ++round) {
        if (!Pause(500))
            return false;
        if (RequestBootloader(m_modeRecordAddress)) {
            if (!Pause(1000))
                return false;
            // A pointer list that can no longer be read means the bootloader
            // runs; a read ended by Cancel tells nothing about the device.
            PointerList list{};
            int read = ReadDeviceInfo(list);
            if (read == Cancelled)
                return false;
            if (read != Ok)
                return true;
            m_mayBeInBootloader = false;  // it answers in normal operation
        }
    }
    return false;
}

bool DeviceIdentifier::RestoreNormalMode()
{
    if (!KnowModeRecord())
        return false;
    bool result = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A refused command 6 or mode-write start goes straight to the next attempt, without the
        // pause at the bottom.
        if (m_link.SendCommand(6, m_link.GetAddressHigh(), 0) != Ok || BeginModeWrite() != Ok)
            continue;
        if (m_link.SendCommandRaw(0, m_modeRecordAddress, ModeRecord::kNeutralFrame.data(),
                                  ModeRecord::kSize) == Ok) {
            m_requestMayStand = false;
            result = true;
            break;
        }
        // Pauses only between attempts, not after the third.
        if (attempt < 2 && !Pause(1000))
            return false;
    }

    // From here the result is decided again by the restart and the checks after it, not by whether
    // the frame write was acknowledged.
    const int32_t kept = m_link.GetTimeout();
    // The restart and the checks after it run with a 2000 ms timeout. The old value is restored on
    // every path below.
    m_link.SetTimeout(2000);
    if (!Pause(500)) {
        result = false;
    } else if (CheckCommand12()) {
        if (!Pause(3000)) {
            result = false;
        } else {
            result = m_link.SendCommand(6, m_link.GetAddressHigh(), 0) == Ok;
            if (result) {
                PointerList list{};
                // Success needs the pointer list to be readable, which means the device answers in
                // normal operation.
                result = ReadDeviceInfo(list) == Ok;
            }
        }
    } else {
        // Refused (or not sent): the device was not restarted and still
        // runs its bootloader.
        result = false;
    }
    m_link.SetTimeout(kept);
    return result;
}
