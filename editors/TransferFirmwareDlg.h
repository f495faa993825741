#pragma once
// The firmware download dialog: choose an Intel HEX file, show what the
// device reports, and send the file to the device's bootloader.

#include <string>

#include "editors/TransferKonfigDlg.h"
#include "transfer/FirmwareDownload.h"

class wxTextCtrl;

class CTransferFirmwareDlg : public TransferDialogBase {
public:
    enum {
        IDD = 141,
        IDC_FILE = 1052,
        IDC_BROWSE = 1053,
        IDC_START = 1054,
        IDC_VERSION = 1201,
        IDC_PROGRESS = 1034,
        IDC_STATUS = 1033,
        IDC_FILE_NAME = 1040,
        IDC_FILE_SIZE = 1041,
        IDC_FILE_DATE = 1042,
        IDC_DEVICE_GROUP = 1197,
        IDC_DEVICE = 1198,
        IDC_BOOTLOADER = 1200,
        IDC_FIRMWARE_NAME = 1202,
        IDC_FIRMWARE_VERSION = 1199,
        IDC_FIRMWARE_DATE = 1203,
    };

    // `link` replaces the document's link (tests).
    CTransferFirmwareDlg(CKestrelDoc& doc, const std::string& lastDirectory, wxWindow* parent,
                         CIHex* link = nullptr);

    void ShowDeviceTexts(const FirmwareDeviceTexts& texts) override;
    void EnableCancel(bool on) override;
    void UpdateProgress() override;

    void OnBrowse();
    void OnStart();
    void OnVersion();
    void OnCancelButton();
    // Takes a chosen file as the browse button does.
    void ChooseFile(const std::string& path);
    void ShowFileInfo(const std::string& path);

    const std::string& GetLastDirectory() const { return m_lastDirectory; }
    FirmwareDownload& GetRun() { return m_run; }
    // Text of a control by its id (tests).
    wxString GetControlText(int id) const;
    wxWindow* GetControl(int id) const { return FindWindow(id); }

private:
    void CreateControls();
    void EnableInputs(bool on);

    CKestrelDoc& m_doc;
    FirmwareDownload m_run;
    std::string m_lastDirectory;
    std::string m_path;
    wxTextCtrl* m_file = nullptr;
};

// The firmware command (Cmd::FirmwareDownload): the dialog with the document's last firmware
// folder, which the document keeps afterwards.
int RunTransferFirmwareDialog(CKestrelDoc& doc, wxWindow* parent);
