/*
 * A hand-driven test dialog for the serial device link. The constructor builds its own link with
 * fixed parameters and binds the buttons: Open and Close go straight to the link, while Send and
 * Receive each run a whole exchange inside a StartBusy/EndBusy pair. In that pair a timer drives
 * the gauge from the link's progress and the Close button is disabled. Cancel, OK and the close
 * box all go through PortClosed, so the dialog stays open while any port is still open.
 */
#include "app/TestCommDlg.h"

#include <vector>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "link/IHex.h"
#include "link/SerialPort.h"
#include "ui/WxText.h"

namespace {

constexpr int kTimerId = 1;

// Builds kMaxSend (999) characters by cycling the 62 letters and digits, for example index 62 is
// 'A' again. The sizeof minus one leaves out the terminating zero.
std::string FillerText()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (size_t i = 0; i < CTestCommDlg::kMaxSend; ++i)
        text += kChars[i % (sizeof kChars - 1)];
    return text;
}

}  // namespace

CTestCommDlg::CTestCommDlg(wxWindow* parent, ISerialPort* port)
    : KestrelDialog(parent, wxID_ANY, "Test-Comm-Dialog"), m_port(port), m_timer(this, kTimerId)
{
    // Without a given port the dialog owns one, so that m_port is always usable for Purge and
    // AllClosed.
    if (m_port == nullptr) {
        m_ownPort = std::make_unique<SioSerialPort>();
        m_port = m_ownPort.get();
    }
    m_link = std::make_unique<CIHex>(port);
    CCommParam& param = m_link->GetCommParam();
    param.SetChannel(0);
    param.SetPort(1);
    param.SetBaud(57600, true);
    param.SetDataBits(8);
    param.SetParityChar('n');
    param.SetStopBits(0);

    CreateControls();
    m_sample->SetValue(FillerText());
    Bind(wxEVT_BUTTON, &CTestCommDlg::OnOpen, this, IdOpen);
    Bind(wxEVT_BUTTON, &CTestCommDlg::OnClose, this, IdClose);
    Bind(wxEVT_BUTTON, &CTestCommDlg::OnSend, this, IdSend);
    Bind(wxEVT_BUTTON, &CTestCommDlg::OnReceive, this, IdReceive);
    Bind(wxEVT_BUTTON, &CTestCommDlg::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_TEXT, &CTestCommDlg::OnSendTextChanged, this, IdSendText);
    Bind(wxEVT_TIMER, &CTestCommDlg::OnTimer, this, kTimerId);
    // The window's close box acts as "Abbrechen".
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CancelRun(); });
}

CTestCommDlg::~CTestCommDlg()
{
    // The timer stops first, so no OnTimer call reaches the link after it is gone.
    m_timer.Stop();
    // The link closes its port when it is still open.
    m_link.reset();
}

void CTestCommDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IdOpen, "Comm-Open"), 0, wxRIGHT, 4);
    m_closeButton = new wxButton(this, IdClose, "Comm-Close");
    buttons->Add(m_closeButton, 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, IdSend, "Send"), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, IdReceive, "Recieve"), 0);
    top->Add(buttons, 0, wxALL, 6);

    m_sendText = new wxTextCtrl(this, IdSendText);
    top->Add(m_sendText, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    countRow->Add(new wxStaticText(this, wxID_ANY, "Zeichen:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    // Shows the typed text's length while editing and the formatted length after a receive.
    m_count = new wxTextCtrl(this, IdCount, wxString(), wxDefaultPosition, wxSize(60, -1), wxTE_READONLY);
    countRow->Add(m_count, 0);
    top->Add(countRow, 0, wxALL, 6);

    auto* resultBox = new wxStaticBoxSizer(wxVERTICAL, this, "Result");
    m_result = new wxTextCtrl(resultBox->GetStaticBox(), IdResult, wxString(), wxDefaultPosition,
                              wxDefaultSize, wxTE_READONLY);
    resultBox->Add(m_result, 0, wxEXPAND | wxALL, 4);
    top->Add(resultBox, 0, wxEXPAND | wxALL, 6);

    auto* bufferBox = new wxStaticBoxSizer(wxVERTICAL, this, "Recieve Buffer");
    m_buffer = new wxTextCtrl(bufferBox->GetStaticBox(), IdBuffer, wxString(), wxDefaultPosition,
                              wxSize(420, 160), wxTE_MULTILINE | wxTE_READONLY);
    bufferBox->Add(m_buffer, 1, wxEXPAND | wxALL, 4);
    top->Add(bufferBox, 1, wxEXPAND | wxALL, 6);

    m_progress = new wxGauge(this, wxID_ANY, 100);
    top->Add(m_progress, 0, wxEXPAND | wxALL, 6);
    auto* sampleRow = new wxBoxSizer(wxHORIZONTAL);
    sampleRow->Add(new wxStaticText(this, wxID_ANY, "~1000 Zeichen"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                   4);
    m_sample = new wxTextCtrl(this, IdSample);
    m_sample->SetMaxLength(1000);
    sampleRow->Add(m_sample, 1);
    top->Add(sampleRow, 0, wxEXPAND | wxALL, 6);

    top->Add(CreateButtonRow(wxOK | wxCANCEL, {{wxID_CANCEL, "Abbrechen"}}), 0, wxALIGN_RIGHT | wxALL, 2);
    FitToSizer(top);
}

std::string CTestCommDlg::FormatReceived(const uint8_t* bytes, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        // Bytes 32 to 127 pass unchanged; every other byte becomes '.'.
        text += (b < 32 || b > 127) ? '.' : static_cast<char>(b);
        // The break follows the character at index 40, 80, and so on. For 45 bytes, 41 characters
        // come before "\r\n" and 4 after it.
        if (i > 0 && i % 40 == 0)
            text += "\r\n";
    }
    return text;
}

void CTestCommDlg::SetResult(const wxString& text)
{
    m_result->ChangeValue(text);
}

void CTestCommDlg::StartBusy()
{
    // The gauge restarts at zero, and the timer polls progress every 100 ms until EndBusy.
    m_progress->SetValue(0);
    m_closeButton->Disable();
    m_timer.Start(100);
}

void CTestCommDlg::EndBusy()
{
    m_timer.Stop();
    m_closeButton->Enable();
}

void CTestCommDlg::OnOpen(wxCommandEvent&)
{
    const int rc = m_link->Open();
    if (rc != 0) {
        SetResult(wxString::Format("Error Open: %d", rc));
        return;
    }
    // A fresh open clears whatever the port still buffers.
    m_port->Purge(0);
    SetResult("Init & Open OK.");
}

void CTestCommDlg::OnClose(wxCommandEvent&)
{
    const int rc = m_link->Close();
    SetResult(rc != 0 ? wxString::Format("Error Close: %d", rc) : wxString("Close & Shutdown OK."));
}

void CTestCommDlg::OnSend(wxCommandEvent&)
{
    StartBusy();
    const std::string text = ToCp1252(m_sendText->GetValue());
    // Longer texts are refused with a message. The busy pair still runs, so EndBusy re-enables
    // Close.
    if (text.size() > kMaxSend) {
        SetResult("zu viele Zeichen!");
    } else {
        m_link->SetAddressHigh(0);
        m_link->SetAddressLow(5);
        m_link->SetMemoryType(3);
        int rc = m_link->StartCommunication();
        // Each step runs only while the previous ones returned 0, and the first error code is the
        // one reported.
        if (rc == 0)
            rc = m_link->WriteMemory(kSendAddress, reinterpret_cast<const uint8_t*>(text.data()),
                                     text.size());
        if (rc == 0)
            rc = m_link->EndCommunication();
        SetResult(rc == 0 ? wxString("Send OK!") : "Error Send: " + FromCp1252(CIHex::ErrorText(rc)));
    }
    EndBusy();
}

void CTestCommDlg::OnReceive(wxCommandEvent&)
{
    StartBusy();
    m_link->SetAddressHigh(0);
    m_link->SetAddressLow(5);
    m_link->SetFillDetection(true, 1, 0xFF);
    m_link->SetDtr(true);
    m_link->StartCommunication();
    std::vector<uint8_t> buffer(kReceiveLength);
    size_t length = buffer.size();
    const int rc = m_link->ReadMemoryAt(kReceiveAddress, buffer.data(), length);
    // A DataFault result still shows the bytes that were read. Other errors leave the buffer and
    // count unchanged.
    if (rc != 0 && rc != IHexResult::DataFault) {
        SetResult("No Data read: " + FromCp1252(CIHex::ErrorText(rc)));
    } else {
        // The length after the read is capped at the buffer's 500 bytes, so formatting never reads
        // past it.
        const std::string text = FormatReceived(buffer.data(), std::min(length, buffer.size()));
        m_buffer->ChangeValue(FromCp1252(text));
        // The count includes the inserted line breaks, not only the received bytes.
        m_count->ChangeValue(wxString::Format("%d", static_cast<int>(text.size())));
        SetResult("Recieve Ok!");
    }
    // Communication is ended and DTR dropped on both the success and the error path.
    m_link->EndCommunication();
    m_link->SetDtr(false);
    EndBusy();
}

void CTestCommDlg::OnSendTextChanged(wxCommandEvent&)
{
    m_count->ChangeValue(wxString::Format("%d", static_cast<int>(m_sendText->GetValue().length())));
}

void CTestCommDlg::OnTimer(wxTimerEvent&)
{
    const int32_t total = m_link->GetProgressTotal();
    // Gives a percentage, for example position 250 of 1000 sets 25. A total of zero or less leaves
    // the gauge where it is.
    if (total > 0)
        m_progress->SetValue(std::clamp(m_link->GetProgressPosition() * 100 / total, 0, 100));
}

bool CTestCommDlg::PortClosed()
{
    // While a port is open, the message replaces the result and the caller keeps the dialog open.
    if (m_port->AllClosed())
        return true;
    SetResult(FromCp1252(" COM-Port Schlie\xDF"
                         "en !!! "));
    return false;
}

void CTestCommDlg::CancelRun()
{
    if (PortClosed())
        EndRun(*this, wxID_CANCEL);
}

bool CTestCommDlg::TransferDataFromWindow()
{
    // OK passes to the base class's transfer only once the port is closed.
    return PortClosed() && KestrelDialog::TransferDataFromWindow();
}

void CTestCommDlg::OnCancel(wxCommandEvent&)
{
    // The link is cancelled first; the dialog then ends only if the port is already closed.
    m_link->Cancel();
    CancelRun();
}
