#pragma once
// The system settings dialog (the settings the operator is meant to change)
// and, behind Alt+E, the extended dialog with the raw bytes of the same
// settings record copy.

#include <cstdint>

#include "editors/model/SystemSettingsModel.h"
#include "ui/KestrelDialog.h"

class CKestrelDoc;
class wxChoice;
class wxSpinCtrl;
class wxCheckBox;
class wxRadioButton;
class wxSpinEvent;
class wxKeyEvent;

class CExtSysDialog : public KestrelDialog {
public:
    // Edits the 64-byte block in place on OK; Cancel leaves it as it is.
    CExtSysDialog(uint8_t* block, wxWindow* parent);
};

class CSystemKonfigDlg : public KestrelDialog {
public:
    enum {
        IDC_BAUD = 1038,
        IDC_PARITY = 1083,
        IDC_DATABITS = 1084,
        IDC_STOPBITS = 1223,
        IDC_TEST_DURATION = 1031,
        IDC_FAP_ADDRESS = 1030,
        IDC_NETWORK_ADDRESS = 1032,
        IDC_DUAL485 = 1061,
        IDC_GSM = 1063,
        IDC_LONG_IDENTS = 1290,
        IDC_SELECTIVE = 1062,
        IDC_PANEL_EVENTS = 1280,
        IDC_FAT_EVENTS = 6019,
        IDC_ROWS2 = 1277,
        IDC_ROWS3 = 1278,
    };

    CSystemKonfigDlg(CKestrelDoc& doc, wxWindow* parent);

    SystemSettingsModel& GetModel() { return m_model; }
    // The system-character handling: Alt+e (lower case only) opens the
    // extended dialog. True when the key was handled.
    bool HandleSysChar(int keyCode, int modifiers);

    // Shows the project's settings record and panel interface.
    bool TransferDataToWindow() override;
    // Writes back what changed.
    bool TransferDataFromWindow() override;

private:
    void CreateControls();
    void Refill();
    void OnSpin(wxSpinEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    CKestrelDoc& m_doc;
    SystemSettingsModel m_model;
    wxChoice* m_baud = nullptr;
    wxChoice* m_parity = nullptr;
    wxChoice* m_dataBits = nullptr;
    wxChoice* m_stopBits = nullptr;
    wxSpinCtrl* m_testDuration = nullptr;
    wxSpinCtrl* m_fapAddress = nullptr;
    wxSpinCtrl* m_networkAddress = nullptr;
    wxCheckBox* m_dual485 = nullptr;
    wxCheckBox* m_gsm = nullptr;
    wxRadioButton* m_rows2 = nullptr;
    wxRadioButton* m_rows3 = nullptr;
};

// The "System config" command: runs the dialog on the document.
int RunSystemSettingsDialog(CKestrelDoc& doc, wxWindow* parent);
