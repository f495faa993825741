/*
 * Brings a serial link to a device up to the point where a transfer can start, asking the operator
 * through IPrompt whether to retry after each failure. OpenLink reopens the port, raises DTR and
 * runs TryStartCommunication. Connect and ConnectLoop then identify the device and turn its check
 * result into an Outcome. ConnectFirmware instead tries to switch a running device into its
 * bootloader, twice without asking. RestartCommunication and Reopen recover a link already in use;
 * m_lineNamed records whether a failure text has named the line's result since the port was
 * opened.
 */
#include "transfer/ConnectionPhase.h"

#include "link/IHex.h"
#include "link/WaitPumping.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "transfer/KdfErrorCodes.h"
#include "transfer/KdfHelper.h"

namespace {
// Before each start attempt the cancel event is awaited this long; only a timeout lets the attempt
// go ahead.
constexpr unsigned kSocWaitMs = 500;
constexpr unsigned kRetryCancel = Box::RetryCancel | Box::IconExclamation;
}

ConnectionPhase::ConnectionPhase(CIHex& link, ITransferStatus& status, IPrompt& prompt)
    : m_link(link), m_status(status), m_prompt(prompt), m_wait(WaitPumping)
{
}

// Returns nullopt on cancel, Ok on success, or the last failing result once all CIHex::kTries
// attempts have failed.
std::optional<int> ConnectionPhase::TryStartCommunication()
{
    // If CIHex::kTries is zero the loop is skipped and Timeout is what the caller gets.
    int result = IHexResult::Timeout;
    for (int i = 0; i < CIHex::kTries; ++i) {
        if (m_wait(m_link.GetCancelEvent(), kSocWaitMs) != WaitResult::TimedOut)
            return std::nullopt;
        result = m_link.StartCommunication();
        if (result == IHexResult::Ok)
            return IHexResult::Ok;
        // Cancel pressed while the device was awaited: no further try and
        // no question.
        if (result == IHexResult::Cancelled)
            return std::nullopt;
    }
    return result;
}

// True only for a Retry answer; the message joins the resource text with the link's text for
// result.
bool ConnectionPhase::AskSocRetry(int result)
{
    return m_prompt.Show(LoadResString(StrId::ErrorSendingSoc) + ":  " + m_link.ResultText(result),
                         kRetryCancel) == Answer::Retry;
}

bool ConnectionPhase::OpenLink()
{
    for (;;) {
        // A port left open by the round before is opened anew: the adapter
        // may have been pulled out and plugged in again in between, and its
        // old handle reaches nothing.
        if (m_link.IsOpen())
            m_link.Close();
        m_link.SetAddressHigh(0);
        m_link.SetAddressLow(5);
        m_status.SetStatusText(LoadResString(StrId::OpeningTheSerialInterface));
        if (m_link.Open() != IHexResult::Ok) {
            if (m_prompt.Show(m_link.OpenErrorText(), kRetryCancel) == Answer::Retry)
                continue;
            return false;
        }
        // A freshly opened port has not yet named any failure.
        m_lineNamed = false;
        m_link.SetDtr(true);
        m_status.SetStatusText(LoadResString(StrId::TestingTheConnectedDevice));
        const std::optional<int> result = TryStartCommunication();
        // A cancel ends without a question; a failed start asks, and Retry goes round again,
        // closing and reopening the port.
        if (!result)
            return false;
        if (*result == IHexResult::Ok)
            return true;
        if (!AskSocRetry(*result))
            return false;
    }
}

