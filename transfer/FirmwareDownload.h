#pragma once
// The firmware download without its window: check the whole Intel HEX file,
// connect and switch the device into its bootloader, send the file's records
// line by line as they are, end the transfer and bring the device back to
// normal operation.

#include <cstdint>
#include <string>
#include <utility>

#include "transfer/ConnectionPhase.h"
#include "transfer/FirmwareFile.h"
#include "transfer/TransferStatus.h"

class CIHex;
class DeviceIdentifier;
class IPrompt;

class IFirmwareStatus : public ITransferStatus {
public:
    virtual void ShowDeviceTexts(const FirmwareDeviceTexts& texts) { (void)texts; }
    virtual void EnableCancel(bool on) { (void)on; }

protected:
    ~IFirmwareStatus() = default;
};

// What the dialog shows of a chosen file; false when its status cannot be read.
struct FirmwareFileInfo {
    std::string Name;  // after the last separator
    std::string Size;  // "%ld Bytes"
    std::string Date;  // "%d.%m.%Y %H:%M:%S", local time
};
bool ReadFirmwareFileInfo(const std::string& path, FirmwareFileInfo& info);

class FirmwareDownload {
public:
    // Its messages and questions go through `prompt`.
    FirmwareDownload(CIHex& link, IFirmwareStatus& status, IPrompt& prompt);

    void SetWaitFunction(TransferWait wait) { m_connect.SetWaitFunction(std::move(wait)); }

    // The Version button: connect without switching and show the texts.
    bool ShowVersion();
    // Start: the whole transfer of the file at `path`.
    void Transfer(const std::string& path);
    // Cancel while running.
    void RequestCancel();
    void SetRunning(bool on)
    {
        m_running = on;
        if (on)
            m_cancelRequested = false;
    }
    bool IsRunning() const { return m_running; }
    bool IsCancelRequested() const { return m_cancelRequested; }
    bool Succeeded() const { return m_succeeded; }
    const FirmwareDeviceTexts& GetDeviceTexts() const { return m_texts; }
    // Timer 1: bytes sent x 100 / bytes total.
    int ProgressPercent() const;

    // Reads and checks the file at `path`; a file that cannot be read or is
    // refused is reported, and false returned.
    bool LoadFile(const std::string& path, FirmwareFile& file);
    // Sends the records of a checked file; a refused line is reported and
    // ends the sending. True when every line went out and none was refused
    // (Cancel while the last one's answer was awaited included: the device
    // has the whole file).
    bool SendLines(const FirmwareFile& file);
    void Finish(DeviceIdentifier& id, bool success);

private:
    // Cancel was pressed (in the dialog or in the progress window).
    bool Cancelled() const;

    CIHex& m_link;
    IFirmwareStatus& m_status;
    IPrompt& m_prompt;
    ConnectionPhase m_connect;
    FirmwareDeviceTexts m_texts;
    uint64_t m_bytesTotal = 1;
    uint64_t m_bytesSent = 0;
    unsigned m_linesSent = 0;  // lines that went to the device
    bool m_running = false;
    bool m_cancelRequested = false;
    bool m_succeeded = false;
};
