#include "editors/TransferKonfigDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/KestrelDoc.h"
#include "link/IHex.h"
#include "link/SerialPort.h"
#include "platform/PathText.h"
#include "res/ResString.h"
#include "ui/IhexProgressDlg.h"
#include "ui/WxText.h"

// ---- document adapter

// clang-format off
DatenInterface& TransferDocAdapter::Data() { return m_doc.Data(); }
IExportImport* TransferDocAdapter::GetExportImport() { return m_doc.GetExportImport(); }
ITextCatalog* TransferDocAdapter::GetTextInterface() { return m_doc.GetTextInterface(); }
int TransferDocAdapter::GetLanguageNumber() { return m_doc.GetLanguageNumber(); }
std::string TransferDocAdapter::GetExeDir() { return m_doc.GetExeDir(); }
std::string TransferDocAdapter::GetPathName() { return m_doc.GetPathName(); }
const DlgInfo* TransferDocAdapter::GetDescriptor() { return m_doc.GetDlgInfoCopy(); }
void TransferDocAdapter::CloseFile() { m_doc.CloseFile(); }
bool TransferDocAdapter::OpenPath(const std::string& path) { return m_doc.OpenPath(path); }
// clang-format on

// ---- the view of a run

TransferDialogBase::TransferDialogBase(wxWindow* parent, const wxString& title, CIHex& link)
    : KestrelDialog(parent, wxID_ANY, title), m_link(link), m_timer(this, kTimerId),
      m_escape(this, kEscapeTimerId)
{
    Bind(wxEVT_TIMER, &TransferDialogBase::OnTimer, this, kTimerId);
    Bind(wxEVT_CHAR_HOOK, &TransferDialogBase::OnKey, this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { EmulateButtonClickIfPresent(wxID_CANCEL); }, kEscapeTimerId);
}

TransferDialogBase::~TransferDialogBase()
{
    m_timer.Stop();
    m_escape.Stop();
    CloseConnectProgress();
}

void TransferDialogBase::ShowConnectProgress()
{
    // The first step has begun: the start line has said its part.
    if (!m_runReported) {
        m_runReported = true;
        ShowStatus(wxString());
    }
    if (m_connectDlg == nullptr) {
        m_connectDlg = new CIhexProgressDlg(m_link, this);
        m_connectDlg->Create();
    }
    m_connectDlg->Show();
}

void TransferDialogBase::CloseConnectProgress()
{
    if (m_connectDlg != nullptr) {
        m_connectDlg->Destroy();
        m_connectDlg = nullptr;
    }
}

void TransferDialogBase::SetStatusText(const std::string& text)
{
    m_runReported = true;
    if (m_connectDlg != nullptr)
        m_connectDlg->SetText(text);
    else
        ShowStatus(FromCp1252(text));
}

void TransferDialogBase::ShowStartLine(const std::string& text)
{
    if (!m_runReported)
        ShowStatus(FromCp1252(text));
}

void TransferDialogBase::ShowStatus(const wxString& text)
{
    if (m_status == nullptr || GetSizer() == nullptr)
        return;
    // The width the layout gives the line; the label resizes the control to
    // its own liking.
    wxSizerItem* item = GetSizer()->GetItem(m_status, true);
    const int width = item != nullptr && item->GetRect().GetWidth() > 0 ? item->GetRect().GetWidth()
                                                                        : m_status->GetMinSize().GetWidth();
    // Wrapped here rather than by the control, which breaks only at blanks:
    // a port's path is one long word.
    m_status->SetLabel(WrapToWidth(*m_status, text, width));
    const wxSize best = m_status->GetBestSize();
    const wxSize min = m_status->GetMinSize();
    if (best.GetHeight() > min.GetHeight()) {
        m_status->SetMinSize(wxSize(min.GetWidth(), best.GetHeight()));
        GetSizer()->SetSizeHints(this);
    }
    Layout();
}

std::string TransferDialogBase::PortText() const
{
    return PortMessageText(m_link.GetCommParam());
}

wxSizer* TransferDialogBase::ButtonRowWithCancel(std::initializer_list<wxButton*> buttons)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* button : buttons)
        row->Add(button, 0, wxALL, 4);
    // Cancel underlines its C, as the progress window's does.
    m_cancel = CreateButtons(wxCANCEL, {{wxID_CANCEL, "&Cancel"}}).front();
    row->Add(m_cancel, 0, wxALL, 4);
    // Escape presses Cancel while that is enabled: it closes the idle
    // dialog and cancels a run.
    SetEscapeId(wxID_CANCEL);
    return row;
}

