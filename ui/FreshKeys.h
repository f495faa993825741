#pragma once
// A window that answers only keys pressed after it appeared: a question or
// message must not be answered by a key that was already down when it came
// (held on the button that led to it, or typed for something else), nor by
// that key's auto-repeat.

#include <set>

#include <wx/eventfilter.h>

class wxWindow;

// While it lives, the key presses that reach `window` (and its controls)
// count only when the key went down after this was made: the keys down at
// that moment do nothing there until they are let go, and no auto-repeat
// does anything. Everything else passes unchanged. Made just before the
// window is shown, and kept until it is gone.
class FreshKeysOnly : public wxEventFilter {
public:
    explicit FreshKeysOnly(wxWindow& window);
    ~FreshKeysOnly() override;
    FreshKeysOnly(const FreshKeysOnly&) = delete;
    FreshKeysOnly& operator=(const FreshKeysOnly&) = delete;

    int FilterEvent(wxEvent& event) override;
#if defined(__WXMSW__)
    // The same for a keyboard message of Windows to the window, before the
    // dialog manager presses a button with it (the key events of wx come
    // after that, and its key hook does not get every key first; under Wine
    // it gets none): whether the window is to refuse it.
    bool RefusesMessage(const WXMSG& msg);
#endif

private:
    wxWindow& m_window;
    // The keys down when it was made and not let go since.
    std::set<int> m_held;
};
