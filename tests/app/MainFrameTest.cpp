// The main frame under Xvfb: start-up with and without a file, the enabling
// of commands, dropped files, the recent list, help and the progress dialog.
#include <chrono>
#include <filesystem>
#include <regex>
#include <set>

#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "FrameFixture.h"
#include "app/CommandHelp.h"
#include "app/MainFrame.h"
#include "app/OpenFileDialog.h"
#include "app/WxPrompt.h"
#include "editors/EditorGuiSupport.h"
#include "editors/KommentarDlg.h"
#include "gui/GuiTest.h"
#include "platform/DynamicLibrary.h"
#include "res/CommandIds.h"
#include "res/ResString.h"
#include "support/DocTestSupport.h"
#include "support/TestFiles.h"
#include "ui/WxText.h"

namespace fs = std::filesystem;
using namespace DocTest;

namespace {

class MainFrameTest : public FrameFixture {
protected:
    // What the menu and the tool bar show for a command right now.
    bool MenuEnabled(int cmd)
    {
        wxMenuBar* bar = m_frame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            bar->GetMenu(i)->UpdateUI(m_frame);
        return bar->IsEnabled(Cmd::WxId(cmd));
    }
    bool ToolEnabled(int cmd)
    {
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return m_frame->GetToolBar()->GetToolEnabled(Cmd::WxId(cmd));
    }

    // An open on the shown frame runs under the progress dialog, which the
    // test hook answers with Cancel: the document then reads by itself.
    static void ExpectProgressDialog() { GuiTest::AnswerNextModal(wxID_CANCEL); }
};

}

TEST_F(MainFrameTest, StartsWithAFileFromTheCommandLine)
{
    InstallPlugin("Kanta37");
    const std::string path = MakeProject("start.fat", 37, 37);
    ASSERT_NE(Start({path}), nullptr);
    EXPECT_TRUE(m_frame->IsShown());
    CKestrelDoc& doc = m_frame->GetDocument();
    EXPECT_TRUE(doc.IsProtocolLoaded());
    EXPECT_EQ(m_frame->GetTitle(), FromNativePath(path) + " - Kestrel3 for Windows");
    ASSERT_EQ(m_frame->GetRecentFiles().Files().size(), 1u);
    EXPECT_EQ(m_frame->GetRecentFiles().Files()[0], path);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
}

TEST_F(MainFrameTest, ABadFileOnTheCommandLineEndsTheProgram)
{
    InstallPlugin("Kanta37");
    const std::string path = MakeProject("p20.fat", 20, 20);
    EXPECT_EQ(Start({path}), nullptr);
    EXPECT_NE(prompt.All().find(LoadResString(StrId::FileNotFound)), std::string::npos);
    GuiTest::Yield();
}

TEST_F(MainFrameTest, EnablingOfCommands)
{
    InstallPlugin("Kanta37");
    InstallPlugin("LexorDE");
    InstallPlugin("LexorEN");
    ASSERT_NE(Start({}), nullptr);
    EXPECT_EQ(m_frame->GetTitle(), "Kestrel3 - Kestrel3 for Windows");
    for (int cmd : {Cmd::FileNewMenu, Cmd::FileSave, Cmd::FileSaveAs, Cmd::FileClose, Cmd::LangEnglish,
                    Cmd::TextData, Cmd::DownloadConfig})
        EXPECT_FALSE(MenuEnabled(cmd)) << cmd;
    EXPECT_TRUE(MenuEnabled(Cmd::FileOpen));
    EXPECT_TRUE(MenuEnabled(Cmd::HelpIndex));
    EXPECT_FALSE(ToolEnabled(Cmd::FileNew));
    EXPECT_TRUE(ToolEnabled(Cmd::FileOpen));

    const std::string path = MakeProject("a.fat", 37, 37);
    ExpectProgressDialog();
    ASSERT_TRUE(m_frame->GetDocument().OpenWithPrompt(path, false));
    for (int cmd : {Cmd::FileSaveAs, Cmd::FileClose, Cmd::LangEnglish, Cmd::LangGerman})
        EXPECT_TRUE(MenuEnabled(cmd)) << cmd;
    EXPECT_FALSE(MenuEnabled(Cmd::FileSave));
    EXPECT_FALSE(MenuEnabled(Cmd::FileNewMenu));
    EXPECT_FALSE(ToolEnabled(Cmd::FileNew));
    EXPECT_FALSE(ToolEnabled(Cmd::FileSave));
    // Ctrl+N reaches the command even though nothing enables it.
    m_frame->RunCommand(Cmd::FileNew);
    EXPECT_TRUE(prompt.messages.empty());

    // Without a change, an accelerator's Save does nothing.
    const auto stamp = fs::last_write_time(path);
    m_frame->RunCommand(Cmd::FileSave);
    EXPECT_EQ(fs::last_write_time(path), stamp);
    EXPECT_FALSE(fs::exists(ProjectDir() + "/a.old"));

    m_frame->GetDocument().SetModifiedFlag(true);
    EXPECT_TRUE(ToolEnabled(Cmd::FileSave));
    EXPECT_EQ(m_frame->GetTitle(), FromNativePath(path) + "* - Kestrel3 for Windows");
    m_frame->RunCommand(Cmd::FileSave);
    EXPECT_TRUE(fs::exists(ProjectDir() + "/a.old"));
    EXPECT_EQ(m_frame->GetTitle(), FromNativePath(path) + " - Kestrel3 for Windows");

    // The German entry carries the mark until English is chosen.
    wxMenuBar* bar = m_frame->GetMenuBar();
    MenuEnabled(Cmd::LangGerman);
    EXPECT_TRUE(bar->IsChecked(Cmd::WxId(Cmd::LangGerman)));
    m_frame->RunCommand(Cmd::LangEnglish);
    MenuEnabled(Cmd::LangGerman);
    EXPECT_TRUE(bar->IsChecked(Cmd::WxId(Cmd::LangEnglish)));

    m_frame->RunCommand(Cmd::FileClose);
    EXPECT_FALSE(MenuEnabled(Cmd::FileClose));
    EXPECT_EQ(m_frame->GetTitle(), FromCp1252(LoadResString(StrId::Unnamed)) + " - Kestrel3 for Windows");
}

