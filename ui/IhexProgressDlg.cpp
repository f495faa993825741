#include "ui/IhexProgressDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/strconv.h>

#if defined(__WXMSW__)
#include <windows.h>
#endif

#include "link/IHex.h"
#include "ui/ModelessInput.h"

bool PressesAButton(const wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_SPACE:
    case WXK_NUMPAD_SPACE: return true;
    default: break;
    }
    // Escape and Tab are no characters here.
    const wxChar c = event.GetUnicodeKey();
    return c != WXK_NONE && c > WXK_SPACE && c != WXK_DELETE;
}

namespace {

// The letter a button's label underlines, as a capital; 0 when it has none.
int MnemonicOf(const wxButton& button)
{
    const wxString label = button.GetLabel();
    const int amp = label.Find('&');
    if (amp == wxNOT_FOUND || size_t(amp) + 1 >= label.size())
        return 0;
    return int(wxToupper(label[size_t(amp) + 1]));
}

}

bool PressesWithItsMnemonic(const wxKeyEvent& event, const wxButton& button)
{
    const int mnemonic = MnemonicOf(button);
    return event.GetModifiers() == wxMOD_ALT && mnemonic != 0 && event.GetKeyCode() == mnemonic;
}

#if defined(__WXMSW__)
RunKey KeyDuringARun(const WXMSG& msg, const wxButton& cancel)
{
    switch (msg.message) {
    case WM_KEYDOWN:
        // Enter presses a button on its press, the space bar arms it for its
        // release.
        return msg.wParam == VK_RETURN || msg.wParam == VK_SPACE ? RunKey::Swallow : RunKey::Pass;
    case WM_CHAR:
    case WM_SYSCHAR: {
        // A character presses the button it is the mnemonic of (with Alt, or
        // alone while a button holds the focus).
        const wxChar c = wxChar(msg.wParam);
        if (c <= WXK_SPACE || c == WXK_DELETE)
            return c == WXK_RETURN || c == WXK_SPACE ? RunKey::Swallow : RunKey::Pass;
        const int mnemonic = MnemonicOf(cancel);
        if (msg.message == WM_SYSCHAR && mnemonic != 0 && int(wxToupper(c)) == mnemonic)
            return RunKey::PressCancel;
        return RunKey::Swallow;
    }
    default: return RunKey::Pass;
    }
}
#endif

CIhexProgressDlg::CIhexProgressDlg(CIHex& link, wxWindow* parent)
    : CModelessDialog(TemplateId, parent), m_link(link), m_timer(this, kTimerId)
{
    Bind(wxEVT_TIMER, &CIhexProgressDlg::OnTimer, this, kTimerId);
    Bind(wxEVT_BUTTON, &CIhexProgressDlg::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &CIhexProgressDlg::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CIhexProgressDlg::OnKey, this);
}

CIhexProgressDlg::~CIhexProgressDlg()
{
    m_timer.Stop();
}

void CIhexProgressDlg::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_status = new wxStaticText(this, IdStatus, wxString(), wxDefaultPosition, wxSize(320, 60));
    m_progress = new wxGauge(this, IdProgress, 100, wxDefaultPosition, wxSize(320, -1));
    m_cancel = CreateButtons(wxCANCEL, {{wxID_CANCEL, "&Cancel"}}).front();
    sizer->Add(m_status, 1, wxEXPAND | wxALL, 8);
    sizer->Add(m_progress, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(m_cancel, 0, wxALIGN_CENTER | wxALL, 8);
    FitToSizer(sizer);
    SetEscapeId(wxID_CANCEL);

    CentreOnParent();
    // Its owner, a transfer dialog, runs modal while this window's Cancel
    // must work.
    AcceptInputBesideModal(*this);
    m_status->SetLabel(wxString());
    m_progress->SetRange(100);
    m_progress->SetValue(0);
    m_timer.Start(kTimerMs);
}

void CIhexProgressDlg::SetText(const std::string& text)
{
    if (m_status)
        m_status->SetLabel(wxString(text.c_str(), wxCSConv(wxFONTENCODING_CP1252), text.size()));
}

void CIhexProgressDlg::UpdateFromLink()
{
    if (!m_progress)
        return;
    int32_t total = m_link.GetProgressTotal();
    int32_t position = m_link.GetProgressPosition();
    // A transfer of nothing shows an empty bar rather than a range of 0.
    if (total <= 0) {
        total = 100;
        position = 0;
    }
    position = std::clamp(position, 0, total);
    if (m_progress->GetRange() != total)
        m_progress->SetRange(total);
    m_progress->SetValue(position);
}

void CIhexProgressDlg::OnTimer(wxTimerEvent&)
{
    UpdateFromLink();
}

void CIhexProgressDlg::OnCancel(wxCommandEvent&)
{
    // Only the link is cancelled; the owner ends its sequence and then
    // removes the window.
    m_link.Cancel();
}

void CIhexProgressDlg::OnKey(wxKeyEvent& event)
{
    // The window stands for a running link operation: Cancel holds the
    // focus, and only Escape, Alt with the letter Cancel underlines and a
    // click on it cancel the operation, not Enter, the space bar or a letter
    // alone.
    if (PressesWithItsMnemonic(event, *m_cancel)) {
        m_link.Cancel();
        return;
    }
    if (PressesAButton(event))
        return;
    event.Skip();
}

#if defined(__WXMSW__)
bool CIhexProgressDlg::MSWProcessMessage(WXMSG* msg)
{
    if (m_cancel != nullptr) {
        switch (KeyDuringARun(*msg, *m_cancel)) {
        case RunKey::Pass: break;
        case RunKey::Swallow: return true;
        case RunKey::PressCancel: m_link.Cancel(); return true;
        }
    }
    return CModelessDialog::MSWProcessMessage(msg);
}
#endif

void CIhexProgressDlg::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto()) {
        event.Veto();
        m_link.Cancel();
        return;
    }
    event.Skip();
}