void TransferDialogBase::EnableInputs(std::initializer_list<wxWindow*> inputs, bool on)
{
    if (!on) {
        wxWindow* focus = FindFocus();
        m_focusBeforeRun = std::find(inputs.begin(), inputs.end(), focus) != inputs.end() ? focus : nullptr;
        m_inputsOff = true;
        if (m_cancel->IsEnabled())
            m_cancel->SetFocus();
    }
    for (wxWindow* input : inputs)
        input->Enable(on);
    if (on) {
        m_inputsOff = false;
        if (m_focusBeforeRun != nullptr)
            m_focusBeforeRun->SetFocus();
        m_focusBeforeRun = nullptr;
    }
}

void TransferDialogBase::EnableCancel(bool on)
{
    m_cancel->Enable(on);
    if (on && m_inputsOff)
        m_cancel->SetFocus();
}

void TransferDialogBase::SetProgress(int percent)
{
    if (m_progress != nullptr)
        m_progress->SetValue(std::clamp(percent, 0, 100));
}

void TransferDialogBase::StartProgressTimer()
{
    m_timer.Start(kTimerMs);
}

void TransferDialogBase::StopProgressTimer()
{
    m_timer.Stop();
    // The last tick may lie up to a period before the end of the transfer:
    // the bar shows where it ended.
    SetProgress(ProgressPercent());
}

void TransferDialogBase::CloseDialog()
{
    m_closed = true;
    EndRun(*this, wxID_OK);
}

int TransferDialogBase::ProgressPercent() const
{
    const int32_t total = m_link.GetProgressTotal();
    const int32_t done = m_link.GetProgressPosition();
    return total > 0 ? int(int64_t(done) * 100 / total) : 0;
}

void TransferDialogBase::UpdateProgress()
{
    SetProgress(ProgressPercent());
}

void TransferDialogBase::OnTimer(wxTimerEvent&)
{
    UpdateProgress();
}

void TransferDialogBase::OnKey(wxKeyEvent& event)
{
    // Escape presses Cancel, but only once the key has been taken: on
    // Windows the key reaches the dialog while it still waits in the queue,
    // and a message box that Cancel shows at once (the read-back's) would
    // take the same key and close before anyone saw it.
    // Alt with the letter Cancel underlines is as deliberate a press.
    if (m_cancel != nullptr && (IsEscapeKey(event) || PressesWithItsMnemonic(event, *m_cancel)) &&
        m_cancel->IsEnabled()) {
        m_escape.StartOnce(1);
        return;
    }
    // While a run goes on, only Escape and a click stop it. Cancel holds the
    // focus then, and Enter and the space bar press a focused button (on
    // Windows Enter on its press and every repeat, the space bar on its
    // release), a letter the button it underlines: a key meant for a message
    // that has not come, or a key held down since Start, would stop the run
    // without a word. Those keys do nothing while it runs; Tab, Escape and
    // Cancel's own Alt key work as ever.
    if ((m_inputsOff || m_busy) && PressesAButton(event))
        return;
    event.Skip();
}

#if defined(__WXMSW__)
bool TransferDialogBase::MSWProcessMessage(WXMSG* msg)
{
    if ((m_inputsOff || m_busy) && m_cancel != nullptr) {
        switch (KeyDuringARun(*msg, *m_cancel)) {
        case RunKey::Pass: break;
        case RunKey::Swallow: return true;
        case RunKey::PressCancel:
            if (m_cancel->IsEnabled())
                m_escape.StartOnce(1);
            return true;
        }
    }
    return KestrelDialog::MSWProcessMessage(msg);
}
#endif

// ---- configuration download

namespace {

// The widest text of the byte counter: eight of the widest hexadecimal
// digit (the link counts in 32 bits).
wxString WidestByteCount(const wxWindow& counter)
{
    char widest = '0';
    for (const char* digit = "0123456789ABCDEF"; *digit != '\0'; ++digit)
        if (counter.GetTextExtent(wxString(*digit)).x > counter.GetTextExtent(wxString(widest)).x)
            widest = *digit;
    return wxString(widest, 8);
}

// The size `label` needs in the static text.
wxSize NeededSize(wxStaticText& text, const wxString& label)
{
    const wxString shown = text.GetLabel();
    text.SetLabel(label);
    text.InvalidateBestSize();
    const wxSize need = text.GetBestSize();
    text.SetLabel(shown);
    text.InvalidateBestSize();
    return need;
}

}