// A language that kestrel.ini names but whose text module is missing is
// reported once the main window shows; no message for one that is there, or
// when the file names none.
TEST_F(MainFrameTest, StartUpReportsALanguageOfTheSettingsWithoutItsModule)
{
    InstallPlugin("LexorDE");
    InstallPlugin("LexorEN");
    const struct {
        const char* ini;
        const char* missing;  // the module the message names; null: no message
    } cases[] = {
        {"[Common]\r\nLanguage=FR\r\n", "LexorFR"},
        {"[Common]\r\nLanguage=EN\r\n", nullptr},
        {"[Common]\r\nPort=2\r\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        ASSERT_TRUE(WriteAll(ExeDir() + "kestrel.ini", c.ini));
        prompt.Clear();
        ASSERT_NE(Start({}), nullptr);
        EXPECT_TRUE(m_frame->IsShown());
        if (c.missing == nullptr) {
            EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
        } else {
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_TRUE(prompt.Shown(c.missing + std::string(DynamicLibrary::Suffix()))) << prompt.All();
        }
        m_frame->Destroy();
        m_frame = nullptr;
        GuiTest::Yield();
    }
}

// French is chosen from the Language menu with the keyboard as delivered
// (German and English modules only): the menu takes it and shows it marked,
// the user is told once which module is missing, and the settings keep it.
TEST_F(MainFrameTest, FrenchIsChosenFromTheLanguageMenuWithoutItsModule)
{
    InstallPlugin("LexorDE");
    InstallPlugin("LexorEN");
    ASSERT_NE(StartWithProject(), nullptr);
    CKestrelDoc& doc = m_frame->GetDocument();
    ASSERT_EQ(doc.GetLanguageNumber(), 1);
    m_frame->Raise();
    // Alt+L opens the menu on its first entry (German); French is the third.
    wxUIActionSimulator sim;
    for (int attempt = 0; attempt < 5 && doc.GetLanguageNumber() != 7; ++attempt) {
        GuiTest::Yield();
        const wxRect r = m_frame->GetScreenRect();
        sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        GuiTest::Yield();
        sim.Char('L', wxMOD_ALT);
        for (int key : {int(WXK_DOWN), int(WXK_DOWN), int(WXK_RETURN)}) {
            for (int i = 0; i < 20; ++i) {
                wxMilliSleep(10);
                GuiTest::Yield();
            }
            sim.Char(key);
        }
        for (int i = 0; i < 50 && doc.GetLanguageNumber() != 7; ++i) {
            wxMilliSleep(10);
            GuiTest::Yield();
        }
    }
    EXPECT_EQ(doc.GetLanguageNumber(), 7);
    EXPECT_EQ(doc.GetLanguageCode(), "FR");
    EXPECT_TRUE(MenuEnabled(Cmd::LangFrench));
    EXPECT_TRUE(m_frame->GetMenuBar()->IsChecked(Cmd::WxId(Cmd::LangFrench)));
    ASSERT_EQ(prompt.messages.size(), 1u) << prompt.All();
    EXPECT_TRUE(prompt.Shown(std::string("LexorFR") + DynamicLibrary::Suffix())) << prompt.All();
    EXPECT_EQ(doc.Settings().Language, "FR");
    EXPECT_TRUE(doc.Settings().Dirty);
}

// Every menu of the bar is reached from the keyboard by a letter of its own.
TEST_F(MainFrameTest, EveryMenuHasAMnemonicOfItsOwn)
{
    ASSERT_NE(Start({}), nullptr);
    wxMenuBar* bar = m_frame->GetMenuBar();
    std::set<wxUniChar> letters;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const wxString label = bar->GetMenuLabel(i);
        const int amp = label.Find('&');
        ASSERT_NE(amp, wxNOT_FOUND) << label;
        ASSERT_LT(static_cast<size_t>(amp) + 1, label.length()) << label;
        EXPECT_TRUE(letters.insert(wxToupper(label[static_cast<size_t>(amp) + 1])).second) << label;
    }
}

