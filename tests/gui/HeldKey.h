#pragma once
// A key held down on the display under Xvfb (which repeats it as a keyboard
// does) from before a modal box came, for the box tests.

#include <chrono>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace GuiTest {

// A person who went down on a key before a box came and holds it there
// `holdMs` after the box appeared (long past the display's auto-repeat
// delay), lets it go, and presses it once more a while later. Notes whether
// the box still stood before that press. The test hook that lets the box
// run hands it to Watch().
class HeldKey : public wxTimer {
public:
    using Clock = std::chrono::steady_clock;

    HeldKey(int key, int holdMs) : m_key(key), m_holdMs(holdMs) {}
    ~HeldKey() override
    {
        if (!m_released)
            wxUIActionSimulator().KeyUp(m_key);
    }
    void Press()
    {
        wxUIActionSimulator().KeyDown(m_key);
        Start(50);
    }
    // The box, about to show.
    void Watch(wxDialog* box)
    {
        m_box = box;
        box->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
            m_box = nullptr;
            e.Skip();
        });
    }
    void Notify() override
    {
        const Clock::time_point now = Clock::now();
        if (m_appeared == Clock::time_point{}) {
            if (m_box == nullptr)
                return;
            m_appeared = now;
            // In front and holding the keyboard, as a box that just came
            // does (a window another test left may hold it on the display).
            if (m_box->IsShown())
                m_box->Raise();
        }
        const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_appeared).count();
        if (!m_released && since >= m_holdMs) {
            wxUIActionSimulator().KeyUp(m_key);
            m_released = true;
        } else if (m_released && !pressedAgain && since >= m_holdMs + 700) {
            standingWhenLetGo = m_box != nullptr;
            pressedAgain = true;
            if (m_box != nullptr) {
                // Where the display gives the keys to the window under the
                // pointer.
                const wxRect r = m_box->GetScreenRect();
                wxUIActionSimulator sim;
                sim.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
                sim.Char(m_key);
            }
        } else if (since >= m_holdMs + 10000 && m_box != nullptr && m_box->IsModal()) {
            m_box->EndModal(wxID_ABORT);  // a box that takes no key at all
        }
    }

    bool standingWhenLetGo = false;
    bool pressedAgain = false;

private:
    int m_key;
    int m_holdMs;
    wxDialog* m_box = nullptr;
    Clock::time_point m_appeared;
    bool m_released = false;
};

}
