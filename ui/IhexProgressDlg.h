#pragma once
// The small modeless window that shows what the device link is doing: a
// status line set by the caller, a bar that follows the link's progress
// counters, and Cancel, which cancels the running link operation.

#include <string>

#include <wx/timer.h>

#include "ui/ModelessDialog.h"

class CIHex;
class wxGauge;
class wxStaticText;
class wxButton;
class wxKeyEvent;

// Whether a key press would press a button of a dialog: Enter and the space
// bar press the focused button (Enter the default one); a character key
// presses the button it is the mnemonic of, with Alt, and on Windows also
// without it while a button holds the focus.
bool PressesAButton(const wxKeyEvent& event);

// Whether a key press is Alt with the letter `button` underlines: a
// deliberate press of that button.
bool PressesWithItsMnemonic(const wxKeyEvent& event, const wxButton& button);

#if defined(__WXMSW__)
// What a window that stands for a running operation does with a keyboard
// message of Windows before the dialog manager sees it. The dialog manager
// presses the focused (or default) button with Enter on its press and every
// repeat, and a button with the letter it underlines; the key hook of wx,
// which OnKey relies on, does not get every key first (under Wine it gets
// none), so those keys are taken here from the message itself. Alt with
// Cancel's own letter is a deliberate press of it.
enum class RunKey { Pass, Swallow, PressCancel };
RunKey KeyDuringARun(const WXMSG& msg, const wxButton& cancel);
#endif

class CIhexProgressDlg : public CModelessDialog {
public:
    enum { TemplateId = 156, IdProgress = 1023, IdStatus = 1148, kTimerId = 1, kTimerMs = 100 };

    CIhexProgressDlg(CIHex& link, wxWindow* parent);
    ~CIhexProgressDlg() override;

    // Status text (Windows-1252 bytes).
    void SetText(const std::string& text);
    // What a timer tick does: the bar follows the link's counters.
    void UpdateFromLink();

    wxGauge* GetProgressBar() const { return m_progress; }
    wxStaticText* GetStatus() const { return m_status; }
    wxButton* GetCancelButton() const { return m_cancel; }
    bool IsTimerRunning() const { return m_timer.IsRunning(); }

protected:
    wxString TemplateTitle() const override { return "Transfer"; }
    void CreateControls() override;

private:
    void OnTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnKey(wxKeyEvent& event);
#if defined(__WXMSW__)
    bool MSWProcessMessage(WXMSG* msg) override;
#endif

    CIHex& m_link;
    wxStaticText* m_status = nullptr;
    wxGauge* m_progress = nullptr;
    wxButton* m_cancel = nullptr;
    wxTimer m_timer;
};
