#include "ui/FreshKeys.h"

#include <vector>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/utils.h>
#include <wx/window.h>

#if defined(__WXMSW__)
#include <windows.h>
#endif

namespace {

// A key as the key-down, key-up and character events name it alike: a
// letter as its capital.
int KeyOf(const wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

// The keys that can answer a window: Enter and the space bar press a
// button, Escape cancels, a letter or digit presses the button it
// underlines (on Windows also without Alt).
std::vector<int> AnsweringKeys()
{
    std::vector<int> keys = {WXK_RETURN, WXK_NUMPAD_ENTER, WXK_SPACE, WXK_ESCAPE};
    for (int c = 'A'; c <= 'Z'; ++c)
        keys.push_back(c);
    for (int c = '0'; c <= '9'; ++c)
        keys.push_back(c);
    return keys;
}

// Whether the toolkit reports the press as the key's auto-repeat. Only
// Windows says so reliably (the key's previous state comes with the
// message); elsewhere a key held since before is known by being held.
bool IsRepeat(const wxKeyEvent& event)
{
#if defined(__WXMSW__)
    return event.IsAutoRepeat();
#else
    (void)event;
    return false;
#endif
}

}

FreshKeysOnly::FreshKeysOnly(wxWindow& window) : m_window(window)
{
    for (int key : AnsweringKeys())
        if (wxGetKeyState(wxKeyCode(key)))
            m_held.insert(key);
    wxEvtHandler::AddFilter(this);
}

FreshKeysOnly::~FreshKeysOnly()
{
    wxEvtHandler::RemoveFilter(this);
}

int FreshKeysOnly::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP && type != wxEVT_CHAR && type != wxEVT_CHAR_HOOK)
        return Event_Skip;
    const auto& key = static_cast<const wxKeyEvent&>(event);
    // Let go wherever the key went up (the press may have begun in another
    // window of the program).
    if (type == wxEVT_KEY_UP) {
        m_held.erase(KeyOf(key));
        return Event_Skip;
    }
    auto* target = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (target == nullptr || (target != &m_window && wxGetTopLevelParent(target) != &m_window))
        return Event_Skip;
    if (m_held.count(KeyOf(key)) != 0 || IsRepeat(key))
        return Event_Processed;
    return Event_Skip;
}

#if defined(__WXMSW__)
bool FreshKeysOnly::RefusesMessage(const WXMSG& msg)
{
    // The virtual-key codes of Enter (the numeric pad's too), the space bar,
    // Escape, the letters and the digits are wx's key codes.
    const int key = int(msg.wParam);
    switch (msg.message) {
    case WM_KEYUP:
    case WM_SYSKEYUP: m_held.erase(key); return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Bit 30: the key was down before this message (an auto-repeat).
        return m_held.count(key) != 0 || (msg.lParam & (1L << 30)) != 0;
    case WM_CHAR:
    case WM_SYSCHAR: return (msg.lParam & (1L << 30)) != 0;
    default: return false;
    }
}
#endif
