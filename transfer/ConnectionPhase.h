#pragma once
// The connection phase that every transfer runs before it touches the
// device: open the port, raise DTR, start communication, identify. Also the
// loop that acts on the identification's outcome for the download and the
// read-back, and the firmware transfer's variant with the switch into the
// bootloader.

#include <optional>
#include <string>

#include "link/DeviceIdentifier.h"
#include "link/DeviceInfo.h"
#include "transfer/TransferStatus.h"

class CIHex;
class IFehlerAusgabe;
class IPrompt;

// The five device texts the firmware dialog shows.
struct FirmwareDeviceTexts {
    std::string DeviceName;
    std::string BootloaderVersion;
    std::string FirmwareName;
    std::string FirmwareVersion;
    std::string FirmwareDate;
};

class ConnectionPhase {
public:
    // What the download and the read-back do after the connection loop.
    enum class Outcome {
        NotConnected,  // cancelled or interrupted: end without end-of-communication
        Legacy,        // older device: fixed memory areas
        CustomerData,  // current device with an accepted pointer list
        Refused,       // refused or declined: end
    };

    // Its questions go through `prompt`.
    ConnectionPhase(CIHex& link, ITransferStatus& status, IPrompt& prompt);

    void SetWaitFunction(TransferWait wait) { m_wait = std::move(wait); }
    const TransferWait& GetWaitFunction() const { return m_wait; }

    // Steps 3 to 7: address bytes, open, DTR, start of communication with
    // its questions. False when a wait was interrupted or Cancel answered.
    bool OpenLink();
    // The whole phase for the download (`identify`: IdentifyDevice fills
    // `info`) or the read-back (CheckDevice gives info.CheckResult only).
    bool Connect(PointerList& list, DeviceInfo& info, bool identify);
    // Connects and acts on the check result until it is settled.
    Outcome ConnectLoop(PointerList& list, DeviceInfo& info, bool identify, IFehlerAusgabe& reporter);

    // The firmware variant: identifies into `id`, and with `switchMode`
    // puts a device in normal operation into its bootloader (twice at most).
    // `texts` receives what the dialog shows; `shown` tells whether it did.
    bool ConnectFirmware(DeviceIdentifier& id, bool switchMode, FirmwareDeviceTexts& texts, bool& shown);

    // Start of communication again on the open link (fixed memory areas):
    // false when a wait was interrupted or Cancel answered the question.
    // Retry after the line failed opens the port anew (Reopen).
    bool RestartCommunication();

    // Opens the port anew and starts communication with the device behind
    // it, as Retry in the connection phase does, then puts back what the
    // transfer had set on the link (address bytes, answer time-out, memory
    // type). False when a wait was interrupted or Cancel answered a question.
    bool Reopen();

    // The message of a step that failed with the link's `result`: where the
    // serial layer saw the line fail (CIHex::LineFailed), `text` followed by
    // the link's own text, which names the port; where the device answered,
    // `text` as it is.
    std::string FailureText(const std::string& text, int result);
    // Reports customer-data error `code` of a step that failed with
    // `result` as a warning: through `reporter`, or, where the line failed,
    // with the link's text after the code's (FailureText).
    void ReportFailure(IFehlerAusgabe& reporter, int code, int result);
    // A message has named the failed line since the port was opened.
    bool LineNamed() const { return m_lineNamed; }

private:
    // Up to 6 tries of a wait and start-of-communication: IHexResult::Ok
    // acknowledged, else the last link result (any number, a serial lock's
    // time-out too); none when a wait was interrupted or Cancel pressed.
    std::optional<int> TryStartCommunication();
    bool AskSocRetry(int result);

    CIHex& m_link;
    ITransferStatus& m_status;
    IPrompt& m_prompt;
    TransferWait m_wait;
    int m_switchAttempts = 0;
    // The link's result of the identification's last command (Connect).
    int m_identifyResult = 0;
    bool m_lineNamed = false;
};