CTransferKonfigDLG::CTransferKonfigDLG(CKestrelDoc& doc, wxWindow* parent, CIHex* link)
    : TransferDialogBase(parent, "Download configuration data to the FAT", link ? *link : *doc.GetLink()),
      m_adapter(doc), m_run(m_link, m_adapter, *this, doc.Prompt())
{
    CreateControls();
    // Without the language's texts the operator may stop before anything is sent.
    m_start->Bind(wxEVT_BUTTON, [this, &doc](wxCommandEvent&) {
        if (doc.ConfirmDownloadWithoutTexts())
            OnStart();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelButton(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancelButton(); });
    Bind(wxEVT_CHAR_HOOK, &CTransferKonfigDLG::OnCharHook, this);
}

void CTransferKonfigDLG::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_status = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(360, 40));
    m_progress = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(360, -1));
    // The byte counter keeps its size: a label that resized the control
    // would grow it from where the layout put it, past the dialog's edge.
    m_bytes = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_bytes->SetMinSize(NeededSize(*m_bytes, WidestByteCount(*m_bytes)));
    // Alt+S is the save-only key: Start is pressed with Alt+T.
    m_start = new wxButton(this, wxID_ANY, "S&tart");
    wxSizer* buttons = ButtonRowWithCancel({m_start});
    sizer->Add(m_status, 0, wxEXPAND | wxALL, 8);
    sizer->Add(m_progress, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(m_bytes, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 8);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 4);
    FitToSizer(sizer);
    m_progress->SetValue(0);
    m_start->SetDefault();
    const std::string path = m_adapter.GetPathName();
    const std::string name = PathToMessageText(path.substr(path.find_last_of("/\\") + 1));
    ShowStartLine("Start downloads " +
                  (name.empty() ? std::string("the open project") : "the project " + name) +
                  " into the FAT on " + PortText() + ".");
}

void CTransferKonfigDLG::SetByteCounterText(const std::string& text)
{
    ShowByteCounter(FromCp1252(text));
}

void CTransferKonfigDLG::UpdateProgress()
{
    TransferDialogBase::UpdateProgress();
    ShowByteCounter(wxString::Format("%X", unsigned(std::max(m_link.GetProgressPosition(), 0))));
}

void CTransferKonfigDLG::ShowByteCounter(const wxString& text)
{
    if (m_bytes->GetLabel() == text)
        return;
    m_bytes->SetLabel(text);
    // Sized for every count from the start; a wider text (another font)
    // widens it, and the dialog.
    const wxSize extent = m_bytes->GetTextExtent(text);
    const wxSize given = m_bytes->GetSize();
    if (extent.x > given.x || extent.y > given.y) {
        m_bytes->InvalidateBestSize();
        const wxSize need = m_bytes->GetBestSize();
        const wxSize min = m_bytes->GetMinSize();
        m_bytes->SetMinSize(wxSize(std::max(need.x, min.x), std::max(need.y, min.y)));
        GetSizer()->SetSizeHints(this);
        Layout();
    }
}

void CTransferKonfigDLG::OnStart()
{
    if (m_busy)
        return;
    EnableInputs({m_start}, false);
    m_busy = true;
    m_run.DoTransfer();
    m_busy = false;
}

void CTransferKonfigDLG::OnSaveOnlyKey()
{
    if (m_busy)
        return;
    m_busy = true;
    m_run.SaveOnly();
    m_busy = false;
}

void CTransferKonfigDLG::OnCancelButton()
{
    // During the connection phase the run is not marked running yet, but a
    // step is still on the stack: cancel the link instead of closing.
    if (m_run.IsRunning() || m_busy) {
        m_run.RequestCancel();
        m_link.Cancel();
        return;
    }
    EndRun(*this, wxID_CANCEL);
}

void CTransferKonfigDLG::OnCharHook(wxKeyEvent& event)
{
    // Alt+S (without Shift) builds the image and saves it beside the project.
    if (event.GetKeyCode() == 'S' && event.GetModifiers() == wxMOD_ALT) {
        OnSaveOnlyKey();
        return;
    }
    event.Skip();
}

int RunTransferKonfigDialog(CKestrelDoc& doc, wxWindow* parent)
{
    CTransferKonfigDLG dlg(doc, parent);
    return dlg.ShowModal();
}
