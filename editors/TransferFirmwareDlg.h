#pragma once
// The firmware download dialog: choose an Intel HEX file, show what the
// device reports, and send the file to the device's bootloader.

#include <string>

#include "editors/TransferKonfigDlg.h"
#include "transfer/FirmwareDownload.h"

class wxButton;
class wxStaticText;
class wxTextCtrl;

class CTransferFirmwareDlg : public TransferDialogBase {
public:
    // The controls the tests address (GetControl, GetControlText).
    enum {
        IdFile = 1052,
        IdBrowse = 1053,
        IdStart = 1054,
        IdVersion = 1201,
        IdFileName = 1040,
        IdFileSize = 1041,
        IdFileDate = 1042,
        IdDevice = 1198,
        IdBootloader = 1200,
        IdFirmwareName = 1202,
        IdFirmwareVersion = 1199,
        IdFirmwareDate = 1203,
    };

    // `link` replaces the document's link (tests).
    CTransferFirmwareDlg(CKestrelDoc& doc, const std::string& lastDirectory, wxWindow* parent,
                         CIHex* link = nullptr);

    void ShowDeviceTexts(const FirmwareDeviceTexts& texts) override;
    int ProgressPercent() const override;

    void OnBrowse();
    void OnStart();
    void OnVersion();
    void OnCancelButton();
    // Takes a chosen file as the browse button does.
    void ChooseFile(const std::string& path);
    void ShowFileInfo(const std::string& path);

    const std::string& GetLastDirectory() const { return m_lastDirectory; }
    FirmwareDownload& GetRun() { return m_run; }

private:
    void CreateControls();
    void EnableInputs(bool on);

    CKestrelDoc& m_doc;
    FirmwareDownload m_run;
    std::string m_lastDirectory;
    std::string m_path;
    wxTextCtrl* m_file = nullptr;
    wxButton* m_browse = nullptr;
    wxButton* m_start = nullptr;
    wxButton* m_version = nullptr;
    wxStaticText* m_fileName = nullptr;
    wxStaticText* m_fileSize = nullptr;
    wxStaticText* m_fileDate = nullptr;
    // Device, bootloader, firmware name, version and date.
    wxStaticText* m_deviceTexts[5] = {};
};

// The firmware command (Cmd::FirmwareDownload): the dialog with the document's last firmware
// folder, which the document keeps afterwards.
int RunTransferFirmwareDialog(CKestrelDoc& doc, wxWindow* parent);
