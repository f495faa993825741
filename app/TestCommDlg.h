#pragma once
// A service dialog for testing the serial link by hand, with a device link of
// its own on COM1 at 57600 baud, 8 data bits, no parity, one stop bit: open
// and close the port, write a typed text into device memory, read a block of
// device memory and show it.

#include <memory>
#include <string>

#include <wx/timer.h>

#include "ui/KestrelDialog.h"

class CIHex;
class ISerialPort;
class wxButton;
class wxGauge;
class wxTextCtrl;

class CTestCommDlg : public KestrelDialog {
public:
    enum {
        IdOpen = 1013,
        IdClose = 1014,
        IdSendText = 1015,
        IdReceive = 1016,
        IdSend = 1019,
        IdResult = 1020,
        IdBuffer = 1021,
        IdCount = 1022,
        IdSample = 1024,
    };
    static constexpr size_t kMaxSend = 999;
    static constexpr uint16_t kSendAddress = 11006;  // 0x2AFE
    static constexpr uint32_t kReceiveAddress = 0x38000;
    static constexpr size_t kReceiveLength = 500;

    // `port`: where the link's bytes go (tests); none: the serial layer.
    explicit CTestCommDlg(wxWindow* parent, ISerialPort* port = nullptr);
    ~CTestCommDlg() override;

    CIHex& GetLink() { return *m_link; }
    // OK closes the dialog only with the port closed; else the result says
    // so and the dialog stays.
    bool TransferDataFromWindow() override;
    // The received bytes as shown: controls as ".", a line break after the
    // characters at 40, 80, 120, ...
    static std::string FormatReceived(const uint8_t* bytes, size_t count);

private:
    void CreateControls();
    void SetResult(const wxString& text);
    void StartBusy();
    void EndBusy();
    void OnOpen(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnSend(wxCommandEvent& event);
    void OnReceive(wxCommandEvent& event);
    void OnSendTextChanged(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);
    // True with the port closed; else the result asks for closing it.
    bool PortClosed();
    // Ends the dialog with Cancel once the port is closed.
    void CancelRun();

    std::unique_ptr<ISerialPort> m_ownPort;  // for the all-closed check
    ISerialPort* m_port;
    std::unique_ptr<CIHex> m_link;
    wxTimer m_timer;
    wxTextCtrl* m_sendText = nullptr;
    wxTextCtrl* m_result = nullptr;
    wxTextCtrl* m_buffer = nullptr;
    wxTextCtrl* m_count = nullptr;
    wxTextCtrl* m_sample = nullptr;
    wxGauge* m_progress = nullptr;
    wxButton* m_closeButton = nullptr;
};
