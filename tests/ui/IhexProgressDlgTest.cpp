/*
 * Drives the progress dialog from a CIHex link that talks to a stub port answering each write at
 * once. The fixture opens the link, then creates and shows the dialog on it. The tests check the
 * dialog's start state, the bar following the link's position and total, an empty total, and
 * cancelling from the button or the close box.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "gui/GuiTest.h"
#include "link/IHex.h"
#include "sim/StubSerialPort.h"
#include "ui/IhexProgressDlg.h"

namespace {

// A device that acknowledges every line at once.
class AckPort : public StubSerialPort {
public:
    // Replies waiting to be read: one is pushed for each write and handed out front first.
    std::deque<std::string> chunks;
    // Runs inside each Write after the reply is queued, so a test can act while WriteMemory is
    // still running.
    std::function<void()> onWrite;
    int writes = 0;
    bool AllClosed() override { return true; }
    int Purge(int) override
    {
        chunks.clear();
        return 0;
    }
    int Write(int, const uint8_t*, size_t) override
    {
        ++writes;
        chunks.push_back("\x06\r");
        if (onWrite)
            onWrite();
        return 0;
    }
    int ReadWait(int, uint8_t* buf, size_t& cap, int) override
    {
        // With nothing queued it returns nonzero and leaves cap alone; otherwise it takes the
        // front reply, copies at most cap of its bytes and sets cap to the count copied.
        if (chunks.empty())
            return 7;
        std::string c = chunks.front();
        chunks.pop_front();
        cap = std::min(cap, c.size());
        std::copy(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(cap), buf);
        return 0;
    }
};

class ProgressDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(link.Open(), 0);
        dlg = new CIhexProgressDlg(link, GuiTest::HiddenFrame());
        ASSERT_TRUE(dlg->Create());
        dlg->Show();
        GuiTest::Yield();
    }
    void TearDown() override
    {
        dlg->Destroy();
        GuiTest::Yield();
    }
    void ClickCancel()
    {
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(dlg->GetCancelButton());
        dlg->GetCancelButton()->GetEventHandler()->ProcessEvent(click);
    }

    AckPort port;
    CIHex link{&port};
    CIhexProgressDlg* dlg = nullptr;
};

}

TEST_F(ProgressDlgTest, StartsEmptyWithItsTimerRunning)
{
    EXPECT_EQ(dlg->GetTitle(), "Transfer");
    EXPECT_EQ(dlg->GetTemplateId(), 156u);
    EXPECT_TRUE(dlg->IsTimerRunning());
    EXPECT_EQ(dlg->GetProgressBar()->GetId(), 1023);
    EXPECT_EQ(dlg->GetStatus()->GetId(), 1148);
    dlg->UpdateFromLink();  // link just reset
    EXPECT_EQ(dlg->GetProgressBar()->GetRange(), 100);
    EXPECT_EQ(dlg->GetProgressBar()->GetValue(), 0);
    dlg->SetText("Opening the serial interface \xE4");
    EXPECT_EQ(dlg->GetStatus()->GetLabel(), wxString::FromUTF8("Opening the serial interface \xC3\xA4"));
}

TEST_F(ProgressDlgTest, BarFollowsTheLink)
{
    std::vector<uint8_t> data(4096);
    int seenRange = 0;
    int seenValue = 0;
    port.onWrite = [&] {
        // Sampled only once, at the first write after the position reaches half of the 4096 bytes;
        // the bar then shows the byte counts themselves, range 4096 and value 2048.
        if (seenRange == 0 && link.GetProgressPosition() >= 2048) {
            dlg->UpdateFromLink();
            seenRange = dlg->GetProgressBar()->GetRange();
            seenValue = dlg->GetProgressBar()->GetValue();
        }
    };
    EXPECT_EQ(link.WriteMemory(0, data.data(), data.size()), 0);
    EXPECT_EQ(seenRange, 4096);
    EXPECT_EQ(seenValue, 2048);
}

TEST_F(ProgressDlgTest, AZeroTotalShowsAnEmptyBar)
{
    // An empty block leaves the link's total at zero; the bar still gets a positive range and
    // stays at zero.
    EXPECT_EQ(link.WriteBlock(0, nullptr, 0), 0);
    ASSERT_EQ(link.GetProgressTotal(), 0);
    dlg->UpdateFromLink();
    EXPECT_GT(dlg->GetProgressBar()->GetRange(), 0);
    EXPECT_EQ(dlg->GetProgressBar()->GetValue(), 0);
}

TEST_F(ProgressDlgTest, CancelStopsTheLinkButNotTheWindow)
{
    std::vector<uint8_t> data(160);
    // Cancel is clicked from inside the fourth write, so the link sees it in the middle of the
    // transfer.
    port.onWrite = [&] {
        if (port.writes == 4)
            ClickCancel();
    };
    EXPECT_EQ(link.WriteMemory(0, data.data(), data.size()), 239);
    EXPECT_TRUE(link.IsCancelled());
    EXPECT_TRUE(dlg->IsShown());

    // Escape and the window's close box cancel as well, and keep it open.
    link.Reset();
    // Reset has cleared the cancel, so the check below shows that the vetoable close event cancels
    // by itself.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, dlg->GetId());
    close.SetCanVeto(true);
    dlg->GetEventHandler()->ProcessEvent(close);
    EXPECT_TRUE(link.IsCancelled());
    EXPECT_TRUE(dlg->IsShown());
}