TEST_F(MainFrameTest, DroppedFileOpensAfterTheSavePrompt)
{
    InstallPlugin("Kanta37");
    ASSERT_NE(Start({MakeProject("a.fat", 37, 37)}), nullptr);
    const std::string b = MakeProject("b.fat", 37, 37);
    m_frame->GetDocument().SetModifiedFlag(true);
    prompt.answers = {Answer::No};
    // The event owns its file array.
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, new wxString[1]{FromNativePath(b)});
    ExpectProgressDialog();
    m_frame->GetEventHandler()->ProcessEvent(drop);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].rfind(LoadResString(StrId::SaveChangesTo), 0), 0u);
    EXPECT_EQ(m_frame->GetDocument().GetFilePath(), b);
    EXPECT_EQ(GuiTest::PendingAnswers(), 0);
    EXPECT_FALSE(fs::exists(ProjectDir() + "/a.old"));  // "No" saved nothing

    // Cancel keeps the open project.
    m_frame->GetDocument().SetModifiedFlag(true);
    prompt.answers = {Answer::Cancel};
    wxDropFilesEvent drop2(wxEVT_DROP_FILES, 1, new wxString[1]{FromNativePath(ProjectDir() + "/a.fat")});
    m_frame->GetEventHandler()->ProcessEvent(drop2);
    EXPECT_EQ(m_frame->GetDocument().GetFilePath(), b);
}

TEST_F(MainFrameTest, RecentListOpensAndForgetsMissingFiles)
{
    InstallPlugin("Kanta37");
    const std::string a = MakeProject("a.fat", 37, 37);
    const std::string b = MakeProject("b.fat", 37, 37);
    ASSERT_NE(Start({a}), nullptr);
    ExpectProgressDialog();
    ASSERT_TRUE(m_frame->GetDocument().OpenWithPrompt(b, false));
    wxMenuBar* bar = m_frame->GetMenuBar();
    EXPECT_EQ(bar->GetLabel(Cmd::WxId(Cmd::FileMru1)), FromNativePath("&1 " + b));
    EXPECT_EQ(bar->GetLabel(Cmd::WxId(Cmd::FileMru1 + 1)), FromNativePath("&2 " + a));

    ExpectProgressDialog();
    m_frame->RunCommand(Cmd::FileMru1 + 1);
    EXPECT_EQ(m_frame->GetDocument().GetFilePath(), a);
    EXPECT_EQ(m_frame->GetRecentFiles().Files()[0], a);

    fs::remove(b);
    m_frame->RunCommand(Cmd::FileMru1 + 1);
    EXPECT_NE(prompt.All().find(LoadResString(StrId::ErrorOpenFile)), std::string::npos);
    EXPECT_EQ(m_frame->GetRecentFiles().Files().size(), 1u);
    EXPECT_FALSE(m_frame->GetDocument().IsProtocolLoaded());

    // A second frame (the next run) reads the list back.
    m_frame->Destroy();
    m_frame = nullptr;
    ASSERT_NE(Start({}), nullptr);
    ASSERT_EQ(m_frame->GetRecentFiles().Files().size(), 1u);
    EXPECT_EQ(m_frame->GetRecentFiles().Files()[0], a);
}

