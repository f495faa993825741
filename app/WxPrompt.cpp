#include "app/WxPrompt.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
// After wx/msgdlg.h, which it builds on.
#include <wx/gdicmn.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "ui/FreshKeys.h"
#include "ui/WxText.h"

namespace {

// The window that asks, over which the box stands: the innermost modal
// dialog that is running (nothing else takes input while it runs), else the
// active window, else the program's main window.
wxWindow* AskingWindow()
{
    if (wxTheApp == nullptr)
        return nullptr;
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it) {
        auto* dialog = dynamic_cast<wxDialog*>(*it);
        if (dialog != nullptr && dialog->IsModal() && dialog->IsShown())
            return dialog;
    }
    if (wxWindow* active = wxGetTopLevelParent(wxGetActiveWindow()); active != nullptr && active->IsShown())
        return active;
    return wxTheApp->GetTopWindow();
}

// The box: made by wx rather than by the system, so that it can take only
// the keys pressed after it appeared. A key held down on the button that led
// to it, or typed during a run for a message that had not come, must not
// answer it unread.
class PromptBox : public wxGenericMessageDialog {
public:
    PromptBox(wxWindow* parent, const wxString& message, const wxString& caption, long style)
        : wxGenericMessageDialog(parent, message, caption, style), m_freshKeys(*this)
    {
    }
    int ShowModal() override
    {
        // Made here, as wx's own ShowModal makes it, but without that
        // asking the modal dialog hooks a second time for the same box.
        DoCreateMsgdialog();
        // Long lines break as in the system's box: the box is no wider than
        // half the screen.
        const int widest = wxGetDisplaySize().GetWidth() / 2;
        bool wrapped = false;
        for (wxWindow* child : GetChildren()) {
            auto* text = dynamic_cast<wxStaticText*>(child);
            if (text != nullptr && text->GetBestSize().GetWidth() > widest) {
                text->Wrap(widest);
                wrapped = true;
            }
        }
        if (wrapped) {
            GetSizer()->SetSizeHints(this);
            Centre(wxBOTH | wxCENTER_FRAME);
        }
        return wxDialog::ShowModal();
    }
#if defined(__WXMSW__)
    bool MSWProcessMessage(WXMSG* msg) override
    {
        return m_freshKeys.RefusesMessage(*msg) || wxGenericMessageDialog::MSWProcessMessage(msg);
    }
#endif

private:
    FreshKeysOnly m_freshKeys;
};

}  // namespace

int WxPrompt::Show(const std::string& message, unsigned type)
{
    return ShowCaptioned(message, type, Caption());
}

int WxPrompt::ShowCaptioned(const std::string& message, unsigned type, const std::string& caption)
{
    const unsigned buttons = type & Box::ButtonMask;
    long style = 0;
    switch (type & Box::IconMask) {
    case Box::IconError: style |= wxICON_ERROR; break;
    case Box::IconQuestion: style |= wxICON_QUESTION; break;
    case Box::IconExclamation: style |= wxICON_WARNING; break;
    case Box::IconInformation: style |= wxICON_INFORMATION; break;
    default: break;
    }
    switch (buttons) {
    case Box::OkCancel:
    case Box::RetryCancel: style |= wxOK | wxCANCEL; break;
    case Box::YesNoCancel:
    case Box::AbortRetryIgnore: style |= wxYES_NO | wxCANCEL; break;
    case Box::YesNo: style |= wxYES_NO; break;
    default: style |= wxOK; break;
    }
    if ((type & Box::DefButton2) != 0) {
        if (buttons == Box::YesNo || buttons == Box::YesNoCancel || buttons == Box::AbortRetryIgnore)
            style |= wxNO_DEFAULT;
        else if (buttons == Box::OkCancel || buttons == Box::RetryCancel)
            style |= wxCANCEL_DEFAULT;
    }

    // Centred on the window that asks.
    style |= wxCENTRE;
    PromptBox box(AskingWindow(), FromCp1252(message), FromCp1252(caption), style);
    if (buttons == Box::AbortRetryIgnore)
        box.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
    else if (buttons == Box::RetryCancel)
        box.SetOKCancelLabels("&Retry", "Cancel");

    const int result = box.ShowModal();
    switch (buttons) {
    case Box::AbortRetryIgnore:
        return result == wxID_YES ? Answer::Abort : result == wxID_NO ? Answer::Retry : Answer::Ignore;
    case Box::RetryCancel: return result == wxID_OK ? Answer::Retry : Answer::Cancel;
    default: break;
    }
    switch (result) {
    case wxID_OK: return Answer::Ok;
    case wxID_YES: return Answer::Yes;
    case wxID_NO: return Answer::No;
    default:
        // Closing the box counts as its cancelling button, or as OK when it
        // has no other.
        if (buttons == Box::Ok)
            return Answer::Ok;
        if (buttons == Box::YesNo)
            return Answer::No;
        return Answer::Cancel;
    }
}

bool WxMessagePump::DispatchOne()
{
    if (wxTheApp == nullptr || !wxTheApp->Pending())
        return false;
    return wxTheApp->Dispatch();
}

bool WxMessagePump::DispatchAll()
{
    if (wxTheApp == nullptr)
        return true;
    while (wxTheApp->Pending())
        if (!wxTheApp->Dispatch())
            return false;
    return true;
}
