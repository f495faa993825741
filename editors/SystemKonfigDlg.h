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
    // What the controls show, as the model holds it: the spins a stored
    // value they cannot show as their limit.
    struct Shown {
        int testDuration = 0, fapAddress = 0, networkAddress = 0;
        bool dual485 = false, gsm = false, selective = false;
        int baud = -1, parity = -1, dataBits = -1, stopBits = -1;
    };
    Shown ShownOfModel() const;

    void CreateControls();
    // Takes into the copy what the operator changed in the controls (the
    // validators have read them into m_shown): a stored value a control
    // cannot show stays unless the operator changed the control.
    void TakeChanges();
    // A control's validator takes its value, and the copy follows, as the
    // control changes: the extended dialog edits the same copy.
    void OnControlChanged(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    CKestrelDoc& m_doc;
    SystemSettingsModel m_model;
    Shown m_shown;
    // The controls the extended dialog's OK shows anew.
    std::vector<wxWindow*> m_refilled;
};

// The "System config" command: runs the dialog on the document.
int RunSystemSettingsDialog(CKestrelDoc& doc, wxWindow* parent);
