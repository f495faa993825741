#pragma once
// The system settings dialog (the settings the operator is meant to change)
// and, behind Alt+E, the extended dialog with the raw bytes of the same
// settings record copy.

#include <cstdint>
#include <vector>

#include "editors/model/SystemSettingsModel.h"
#include "ui/KestrelDialog.h"

class CKestrelDoc;
class wxKeyEvent;
class wxWindow;

class CExtSysDialog : public KestrelDialog {
public:
    // Edits the 64-byte block in place on OK; Cancel leaves it as it is.
    CExtSysDialog(uint8_t* block, wxWindow* parent);
};

class CSystemKonfigDlg : public KestrelDialog {
public:
    // The controls the tests address.
    enum {
        IdBaud = 1038,
        IdParity = 1083,
        IdDataBits = 1084,
        IdStopBits = 1223,
        IdTestDuration = 1031,
        IdGsm = 1063,
        IdSelective = 1062,
        IdPanelEvents = 1280,
        IdFatEvents = 6019,
        IdTwoRows = 1277,
        IdThreeRows = 1278,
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
    // A control's validator takes its value into the copy as the control
    // changes: the extended dialog edits the same copy.
    void OnControlChanged(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    CKestrelDoc& m_doc;
    SystemSettingsModel m_model;
    // The controls the extended dialog's OK shows anew.
    std::vector<wxWindow*> m_refilled;
};

// The "System config" command: runs the dialog on the document.
int RunSystemSettingsDialog(CKestrelDoc& doc, wxWindow* parent);
