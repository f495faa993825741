#pragma once
// The configuration download dialog, and what the three transfer dialogs
// share: the view of a transfer run (status text, progress bar, timer 1 and
// the progress window of the connection phase) and the document as the runs
// see it. The runs themselves live in transfer/ and know no window.

#include <initializer_list>
#include <string>

#include <wx/timer.h>

#include "transfer/FirmwareDownload.h"
#include "transfer/KonfigDownload.h"
#include "transfer/TransferStatus.h"
#include "ui/KestrelDialog.h"

class CIHex;
class CIhexProgressDlg;
class CKestrelDoc;
class wxButton;
class wxGauge;
class wxKeyEvent;
class wxSizer;
class wxStaticText;

// The open document for a transfer run.
class TransferDocAdapter final : public ITransferDocument {
public:
    explicit TransferDocAdapter(CKestrelDoc& doc) : m_doc(doc) {}
    DatenInterface& Data() override;
    IExportImport* GetExportImport() override;
    ITextCatalog* GetTextInterface() override;
    int GetLanguageNumber() override;
    std::string GetExeDir() override;
    std::string GetPathName() override;
    const DlgInfo* GetDescriptor() override;
    void CloseFile() override;
    bool OpenPath(const std::string& path) override;

private:
    CKestrelDoc& m_doc;
};

// A transfer dialog as the view of its run.
class TransferDialogBase : public KestrelDialog, public IFirmwareStatus {
public:
    enum { kTimerId = 1, kTimerMs = 100, kEscapeTimerId = 2 };

    TransferDialogBase(wxWindow* parent, const wxString& title, CIHex& link);
    ~TransferDialogBase() override;

    void ShowConnectProgress() override;
    void CloseConnectProgress() override;
    void SetStatusText(const std::string& text) override;
    void SetProgress(int percent) override;
    void StartProgressTimer() override;
    void StopProgressTimer() override;
    void CloseDialog() override;

    wxGauge* GetProgressBar() const { return m_progress; }
    wxStaticText* GetStatus() const { return m_status; }
    CIhexProgressDlg* GetConnectProgress() const { return m_connectDlg; }
    bool IsTimerRunning() const { return m_timer.IsRunning(); }
    // True once the run closed the dialog (also when it was not shown modally).
    bool WasClosed() const { return m_closed; }
    // What a tick of timer 1 does.
    virtual void UpdateProgress();
    // Where the bar stands: the link's progress counters.
    virtual int ProgressPercent() const;

protected:
    // Shows what Start will do as the status text, until the run reports
    // its first step.
    void ShowStartLine(const std::string& text);
    // The serial port the link opens, named as everywhere (Windows-1252).
    std::string PortText() const;
    // The button row: `buttons` (made before it, so that they come first
    // when tabbing) and the base's Cancel, which becomes m_cancel and takes
    // the Escape key and Alt+C.
    wxSizer* ButtonRowWithCancel(std::initializer_list<wxButton*> buttons);
    // Turns `inputs` off while a run goes on, and on again after it. A
    // control turned off while it holds the keyboard focus drops it, and a
    // dialog in which no control holds the focus gets no keys: Escape would
    // not reach Cancel. So Cancel takes the focus before they go off, and
    // the one of them that had it takes it back when they come on again.
    void EnableInputs(std::initializer_list<wxWindow*> inputs, bool on);
    // Cancel on or off (off while the firmware run connects). Turned on
    // while the inputs are off, it takes the focus back.
    void EnableCancel(bool on) override;

    // Progress bar and status text of the dialog, created by the derived one.
    wxGauge* m_progress = nullptr;
    wxStaticText* m_status = nullptr;
    wxButton* m_cancel = nullptr;
    CIHex& m_link;
    // Set while a button handler runs a transfer step: the dialog must not
    // go away under it.
    bool m_busy = false;

#if defined(__WXMSW__)
    // The keys of OnKey's run, taken before the dialog manager has them.
    bool MSWProcessMessage(WXMSG* msg) override;
#endif

private:
    void OnTimer(wxTimerEvent& event);
    // Escape, and the keys that would press a button during a run.
    void OnKey(wxKeyEvent& event);
    // Puts a text into the status line, in lines as wide as the line, and
    // makes the dialog tall enough for them.
    void ShowStatus(const wxString& text);

    wxTimer m_timer;
    // Presses Cancel for the Escape key (and Alt+C) once the key is gone.
    wxTimer m_escape;
    bool m_runReported = false;
    bool m_inputsOff = false;
    // The input that held the focus when the inputs went off.
    wxWindow* m_focusBeforeRun = nullptr;
    CIhexProgressDlg* m_connectDlg = nullptr;
    bool m_closed = false;
};

class CTransferKonfigDLG : public TransferDialogBase {
public:
    // `link` replaces the document's link (tests).
    CTransferKonfigDLG(CKestrelDoc& doc, wxWindow* parent, CIHex* link = nullptr);

    void SetByteCounterText(const std::string& text) override;
    void UpdateProgress() override;

    // Button and key handlers.
    void OnStart();
    void OnSaveOnlyKey();
    void OnCancelButton();

    KonfigDownload& GetRun() { return m_run; }
    wxButton* GetStartButton() const { return m_start; }
    wxStaticText* GetByteCounter() const { return m_bytes; }

private:
    void CreateControls();
    void OnCharHook(wxKeyEvent& event);
    void ShowByteCounter(const wxString& text);

    TransferDocAdapter m_adapter;
    KonfigDownload m_run;
    wxButton* m_start = nullptr;
    wxStaticText* m_bytes = nullptr;
};

// The download command (Cmd::DownloadConfig): the dialog on the document's link.
int RunTransferKonfigDialog(CKestrelDoc& doc, wxWindow* parent);
