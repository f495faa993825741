#pragma once
// The fixture of the tests that run the main frame: a document fixture whose
// tear-down closes the frame a test started, without the save question, and
// checks that every answer the test queued was taken.

#include <string>
#include <vector>

#include <wx/arrstr.h>

#include "app/KestrelApp.h"
#include "app/MainFrame.h"
#include "gui/GuiTest.h"
#include "model/Config.h"
#include "model/Daten.h"
#include "support/DocTestSupport.h"
#include "ui/WxText.h"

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

    // Starts the program's frame with `args` on the command line.
    CMainFrame* Start(const std::vector<std::string>& args)
    {
        wxArrayString a;
        for (const auto& s : args)
            a.push_back(FromNativePath(s));
        m_frame = CKestrelApp::StartUp(prompt, a, ExeDir());
        GuiTest::Yield();
        return m_frame;
    }

    // The frame with a protocol 37 project open (a GSM module fitted, so
    // that every configuration command is enabled); what the start-up said
    // is forgotten.
    CMainFrame* StartWithProject()
    {
        InstallPlugin("Kanta37");
        InstallPlugin("Varnex37");
        const std::string path = MakeProject("gsm.fat", 37, 37, [](CDaten& d) {
            static_cast<DatenInterface&>(d).GetConfigRecordForUpdate()->lkgdisp |= 1;
        });
        Start({path});
        prompt.Clear();
        GuiTest::TakeModalLog();
        return m_frame;
    }

    CMainFrame* m_frame = nullptr;
};
