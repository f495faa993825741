#include "transfer/FirmwareDownload.h"

#include <ctime>
#include <optional>

#include "link/DeviceIdentifier.h"
#include "link/IHex.h"
#include "platform/DiskFile.h"
#include "platform/LocalTime.h"
#include "platform/Prompt.h"
#include "platform/VersionInfo.h"
#include "res/ResString.h"

bool ReadFirmwareFileInfo(const std::string& path, FirmwareFileInfo& info)
{
    DiskFile file;
    int64_t modified = 0;
    uint64_t size = 0;
    try {
        file.Open(path, FileMode::ReadOnly);
        size = file.GetLength();
        file.Close();
    } catch (const FileException&) {
        return false;
    }
    if (!FileModificationTime(path, modified))
        return false;
    const size_t slash = path.find_last_of("/\\");
    info.Name = slash == std::string::npos ? path : path.substr(slash + 1);
    info.Size = FormatNewString("%lld Bytes", static_cast<long long>(size));
    const time_t t = static_cast<time_t>(modified);
    std::tm local{};
    LocalTime(t, local);
    char date[32] = {};
    std::strftime(date, sizeof date, "%d.%m.%Y %H:%M:%S", &local);
    info.Date = date;
    return true;
}

FirmwareDownload::FirmwareDownload(CIHex& link, IFirmwareStatus& status, IPrompt& prompt)
    : m_link(link), m_status(status), m_prompt(prompt), m_connect(link, status, prompt)
{
    m_link.Reset();
}

int FirmwareDownload::ProgressPercent() const
{
    return m_bytesTotal == 0 ? 0 : int(m_bytesSent * 100 / m_bytesTotal);
}

void FirmwareDownload::RequestCancel()
{
    if (!m_running)
        return;
    m_link.Cancel();
    m_cancelRequested = true;
}

bool FirmwareDownload::ShowVersion()
{
    DeviceIdentifier id(m_link);
    bool shown = false;
    const bool connected = m_connect.ConnectFirmware(id, false, m_texts, shown);
    if (shown)
        m_status.ShowDeviceTexts(m_texts);
    if (!connected)
        m_cancelRequested = true;
    m_link.Close();
    return connected;
}

void FirmwareDownload::Transfer(const std::string& path)
{
    m_succeeded = false;
    m_status.EnableCancel(false);
    // The whole file is read and checked before the device is touched: a
    // line refused half way would leave it in its bootloader.
    FirmwareFile file;
    if (!LoadFile(path, file)) {
        m_cancelRequested = true;
        m_running = false;
        m_status.CloseDialog();
        return;
    }
    DeviceIdentifier id(m_link);
    bool shown = false;
    const bool connected = m_connect.ConnectFirmware(id, true, m_texts, shown);
    if (shown)
        m_status.ShowDeviceTexts(m_texts);
    if (!connected) {
        if (m_link.IsOpen()) {
            m_link.SetDtr(false);
            m_status.SetStatusText(LoadResString(StrId::ClosingTheSerialInterface));
            m_link.Close();
        }
        m_running = false;
        // A switch cut short may have left the device in its bootloader, or
        // with the request for it in its mode record.
        if (id.BootloaderRequestMayStand())
            m_prompt.Show(LoadResString(id.MayBeInBootloader() ? StrId::TheFatIsInItsBootloaderAndA
                                                               : StrId::TheFatStillRunsButStarts),
                          Box::Ok | Box::IconExclamation);
        else if (id.MayBeInBootloader())
            m_prompt.Show(LoadResString(StrId::TheFatIsInItsBootloaderAndStill),
                          Box::Ok | Box::IconExclamation);
        m_status.CloseDialog();
        return;
    }
    m_status.EnableCancel(true);
    const bool sent = !m_cancelRequested && SendLines(file);
    m_status.StopProgressTimer();
    Finish(id, sent);
}

bool FirmwareDownload::LoadFile(const std::string& path, FirmwareFile& file)
{
    DiskFile disk;
    try {
        disk.Open(path, FileMode::ReadOnly);
    } catch (const FileException&) {
        m_prompt.Show(LoadResString(StrId::ErrorOpenFile), Box::Ok | Box::IconError);
        return false;
    }
    bool accepted = false;
    try {
        accepted = file.Read(disk);
    } catch (const FileException& e) {
        m_prompt.Show(
            FormatNewString("Error: %d!\n%s", e.Cause(), LoadResString(StrId::ErrorReadFile).c_str()),
            Box::Ok | Box::IconError);
        return false;
    }
    try {
        disk.Close();
    } catch (const FileException&) {
    }
    if (!accepted)
        m_prompt.Show(file.ProblemText(), Box::Ok | Box::IconError);
    return accepted;
}