// The list is zeroed first so that a failed connect leaves no pointers from an earlier device.
// With identify false, only CheckDevice runs and the other DeviceInfo fields stay default. The
// connect progress is closed on every path.
bool ConnectionPhase::Connect(PointerList& list, DeviceInfo& info, bool identify)
{
    list.fill(0);
    m_status.ShowConnectProgress();
    if (!OpenLink()) {
        m_status.CloseConnectProgress();
        return false;
    }
    m_status.SetStatusText(LoadResString(StrId::ReadingPointerList));
    DeviceIdentifier id(m_link);
    id.SetWaitFunction(m_wait);
    if (identify) {
        info = id.IdentifyDevice(list);
    } else {
        info = DeviceInfo{};
        info.CheckResult = id.CheckDevice(list);
    }
    // Kept so that ConnectLoop can tell a line failure from a bad answer when it reports.
    m_identifyResult = id.GetLastResult();
    m_status.CloseConnectProgress();
    // Cancelled during identification: what it found tells nothing.
    return !m_link.CancelledSinceOpen();
}

// Returns NotConnected whenever Connect fails. A device without a pointer list is Legacy. A normal
// or probe-refused device gives CustomerData only when CheckPointerList returns 0. A device in its
// bootloader reconnects on Retry. Everything else is reported or refused.
ConnectionPhase::Outcome ConnectionPhase::ConnectLoop(PointerList& list, DeviceInfo& info, bool identify,
                                                      IFehlerAusgabe& reporter)
{
    for (;;) {
        if (!Connect(list, info, identify))
            return Outcome::NotConnected;
        switch (info.CheckResult) {
        case DeviceCheckResult::NoPointerList: return Outcome::Legacy;
        case DeviceCheckResult::Normal:
        case DeviceCheckResult::ProbeRefused: {
            KdfHelper helper(m_link, reporter);
            return helper.CheckPointerList(list) == 0 ? Outcome::CustomerData : Outcome::Refused;
        }
        case DeviceCheckResult::Bootloader:
            if (m_prompt.Show(LoadResString(StrId::ToTransferCustomerDataTheFatOnyx), kRetryCancel) ==
                Answer::Retry)
                continue;
            return Outcome::Refused;
        case DeviceCheckResult::PointerListBad:
        case DeviceCheckResult::NotRecognised:
            // A line that failed has left nothing to judge the device by.
            ReportFailure(reporter,
                          m_link.LineFailed(m_identifyResult) ? KdfErrorCodes::PointerListRead
                                                              : KdfErrorCodes::PointerListInvalid,
                          m_identifyResult);
            return Outcome::Refused;
        default: return Outcome::Refused;
        }
    }
}