TEST_F(MainFrameTest, StatusBarAndViewCommands)
{
    ASSERT_NE(Start({}), nullptr);
    ASSERT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), 4);
    m_frame->UpdateKeyIndicators();
    for (int field = 1; field < 4; ++field) {
        wxString text = m_frame->GetStatusBar()->GetStatusText(field);
        EXPECT_TRUE(text.empty() || text == "CAP" || text == "NUM" || text == "SCRL") << text;
    }
    wxMenuBar* bar = m_frame->GetMenuBar();
    MenuEnabled(Cmd::ViewToolbar);
    EXPECT_TRUE(bar->IsChecked(Cmd::WxId(Cmd::ViewToolbar)));
    m_frame->RunCommand(Cmd::ViewToolbar);
    m_frame->RunCommand(Cmd::ViewStatusBar);
    MenuEnabled(Cmd::ViewToolbar);
    EXPECT_FALSE(bar->IsChecked(Cmd::WxId(Cmd::ViewToolbar)));
    EXPECT_FALSE(bar->IsChecked(Cmd::WxId(Cmd::ViewStatusBar)));
    EXPECT_FALSE(m_frame->GetToolBar()->IsShown());
}

TEST_F(MainFrameTest, StatusBarShowsTheHelpLineOfWhatThePointerRestsOn)
{
    InstallPlugin("Kanta37");
    ASSERT_NE(Start({MakeProject("a.fat", 37, 37)}), nullptr);
    wxStatusBar* bar = m_frame->GetStatusBar();
    const wxString idle = CommandHelp::kIdleText;
    EXPECT_EQ(bar->GetStatusText(0), idle);

    // Every menu entry and every tool bar button has a help line.
    std::vector<wxMenuItem*> items;
    for (size_t m = 0; m < m_frame->GetMenuBar()->GetMenuCount(); ++m)
        for (wxMenuItem* item : m_frame->GetMenuBar()->GetMenu(m)->GetMenuItems())
            if (!item->IsSeparator())
                items.push_back(item);
    ASSERT_GT(items.size(), 30u);
    for (wxMenuItem* item : items)
        EXPECT_FALSE(item->GetHelp().empty()) << item->GetItemLabelText();
    wxToolBar* tools = m_frame->GetToolBar();
    int buttons = 0;
    for (size_t i = 0; i < tools->GetToolsCount(); ++i)
        if (const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i)); !tool->IsSeparator()) {
            ++buttons;
            EXPECT_FALSE(tool->GetLongHelp().empty()) << tool->GetShortHelp();
        }
    EXPECT_EQ(buttons, 18);

    // Pointing at an entry or a button shows its line; leaving brings the
    // idle text back.
    for (int cmd : {Cmd::FilePrintSetup, Cmd::LangDutch, Cmd::FileMru1, Cmd::ViewStatusBar}) {
        wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, Cmd::WxId(cmd));
        m_frame->GetEventHandler()->ProcessEvent(highlight);
        EXPECT_EQ(bar->GetStatusText(0), CommandHelp::Line(cmd)) << cmd;
        wxMenuEvent close(wxEVT_MENU_CLOSE);
        m_frame->GetEventHandler()->ProcessEvent(close);
        EXPECT_EQ(bar->GetStatusText(0), idle) << cmd;
    }
    for (int cmd : {Cmd::CodeTable, Cmd::DownloadConfig, Cmd::About}) {
        tools->OnMouseEnter(Cmd::WxId(cmd));
        EXPECT_EQ(bar->GetStatusText(0), CommandHelp::Line(cmd)) << cmd;
        tools->OnMouseEnter(wxID_ANY);
        EXPECT_EQ(bar->GetStatusText(0), idle) << cmd;
    }
}

TEST_F(MainFrameTest, HelpSaysWhenNoneIsInstalled)
{
    ASSERT_NE(Start({}), nullptr);
    m_frame->RunCommand(Cmd::HelpF1);
    m_frame->RunCommand(Cmd::HelpIndex);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_NE(prompt.messages[0].find("No help is installed"), std::string::npos);
}

TEST_F(MainFrameTest, ClosingAsksAboutUnsavedChanges)
{
    InstallPlugin("Kanta37");
    const std::string path = MakeProject("a.fat", 37, 37);
    ASSERT_NE(Start({path}), nullptr);
    m_frame->GetDocument().SetModifiedFlag(true);
    // The title bar carries the modified mark; the question names the file.
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(m_frame->GetTitle(), FromNativePath(path) + "* - Kestrel3 for Windows");
    prompt.answers = {Answer::Cancel};
    EXPECT_FALSE(m_frame->Close());
    EXPECT_TRUE(m_frame->IsShown());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "Save changes to " + path + "?");
    prompt.answers = {Answer::No};
    EXPECT_TRUE(m_frame->Close());
    GuiTest::Yield();
    m_frame = nullptr;
}