bool FirmwareDownload::SendLines(const FirmwareFile& file)
{
    // The progress counts what goes out: each record and its CR.
    m_bytesTotal = 0;
    for (const std::string& record : file.GetLines())
        m_bytesTotal += record.size() + 1;
    m_bytesSent = 0;
    m_linesSent = 0;
    m_status.StartProgressTimer();
    std::string shownAddress;
    unsigned lines = 0;
    m_status.SetStatusText(FormatNewString(LoadResString(StrId::WritingAddressHex).c_str(), 0));
    // The last line that went out was taken, or Cancel ended the wait for
    // its answer.
    bool lastTaken = true;
    for (const std::string& record : file.GetLines()) {
        if (m_cancelRequested || m_link.IsCancelled())
            break;
        ++lines;
        const std::string line = record + '\r';
        ++m_linesSent;
        // A line that Cancel cut short went out: only its answer was not
        // awaited.
        if (const int sent = m_link.SendRawLine(line.data(), line.size()); sent != IHexResult::Ok) {
            if (!m_link.IsCancelled())
                m_prompt.Show(m_connect.FailureText(LoadResString(StrId::ErrorDuringDataTransfer), sent),
                              Box::Ok | Box::IconError);
            m_cancelRequested = true;
            lastTaken = sent == IHexResult::Cancelled;
        }
        m_bytesSent += line.size();
        // The address field is characters 3 to 6 of a record; it is shown
        // from the fourth line on whenever its third digit changes.
        const char third = shownAddress.size() > 2 ? shownAddress[2] : '\0';
        if (lines >= 4 && record[5] != third) {
            shownAddress = record.substr(3, 4);
            m_status.SetStatusText(
                FormatNewString(LoadResString(StrId::WritingAddressText).c_str(), shownAddress.c_str()));
        }
        if (!lastTaken)
            break;
    }
    return lastTaken && lines == file.GetLines().size();
}

bool FirmwareDownload::Cancelled() const
{
    return m_cancelRequested || m_link.CancelledSinceOpen();
}

void FirmwareDownload::Finish(DeviceIdentifier& id, bool success)
{
    // A device without a pointer list takes its firmware in normal
    // operation: it never left it, and there is no return to confirm.
    const bool leftNormalMode = id.GetDeviceInfo().CheckResult != DeviceCheckResult::NoPointerList;
    const int restartsBefore = id.RestartsSent();
    bool closed = true;
    bool restored = true;
    int mode = DeviceCheckResult::NotRecognised;
    if (m_link.IsOpen()) {
        m_link.SetDtr(false);
        m_status.SetStatusText(LoadResString(StrId::ClosingTheSerialInterface));
        if (success) {
            m_link.SendCommand(1, m_link.GetAddressHigh(), m_link.GetAddressLow());
            m_connect.GetWaitFunction()(m_link.GetCancelEvent(), 500);
            // After Cancel nothing further is started.
            restored = !Cancelled() && id.RestoreNormalMode();
            if (!restored && leftNormalMode && !Cancelled()) {
                // Where the device is, it says itself when asked for its
                // mode, once communication is started (a device still
                // starting after its restart may have missed the one start).
                // The progress window with its Cancel stays on screen while
                // a silent device is asked.
                m_status.ShowConnectProgress();
                m_status.SetStatusText(LoadResString(StrId::TestingTheConnectedDevice));
                if (m_link.StartCommunication() != IHexResult::Cancelled && !Cancelled()) {
                    PointerList list{};
                    mode = id.CheckDevice(list);
                }
                m_status.CloseConnectProgress();
                // The same answer as the first ask's: a device that answers
                // as one in normal operation is back.
                restored = !Cancelled() && DeviceIdentifier::InNormalOperation(mode);
            }
            if (restored)
                m_link.EndCommunication();
        }
        closed = m_link.Close() == IHexResult::Ok;
    }
    m_running = false;
    // A device left in its bootloader, or one whose return is not known,
    // may not run the new firmware: the transfer has not done what the
    // operator asked for.
    const bool returned = restored || !leftNormalMode;
    m_succeeded = success && closed && returned;
    std::optional<StrId> message;
    if (m_succeeded)
        message = StrId::FirmwareTransferedSuccessfully;
    else if (success && !returned && Cancelled())
        // Cancel pressed while the device was brought back: restarted or
        // not, it holds the whole firmware.
        message = id.RestartsSent() != restartsBefore ? StrId::TheFirmwareWasSentButWhether
                                                      : StrId::TheFirmwareWasSentCompletelyBut;
    else if (success && !returned)
        message = mode == DeviceCheckResult::Bootloader ? StrId::TheFirmwareWasSentButThe
                                                        : StrId::TheFirmwareWasSentButWhether;
    else if (!success && m_linesSent == 0)
        // Nothing was sent: the device holds its firmware as before; one
        // switched for this run is in its bootloader.
        message = id.MayBeInBootloader() ? std::optional(StrId::TheFatIsInItsBootloaderAndStill)
                                         : std::nullopt;
    else if (!success)
        // Not all of the file was sent, and the device is not started with
        // what it got: the operator must know that the FAT is out of
        // operation until the firmware is downloaded again.
        message = leftNormalMode ? StrId::TheFirmwareWasNotSentCompletelyTheFatIs
                                 : StrId::TheFirmwareWasNotSentCompletelyTheFatHolds;
    if (message)
        m_prompt.Show(LoadResString(*message),
                      m_succeeded ? Box::Ok | Box::IconInformation : Box::Ok | Box::IconExclamation);
    m_status.CloseDialog();
}
