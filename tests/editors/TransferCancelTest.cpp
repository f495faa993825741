// Cancel in the progress window of the connection phase, pressed the way a
// user presses it: a click on its button while the transfer dialog runs
// modal, against a device on a pseudo-terminal that never answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/WxPrompt.h"
#include "editors/RueckleseDialog.h"
#include "editors/TransferFirmwareDlg.h"
#include "editors/TransferKonfigDlg.h"
#include "gui/GuiTest.h"
#include "link/IHex.h"
#include "platform/MessagePump.h"
#include "sim/SimDevice.h"
#include "sim/SimFrame.h"
#include "sim/SimPty.h"
#include "support/DocTestSupport.h"
#include "ui/IhexProgressDlg.h"
#include "ui/WxText.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kExample = std::string(KESTREL_SOURCE_DIR) + "/tests/plugins/data/Example37.fat";

// Clicks the Cancel button of the progress window once it has been shown
// for a while (the link is then waiting for an answer that never comes),
// with the pointer and button of the display. The display may be shared
// with other test programs, whose windows or pointer moves can take a click
// away: while the window stays, the click is repeated, and the time counts
// from the last one.
class CancelClicker : public wxTimer {
public:
    CancelClicker(TransferDialogBase& dlg, int afterMs) : m_dlg(dlg), m_afterMs(afterMs) {}
    void Notify() override
    {
        CIhexProgressDlg* progress = m_dlg.GetConnectProgress();
        if (progress == nullptr || !progress->IsShown()) {
            m_seen = Clock::time_point{};
            return;
        }
        if (m_seen == Clock::time_point{})
            m_seen = Clock::now();
        if (Clock::now() - m_seen < std::chrono::milliseconds(m_afterMs) ||
            (clicked != Clock::time_point{} && Clock::now() - clicked < std::chrono::milliseconds(250)))
            return;
        progress->Raise();
        wxButton* cancel = progress->GetCancelButton();
        const wxRect r = cancel->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
        clicked = Clock::now();
        ++clicks;
        sim.MouseClick();
    }
    Clock::time_point clicked;
    int clicks = 0;

private:
    TransferDialogBase& m_dlg;
    int m_afterMs;
    Clock::time_point m_seen;
};

class TransferCancel : public DocTest::DocFixture {
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        doc = OpenExampleCopy(kExample);
        ASSERT_NE(doc, nullptr);
        // A device that takes every command and answers none.
        device.AddFault({sim::Fault::DropAnswer, -1, 1000000});
        ASSERT_TRUE(pty.Start());
        link.GetCommParam().SetPortName(pty.SlavePath());
        SetMessagePump(&pump);
        prompt.Clear();
    }
    void TearDown() override
    {
        SetMessagePump(nullptr);
        link.Close();
        pty.Stop();
        GuiTest::TakeModalLog();
        DocFixture::TearDown();
    }
    // Runs the dialog modal, presses Start, and Cancel in the progress window
    // `afterMs` after it appeared. Returns how long the phase took to end
    // after the click.
    long long RunAndCancel(TransferDialogBase& dlg, const std::function<void()>& start, int afterMs)
    {
        CancelClicker clicker(dlg, afterMs);
        clicker.Start(20);
        Clock::time_point ended;
        dlg.Bind(wxEVT_IDLE, [&](wxIdleEvent& e) {
            if (clicker.clicked != Clock::time_point{} && dlg.GetConnectProgress() == nullptr &&
                ended == Clock::time_point{})
                ended = Clock::now();
            e.Skip();
        });
        // A safety net: a phase that does not end is ended by the test.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { link.Cancel(); });
        guard.StartOnce(20000);
        GuiTest::AnswerNextModal(wxID_NONE);  // the transfer dialog runs for real
        dlg.CallAfter(start);
        dlg.ShowModal();
        clicker.Stop();
        guard.Stop();
        if (clicker.clicked == Clock::time_point{})
            return -1;
        if (ended == Clock::time_point{})
            ended = Clock::now();
        // Repeated clicks that all went astray would be the fault itself:
        // the button must take the first click that reaches the display.
        EXPECT_LE(clicker.clicks, 3);
        return std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(ended - clicker.clicked).count());
    }

    sim::Device device;
    sim::PtyDevice pty{device};
    CIHex link;
    WxMessagePump pump;
    std::unique_ptr<CKestrelDoc> doc;
};

TEST_F(TransferCancel, CancelInTheProgressWindowEndsTheConnectionAtOnce)
{
    // Clicked during the first pause, and later while start of communication
    // waits for its answer.
    for (int afterMs : {200, 900, 2500}) {
        SCOPED_TRACE(afterMs);
        prompt.Clear();
        CTransferKonfigDLG dlg(*doc, GuiTest::HiddenFrame(), &link);
        const long long took = RunAndCancel(
            dlg, [&] { dlg.OnStart(); }, afterMs);
        ASSERT_GE(took, 0) << "the progress window was never clicked";
        EXPECT_LT(took, 500);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
        EXPECT_TRUE(dlg.WasClosed());
        EXPECT_FALSE(link.IsOpen());
    }
}

TEST_F(TransferCancel, ReadBackAndFirmwareEndAtOnceToo)
{
    {
        CRueckleseDialog dlg(*doc, "", GuiTest::HiddenFrame(), &link);
        dlg.GetFileEdit()->ChangeValue(FromNativePath(ProjectDir() + "/back.fat"));
        const long long took = RunAndCancel(
            dlg, [&] { dlg.OnStart(); }, 900);
        ASSERT_GE(took, 0);
        EXPECT_LT(took, 500);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
        EXPECT_FALSE(fs::exists(ProjectDir() + "/back.fat"));
        EXPECT_FALSE(link.IsOpen());
    }
    {
        const std::string hex = ProjectDir() + "/fw.hex";
        {
            std::ofstream out(hex, std::ios::binary);
            std::string line = sim::FormatRecord({0, 0x0100, std::vector<uint8_t>(16, 0x5A)});
            line.pop_back();  // its CR: the file has LF line ends
            out << line << "\n:00000001FF\n";
        }
        CTransferFirmwareDlg dlg(*doc, "", GuiTest::HiddenFrame(), &link);
        dlg.ChooseFile(hex);
        const long long took = RunAndCancel(
            dlg, [&] { dlg.OnStart(); }, 900);
        ASSERT_GE(took, 0);
        EXPECT_LT(took, 500);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
        EXPECT_FALSE(link.IsOpen());
    }
}

}
