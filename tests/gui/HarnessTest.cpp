/*
 * Checks the GUI test harness: an answer queued for the next modal box closes a message box with
 * that answer, and the box's caption and text are logged. The main frame can be shown with a menu
 * bar and destroyed.
 */
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include "GuiTest.h"
#include "app/MainFrame.h"
#include "platform/Prompt.h"

TEST(GuiHarness, ModalDialogIsAnsweredByTheHook)
{
    GuiTest::AnswerNextModal(wxID_YES);
    wxMessageDialog dlg(GuiTest::HiddenFrame(), "Save changes?", "Kestrel", wxYES_NO);
    EXPECT_EQ(dlg.ShowModal(), wxID_YES);
    EXPECT_EQ(GuiTest::TakeModalLog(), "Kestrel: Save changes?\n");
    EXPECT_EQ(GuiTest::PendingAnswers(), 0);
}

TEST(GuiHarness, MainFrameOpensAndCloses)
{
    StderrPrompt prompt;
    auto* frame = new CMainFrame(prompt);
    frame->Show();
    GuiTest::Yield();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_NE(frame->GetMenuBar(), nullptr);
    // Destroy only queues the deletion of a top-level window, so the following Yield lets the
    // event loop carry it out before the test ends.
    frame->Destroy();
    GuiTest::Yield();
}
