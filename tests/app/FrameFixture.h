#pragma once
// The fixture of the tests that run the main frame: a document fixture whose
// tear-down closes the frame a test started, without the save question, and
// checks that every answer the test queued was taken.

#include "app/MainFrame.h"
#include "gui/GuiTest.h"
#include "support/DocTestSupport.h"

class FrameFixture : public DocTest::DocFixture {
protected:
    void TearDown() override
    {
        if (m_frame != nullptr) {
            m_frame->GetDocument().SetModifiedFlag(false);
            m_frame->Destroy();
            GuiTest::Yield();
        }
        EXPECT_EQ(GuiTest::PendingAnswers(), 0);
        GuiTest::TakeModalLog();
        DocFixture::TearDown();
    }

    CMainFrame* m_frame = nullptr;
};