TEST_F(MainFrameTest, CommentDateButtonInsertsAtTheCaretAndTheProgramStillCloses)
{
    InstallPlugin("Kanta37");
    ASSERT_NE(Start({MakeProject("a.fat", 37, 37)}), nullptr);
    const std::regex withDate("AB\\d\\d\\.\\d\\d\\.\\d{4} C");
    // The comment editor runs its own modal loop, worked from inside it.
    GuiTest::DriveNextModal([&](wxDialog* d) {
        auto* dlg = dynamic_cast<CKommentarDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        wxTextCtrl* edit = dlg->GetEdit();
        edit->ChangeValue("ABC");
        edit->SetInsertionPoint(2);
        GuiTest::AnswerNextMenu("Date only");
        EditorGui::Click(d, CKommentarDlg::IdDateTime);
        const std::string picked = edit->GetValue().ToStdString();
        EXPECT_TRUE(std::regex_match(picked, withDate)) << picked;

        // Dismissed (Escape or a click elsewhere): nothing is inserted.
        GuiTest::AnswerNextMenu("");
        EditorGui::Click(d, CKommentarDlg::IdDateTime);
        EXPECT_EQ(edit->GetValue().ToStdString(), picked);

        // The context menu's entry does the same at the caret.
        edit->ChangeValue("ABC");
        edit->SetInsertionPoint(2);
        GuiTest::AnswerNextMenu("Date only");
        wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, edit->GetId(), wxDefaultPosition);
        menu.SetEventObject(edit);
        edit->GetEventHandler()->ProcessEvent(menu);
        EXPECT_TRUE(std::regex_match(edit->GetValue().ToStdString(), withDate)) << edit->GetValue();

        EditorGui::Click(d, wxID_CANCEL);
    });
    m_frame->RunCommand(Cmd::Info);
    EXPECT_EQ(wxEventLoopBase::GetActive(), nullptr);  // the editor's loop has ended
    EXPECT_FALSE(m_frame->GetDocument().IsModified());

    // The frame's close ends the program: no window of it is left.
    wxWindow* frame = m_frame;
    EXPECT_TRUE(m_frame->Close());
    m_frame = nullptr;
    GuiTest::Yield();
    for (wxWindow* w : wxTopLevelWindows)
        EXPECT_TRUE(w == GuiTest::HiddenFrame()) << w->GetLabel() << (w == frame ? " (the frame)" : "");
}

namespace {

// Runs the real progress dialog without a modal loop, with the wx message
// pump installed, and keeps what it saw.
class ProgressHost : public FakeHost {
public:
    bool RunOpenProgress(CKestrelDoc& doc) override
    {
        // The tests run outside the application's main loop; the pump and
        // the timers need an active one.
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        WxMessagePump pump;
        SetMessagePump(&pump);
        COpenFileDialog dlg(doc, GuiTest::HiddenFrame());
        label = dlg.FileNameText()->GetLabel();
        range = dlg.Progress()->GetRange();
        dlg.Show();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (dlg.IsShown() && std::chrono::steady_clock::now() < deadline) {
            if (wxTheApp->Pending())
                wxTheApp->Dispatch();
            else
                wxMilliSleep(2);
        }
        SetMessagePump(nullptr);
        value = dlg.Progress()->GetValue();
        finished = dlg.ReadFinished();
        return dlg.GetReturnCode() == wxID_OK;
    }
    wxString label;
    int range = 0, value = 0;
    bool finished = false;
};

}

TEST_F(MainFrameTest, OpenFileProgressDialog)
{
    InstallPlugin("Kanta37");
    const std::string path = MakeProject("a.fat", 37, 37);
    ProgressHost progress;
    progress.progressWindow = true;
    CKestrelDoc doc(prompt, ExeDir(), &progress);
    EXPECT_TRUE(doc.OpenPath(path));
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.label, FromCp1252(LoadResString(StrId::OpenFile)) + "  " + FromNativePath(path));
    EXPECT_EQ(progress.range, static_cast<int>(fs::file_size(path)));
    EXPECT_EQ(progress.value, progress.range);

    // A file without CONFIG: the dialog ends with Cancel, the document reads
    // once more and refuses the file.
    const std::string bad = MakeProject("bad.fat", 37, 37);
    Patch(bad, "[CONFIG]", "[CONFIX]");
    progress.finished = false;
    EXPECT_FALSE(doc.OpenPath(bad));
    EXPECT_TRUE(progress.finished);
    EXPECT_FALSE(doc.IsProtocolLoaded());
}
