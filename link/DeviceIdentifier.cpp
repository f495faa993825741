/*
 * Identifies the device in stages. ReadDeviceInfo fetches the pointer list and maps refusals to
 * its own codes, CheckDevice adds two probes and classifies the device, and IdentifyDevice then
 * reads a bootloader block and a firmware info block into m_info. IdentifyDevice stops at the
 * first stage that fails. m_info lives across calls, so a stop leaves fields from an earlier run
 * in place.
 */
#include "link/DeviceIdentifier.h"

#include <cstdio>
#include <cstring>

#include "link/WaitPumping.h"
#include "res/ResString.h"

namespace {

constexpr size_t kPointerListMinimum = 36;
constexpr uint32_t kFirmwareInfoAddress = 0x80028;
constexpr size_t kFirmwareInfoSize = 46;

// `count` characters from `p`, up to a NUL, without trailing blanks and tabs.
std::string DeviceText(const uint8_t* p, size_t count)
{
    size_t n = 0;
    // Text ends at the first NUL and only then loses trailing blanks and tabs, so "AB \t" followed
    // by NUL and more bytes gives "AB".
    while (n < count && p[n] != 0)
        ++n;
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t'))
        --n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

}

std::string DeviceTypeName(uint8_t type)
{
    switch (type) {
    case 0x00:
    case 0x01: return "OPB-A";
    case 0x08:
    case 0x24: return "Tessel-Q7S";
    case 0x21: return "FATOnyx";
    case 0x22: return "Tessel-Q7E";
    case 0x25: return "Tessel-Q7G";
    case 0x26: return "Tessel-ESPA";
    case 0x27: return "FATOnyx-G";
    case 0x30: return "Zeta-CPU";
    case 0x50: return "Tessel-Q7H";
    default: return FormatNewString("unbekannt (0x%.2X)", type);
    }
}

std::string FormatDeviceVersion(const uint8_t* b)
{
    if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0)
        return "--.--.--.--";
    return FormatNewString("V%d.%.2d.%.2d.%.2d", b[0], b[1], b[2], b[3]);
}

DeviceIdentifier::DeviceIdentifier(CIHex& link) : m_link(link), m_wait(WaitPumping) {}

int DeviceIdentifier::ReadDeviceInfo(PointerList& out)
{
    uint8_t block[kPointerListSize] = {};
    size_t length = sizeof block;
    int result = m_link.FetchPointerList(block, length);
    if (result == IHexResult::Nak)
        return m_link.GetLastNakCode() == 5 ? kNoPointerList : kListShortOrRefused;
    if (result == IHexResult::PortNotOpen) {
        // The port's "not open" shares its number with the refusal that marks
        // an older device; report it as the failed send it is.
        return IHexResult::SendFailedBase + IHexResult::PortNotOpen;
    }
    if (result != IHexResult::Ok)
        return result;
    // A short list is rejected without copying, so `out` keeps the zeros CheckDevice put there.
    if (length < kPointerListMinimum)
        return kListShortOrRefused;
    std::memcpy(out.data(), block, length);
    return IHexResult::Ok;
}

int DeviceIdentifier::CheckDevice(PointerList& out)
{
    out.fill(0);
    int read = ReadDeviceInfo(out);
    m_lastResult = read;
    // Other read failures, such as a timeout, still go on to the probes; only the missing list and
    // Cancel stop here.
    if (read == kNoPointerList)
        return DeviceCheckResult::NoPointerList;
    // Cancel ends the check at once: nothing more is asked.
    if (read == IHexResult::Cancelled)
        return DeviceCheckResult::NotRecognised;
    m_lastResult = m_link.SendCommand(242, m_link.GetAddressHigh(), 0);
    if (m_lastResult == IHexResult::Ok)
        return read == kListShortOrRefused ? DeviceCheckResult::PointerListBad : DeviceCheckResult::Normal;
    if (m_lastResult == IHexResult::Cancelled)
        return DeviceCheckResult::NotRecognised;
    // Reached only when the probe was not acknowledged. The NAK code of this query tells the
    // classes apart: 0 gives ProbeRefused, 5 or 225 gives Bootloader, and any answer that is not a
    // NAK gives NotRecognised.
    m_lastResult = m_link.SendCommand(28, 0, 0);
    if (m_lastResult != IHexResult::Nak)
        return DeviceCheckResult::NotRecognised;
    switch (m_link.GetLastNakCode()) {
    case 0: return DeviceCheckResult::ProbeRefused;
    case 5:
    case 225: return DeviceCheckResult::Bootloader;
    default: return DeviceCheckResult::NotRecognised;
    }
}

DeviceInfo DeviceIdentifier::IdentifyDevice(PointerList& out)
{
    m_info.CheckResult = CheckDevice(out);
    // Normal, ProbeRefused and Bootloader go on. For the latter two the list may be all zeros,
    // which formats as "--.--.--.--".
    if (m_info.CheckResult == DeviceCheckResult::NoPointerList ||
        m_info.CheckResult == DeviceCheckResult::PointerListBad ||
        m_info.CheckResult == DeviceCheckResult::NotRecognised || m_link.IsCancelled())
        return m_info;
    m_info.FirmwareVersion = FormatDeviceVersion(out.data() + 8);

    m_link.SetFillDetection(false, 0, 0xFF);
    uint8_t boot[16] = {};
    size_t length = sizeof boot;
    // At least 8 bytes are needed, because bytes 0-3 hold the version and byte 4 the device type.
    if (m_link.ReadWithCommandType(29, boot, length) != IHexResult::Ok || length <= 7 || m_link.IsCancelled())
        return m_info;
    m_info.BootloaderVersion = FormatDeviceVersion(boot);
    m_info.DeviceType = boot[4];
    m_info.DeviceName = DeviceTypeName(boot[4]);

    uint8_t block[kFirmwareInfoSize] = {};
    length = sizeof block;
    if (m_link.ReadMemoryAt(kFirmwareInfoAddress, block, length) != IHexResult::Ok ||
        length < kFirmwareInfoSize)
        return m_info;
    // The block holds 4 version bytes, a 21-byte name at offset 4 and a 21-byte date at offset 25,
    // 46 bytes in all.
    m_info.FirmwareName = DeviceText(block + 4, 21);
    m_info.FirmwareDate = DeviceText(block + 25, 21);
    m_info.FirmwareInfoVersion = FormatDeviceVersion(block);
    return m_info;
}
