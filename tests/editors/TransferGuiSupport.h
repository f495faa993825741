#pragma once
// What the transfer dialog tests give the simulated device and the dialogs:
// the example project and its image, a pointer list, a firmware file; and a
// person who clicks and presses keys on the display while a dialog runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "gui/GuiTest.h"
#include "sim/SimFrame.h"
#include "ui/KestrelDialog.h"

namespace TransferGui {

inline const std::string kExample = std::string(KESTREL_SOURCE_DIR) + "/tests/plugins/data/Example37.fat";
inline const std::string kExampleImage = std::string(KESTREL_SOURCE_DIR) +
                                         "/tests/plugins/data/Example37.kdf";

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Version 1.1, "FNT", customer data in bank 2 at 0x20000 (0x8000 bytes).
inline std::vector<uint8_t> PointerListBytes(uint16_t headerLength)
{
    std::vector<uint8_t> p(50, 0);
    p[0] = 1;
    p[1] = 1;
    p[4] = 'F';
    p[5] = 'N';
    p[6] = 'T';
    p[12] = uint8_t(headerLength);
    p[13] = uint8_t(headerLength >> 8);
    p[14] = 3;
    p[19] = 2;
    p[22] = 2;     // 0x20000
    p[33] = 0x80;  // 0x8000 bytes
    return p;
}

// A firmware file of `lines` records and its end record, LF line ends.
inline void WriteFirmwareFile(const std::string& path, int lines = 4)
{
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < lines; ++i) {
        std::string line = sim::FormatRecord({0, uint16_t(i * 16), std::vector<uint8_t>(16, uint8_t(i))});
        line.pop_back();  // its CR: the file has LF line ends
        out << line << "\n";
    }
    out << ":00000001FF\n";
}

using Clock = std::chrono::steady_clock;

// A person at the display: takes the next step once the dialog is ready for
// it, and takes it again when it had no effect half a second later (the
// display may give a click or a key to another window).
class Person : public wxTimer {
public:
    struct Step {
        std::function<bool()> due;  // the dialog is ready for it
        wxWindow* at;               // the pointer goes to its middle (null: to `where`'s)
        int key;                    // pressed there with `modifiers`; without one, `at` is clicked
        int modifiers;
        // It had its effect. None: a key that is to have none, pressed once;
        // the next step comes half a second later, when it would have acted.
        std::function<bool()> done;
        std::function<wxWindow*()> where = {};
    };
    explicit Person(std::vector<Step> steps) : m_steps(std::move(steps)), m_acted(m_steps.size(), 0) {}
    void Notify() override
    {
        while (m_next < m_steps.size() && Done(m_next)) {
            if (m_steps[m_next].done)
                m_last = Clock::time_point{};
            ++m_next;
        }
        if (m_next == m_steps.size() || !m_steps[m_next].due() ||
            Clock::now() - m_last < std::chrono::milliseconds(500))
            return;
        const Step& step = m_steps[m_next];
        wxWindow* at = step.at != nullptr ? step.at : step.where();
        if (at == nullptr)
            return;
        wxUIActionSimulator sim;  // made only here: making one takes a while
        const wxRect r = at->GetScreenRect();
        sim.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
        if (step.key != 0)
            sim.Char(step.key, step.modifiers);
        else
            sim.MouseClick();
        m_last = Clock::now();
        ++m_acted[m_next];
        ++actions;
    }
    // Whether every step had its effect.
    bool Finished() const
    {
        for (size_t i = m_next; i < m_steps.size(); ++i)
            if (!Done(i))
                return false;
        return true;
    }
    // Whether the step was taken at all.
    bool Acted(size_t step) const { return m_acted[step] > 0; }
    size_t Steps() const { return m_steps.size(); }
    int actions = 0;

private:
    bool Done(size_t i) const { return m_steps[i].done ? m_steps[i].done() : m_acted[i] > 0; }

    std::vector<Step> m_steps;
    std::vector<int> m_acted;
    size_t m_next = 0;
    Clock::time_point m_last;
};

// Runs `dlg` modal while `person` acts on it; returns its result. A dialog
// still open a minute later is closed by the test, after `stop`.
inline int RunModalWith(wxDialog& dlg, Person& person, const std::function<void()>& stop = {})
{
    bool closedByTest = false;
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        closedByTest = true;
        if (stop)
            stop();
        EndRun(dlg, wxID_ABORT);
    });
    guard.StartOnce(60000);
    person.Start(50);
    GuiTest::AnswerNextModal(wxID_NONE);  // the dialog runs for real
    const int result = dlg.ShowModal();
    person.Stop();
    guard.Stop();
    EXPECT_FALSE(closedByTest) << "the dialog did not end by itself";
    EXPECT_TRUE(person.Finished());
    EXPECT_LE(size_t(person.actions), std::max<size_t>(6, person.Steps() + 4))
        << "clicks or keys went astray";
    return result;
}

}
