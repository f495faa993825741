// The frame's commands that open dialogs: each opens its dialog (answered by
// the test hook) and changes the document only as its dialog says.
#include <wx/menu.h>

#include "DocTestSupport.h"
#include "app/KestrelApp.h"
#include "app/KestrelView.h"
#include "app/MainFrame.h"
#include "app/WxText.h"
#include "gui/GuiTest.h"
#include "res/CommandIds.h"
#include "ui/IconResource.h"

using namespace DocTest;

namespace {

class FrameCommandsTest : public DocFixture {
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

    // The frame with a protocol 37 project open.
    CMainFrame* StartWithProject()
    {
        InstallPlugin("Kanta37");
        InstallPlugin("Varnex37");
        const std::string path = MakeProject("cmd.fat", 37, 37);
        wxArrayString args;
        args.push_back(FromNativePath(path));
        m_frame = CKestrelApp::StartUp(args, ExeDir());
        GuiTest::Yield();
        prompt.Clear();
        GuiTest::TakeModalLog();
        return m_frame;
    }

    // Runs the command with the dialog answered by `answer`; the title of
    // the dialog that opened.
    std::string RunAnswered(int cmd, int answer, std::function<void(wxDialog*)> inspect = {})
    {
        GuiTest::AnswerNextModal(answer, std::move(inspect));
        m_frame->RunCommand(cmd);
        EXPECT_EQ(GuiTest::PendingAnswers(), 0) << cmd << " opened no dialog";
        return GuiTest::TakeModalLog();
    }

    CMainFrame* m_frame = nullptr;
};

}  // namespace

TEST_F(FrameCommandsTest, ShellCommandsOpenTheirDialogs)
{
    ASSERT_NE(StartWithProject(), nullptr);
    struct Case {
        int cmd;
        const char* title;
    };
    const Case cases[] = {
        {Cmd::About, "About Kestrel"},
        {Cmd::PcSettings, "PC settings"},
        {Cmd::DocumentData, "Doc-Daten-Anzeige"},
        {CKestrelView::kLinkTestCommand, "Test-Comm-Dialog"},
        {Cmd::FilePrint, "Project data"},
        {Cmd::FilePrintPreview, "Project data"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(m_frame->IsCommandEnabled(c.cmd)) << c.cmd;
        EXPECT_EQ(RunAnswered(c.cmd, wxID_CANCEL), std::string(c.title) + "\n") << c.cmd;
        EXPECT_FALSE(m_frame->GetDocument().IsModified()) << c.cmd;
    }
    // The link test has no menu entry.
    EXPECT_EQ(m_frame->GetMenuBar()->FindItem(Cmd::WxId(CKestrelView::kLinkTestCommand)), nullptr);
}

TEST_F(FrameCommandsTest, PcSettingsAppliesTheActiveSettingsToTheLink)
{
    ASSERT_NE(StartWithProject(), nullptr);
    CKestrelDoc& doc = m_frame->GetDocument();
    doc.SetActiveSerial(4, 57600, 'n');
    RunAnswered(Cmd::PcSettings, wxID_CANCEL);
    EXPECT_EQ(doc.GetLink()->GetCommParam().GetPort(), 4);
    EXPECT_EQ(doc.Settings().Port, 1);  // Cancel stores nothing
}

TEST_F(FrameCommandsTest, SystemAddressIconIsRegisteredAtStartUp)
{
    ASSERT_NE(StartWithProject(), nullptr);
    const wxIcon icon = LoadIconResource(179);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 16);
}