// Without switchMode, any device not in its bootloader is shown and accepted at once. With
// switchMode, the loop runs until the device answers from its bootloader. shown tells the caller
// whether texts were filled.
bool ConnectionPhase::ConnectFirmware(DeviceIdentifier& id, bool switchMode, FirmwareDeviceTexts& texts,
                                      bool& shown)
{
    shown = false;
    PointerList list{};
    m_status.ShowConnectProgress();
    // Counted across all rounds of this call: the first two rounds that find a running device
    // switch it without asking.
    m_switchAttempts = 0;
    id.SetWaitFunction(m_wait);
    auto showAll = [&](const DeviceInfo& info) {
        texts.DeviceName = info.DeviceName;
        texts.BootloaderVersion = info.BootloaderVersion;
        texts.FirmwareName = info.FirmwareName;
        texts.FirmwareVersion = info.FirmwareInfoVersion;
        texts.FirmwareDate = info.FirmwareDate;
        shown = true;
    };
    // Lowers DTR and closes before the next round; true to go round again.
    auto closeAndAsk = [&](bool ask) {
        // When nothing is asked the answer counts as Retry, so only a cancel on the link stops the
        // next round.
        const int answer = ask ? m_prompt.Show(LoadResString(StrId::ToTransferTheFirmwareTheFat),
                                               kRetryCancel)
                               : Answer::Retry;
        m_link.SetDtr(false);
        m_link.Close();
        // A cancel on the link ends the loop even after a Retry answer.
        return !m_link.IsCancelled() && answer == Answer::Retry;
    };
    // Ends the phase without a device to send to. A bootloader request that
    // may stand in the mode record (the switch was cut short) is withdrawn
    // first, so that the device does not fall into its bootloader at its
    // next restart.
    auto giveUp = [&] {
        if (m_link.IsOpen() && id.BootloaderRequestMayStand())
            id.WithdrawBootloaderRequest();
        m_status.CloseConnectProgress();
        return false;
    };
    for (;;) {
        list.fill(0);
        if (!OpenLink())
            return giveUp();
        m_status.SetStatusText(LoadResString(StrId::ReadingPointerList));
        const DeviceInfo info = id.IdentifyDevice(list);
        if (m_link.CancelledSinceOpen())
            return giveUp();
        if (!switchMode && info.CheckResult != DeviceCheckResult::Bootloader) {
            showAll(info);
            m_status.CloseConnectProgress();
            return true;
        }
        switch (info.CheckResult) {
        case DeviceCheckResult::Normal:
        case DeviceCheckResult::ProbeRefused: {
            showAll(info);
            bool ask = true;
            // After two switch attempts the operator is asked before each further round.
            if (m_switchAttempts < 2) {
                ++m_switchAttempts;
                m_status.SetStatusText(LoadResString(StrId::SetDeviceToBootloaderMode));
                id.SwitchToBootloader();
                if (m_link.CancelledSinceOpen())
                    return giveUp();
                ask = false;
            }
            if (!closeAndAsk(ask)) {
                m_status.CloseConnectProgress();
                return false;
            }
            break;
        }
        case DeviceCheckResult::Bootloader:
            // A device in its bootloader has no running firmware to describe, so name and date are
            // cleared, and the version comes from FirmwareVersion rather than FirmwareInfoVersion.
            texts.DeviceName = info.DeviceName;
            texts.BootloaderVersion = info.BootloaderVersion;
            texts.FirmwareVersion = info.FirmwareVersion;
            texts.FirmwareName.clear();
            texts.FirmwareDate.clear();
            shown = true;
            m_status.CloseConnectProgress();
            return true;
        case DeviceCheckResult::PointerListBad:
        case DeviceCheckResult::NotRecognised:
            if (!closeAndAsk(true)) {
                m_status.CloseConnectProgress();
                return false;
            }
            break;
        // Any other check result ends the phase with true, without filling texts in this round.
        default: m_status.CloseConnectProgress(); return true;
        }
    }
}

// Keeps the caller's port open and only resets the address before each start. After a Retry on a
// line failure it hands over to Reopen, whose OpenLink has already restarted communication.
bool ConnectionPhase::RestartCommunication()
{
    for (;;) {
        m_link.SetAddressHigh(0);
        m_link.SetAddressLow(5);
        const std::optional<int> result = TryStartCommunication();
        if (!result)
            return false;
        if (*result == IHexResult::Ok)
            return true;
        if (!AskSocRetry(*result))
            return false;
        if (m_link.LineFailed(*result))
            return Reopen();
    }
}

// Reads the link settings before OpenLink, which sets the address to 0 and 5, and puts them back
// only once the port is up again.
bool ConnectionPhase::Reopen()
{
    const uint8_t high = m_link.GetAddressHigh();
    const uint8_t low = m_link.GetAddressLow();
    const int32_t timeout = m_link.GetTimeout();
    const uint16_t memoryType = m_link.GetMemoryType();
    if (!OpenLink())
        return false;
    m_link.SetAddressHigh(high);
    m_link.SetAddressLow(low);
    m_link.SetTimeout(timeout);
    m_link.SetMemoryType(memoryType);
    return true;
}

// Appends the link's result text only for a line failure, and records through m_lineNamed that it
// was named.
std::string ConnectionPhase::FailureText(const std::string& text, int result)
{
    if (!m_link.LineFailed(result))
        return text;
    m_lineNamed = true;
    return text + ":  " + m_link.ResultText(result);
}

// A line failure goes to a prompt box with the result text; any other failure goes to the reporter
// as a warning with its code.
void ConnectionPhase::ReportFailure(IFehlerAusgabe& reporter, int code, int result)
{
    if (m_link.LineFailed(result))
        m_prompt.Show(FailureText(KdfErrorText(code), result), Box::Ok | Box::IconExclamation);
    else
        reporter.Report(code, KdfBoxType::Warning);
}
