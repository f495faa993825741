// The wx message box of the program's prompt and the Windows-1252 edge.
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include "app/WxPrompt.h"
#include "gui/GuiTest.h"
#include "gui/HeldKey.h"
#include "ui/WxText.h"

TEST(WxPrompt, BoxTypesAndAnswers)
{
    // clang-format off
    const struct {
        unsigned type;
        int hookAnswer;
        int expected;
        long buttons;  // wx style bits the box must carry
    } cases[] = {
        {Box::Ok, wxID_OK, Answer::Ok, wxOK},
        {Box::OkCancel, wxID_CANCEL, Answer::Cancel, wxOK | wxCANCEL},
        {Box::YesNo | Box::IconQuestion, wxID_NO, Answer::No, wxYES_NO | wxICON_QUESTION},
        {Box::YesNoCancel | Box::IconExclamation, wxID_YES, Answer::Yes, wxYES_NO | wxCANCEL | wxICON_WARNING},
        {Box::YesNoCancel, wxID_CANCEL, Answer::Cancel, wxYES_NO | wxCANCEL},
        {Box::AbortRetryIgnore, wxID_YES, Answer::Abort, wxYES_NO | wxCANCEL},
        {Box::AbortRetryIgnore, wxID_NO, Answer::Retry, wxYES_NO | wxCANCEL},
        {Box::AbortRetryIgnore, wxID_CANCEL, Answer::Ignore, wxYES_NO | wxCANCEL},
        {Box::RetryCancel | Box::IconError, wxID_OK, Answer::Retry, wxOK | wxCANCEL | wxICON_ERROR},
        {Box::YesNo | Box::DefButton2, wxID_YES, Answer::Yes, wxYES_NO | wxNO_DEFAULT},
    };
    // clang-format on
    WxPrompt prompt;
    for (const auto& c : cases) {
        long style = 0;
        wxString text;
        GuiTest::AnswerNextModal(c.hookAnswer, [&](wxDialog* dlg) {
            auto* box = dynamic_cast<wxMessageDialogBase*>(dlg);
            ASSERT_NE(box, nullptr);
            style = box->GetMessageDialogStyle();
            text = box->GetMessage();
        });
        EXPECT_EQ(prompt.Show("Gr\xF6\xDF"
                              "e \x80 10",
                              c.type),
                  c.expected)
            << c.type;
        EXPECT_EQ(style & c.buttons, c.buttons) << c.type;
        EXPECT_EQ(text, wxString::FromUTF8("Gr\xC3\xB6\xC3\x9F"
                                           "e \xE2\x82\xAC 10"));
    }
    GuiTest::TakeModalLog();
}

TEST(WxPrompt, CaptionIsTheProgramsUnlessGiven)
{
    WxPrompt prompt;
    GuiTest::AnswerNextModal(wxID_OK);
    prompt.Show("plain", Box::Ok);
    GuiTest::AnswerNextModal(wxID_OK);
    prompt.ShowCaptioned("note", Box::Ok | Box::IconInformation, "Note");
    const std::string log = GuiTest::TakeModalLog();
    EXPECT_NE(log.find("Kestrel3: plain\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Note: note\n"), std::string::npos) << log;
}

// The box stands over the window that asks: the modal dialog running in
// front (the innermost of nested ones), else the main window, centred on it.
TEST(WxPrompt, BoxIsCentredOnTheWindowThatAsks)
{
    WxPrompt prompt;
    wxDialog outer(GuiTest::HiddenFrame(), wxID_ANY, "Outer");
    wxDialog inner(&outer, wxID_ANY, "Inner");
    std::vector<std::pair<std::string, wxWindow*>> seen;  // (message, box parent)
    auto ask = [&](const std::string& message) {
        GuiTest::AnswerNextModal(wxID_OK, [&seen, message](wxDialog* box) {
            auto* msg = dynamic_cast<wxMessageDialogBase*>(box);
            ASSERT_NE(msg, nullptr);
            EXPECT_NE(msg->GetMessageDialogStyle() & wxCENTRE, 0) << message;
            seen.emplace_back(message, box->GetParent());
        });
        prompt.Show(message, Box::Ok);
    };
    GuiTest::DriveNextModal([&](wxDialog* d) {
        ask("from the outer dialog");
        GuiTest::DriveNextModal([&](wxDialog* i) {
            ask("from the inner dialog");
            i->EndModal(wxID_OK);
        });
        inner.ShowModal();
        ask("from the outer dialog again");
        d->EndModal(wxID_OK);
    });
    outer.ShowModal();
    ask("with no dialog open");

    // The main window, which wx leaves out while it is hidden (as the test
    // harness's frame is).
    wxWindow* mainWindow = wxTheApp->GetTopWindow();
    wxWindow* overMain = mainWindow != nullptr && mainWindow->IsShown() ? mainWindow : nullptr;
    const std::vector<std::pair<std::string, wxWindow*>> expected = {
        {"from the outer dialog", &outer},
        {"from the inner dialog", &inner},
        {"from the outer dialog again", &outer},
        {"with no dialog open", overMain},
    };
    EXPECT_EQ(seen, expected);
    GuiTest::TakeModalLog();
}

// A key that went down before the box came (held on the button that asked,
// or for a message that had not come yet) answers nothing, however long it
// is held; pressed again once let go, it answers.
TEST(WxPrompt, AnswersOnlyAKeyPressedAfterItCame)
{
    const struct {
        int key;
        unsigned type;
        int answer;
    } cases[] = {
        {WXK_RETURN, Box::YesNo | Box::IconExclamation, Answer::Yes},
        {WXK_NUMPAD_ENTER, Box::OkCancel, Answer::Ok},
        {WXK_SPACE, Box::Ok | Box::IconInformation, Answer::Ok},
        {WXK_ESCAPE, Box::OkCancel, Answer::Cancel},
    };
    WxPrompt prompt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        GuiTest::HeldKey hand(c.key, 1500);
        GuiTest::AnswerNextModal(wxID_NONE, [&hand](wxDialog* box) { hand.Watch(box); });
        hand.Press();
        wxMilliSleep(100);  // down before the box is made
        const int answer = prompt.Show("Download all the same?", c.type);
        hand.Stop();
        EXPECT_TRUE(hand.standingWhenLetGo) << "answered by the key held since before it came";
        EXPECT_TRUE(hand.pressedAgain);
        EXPECT_EQ(answer, c.answer);
    }
    GuiTest::TakeModalLog();
}

// A long message breaks into lines as in the system's box, which is no
// wider than part of the screen; its text stays the message's.
TEST(WxPrompt, ALongMessageBreaksIntoLines)
{
    std::string message;
    for (int i = 0; i < 40; ++i)
        message += "The configuration was not sent to the FAT. ";
    WxPrompt prompt;
    wxSize size;
    wxString text;
    GuiTest::DriveNextModal([&](wxDialog* box) {
        size = box->GetSize();
        text = static_cast<wxMessageDialogBase*>(box)->GetMessage();
        box->EndModal(wxID_OK);
    });
    EXPECT_EQ(prompt.Show(message, Box::Ok | Box::IconError), Answer::Ok);
    EXPECT_GT(size.GetWidth(), 0);
    // Half the screen for the text, and the icon and margins beside it.
    EXPECT_LE(size.GetWidth(), wxGetDisplaySize().GetWidth() * 2 / 3);
    EXPECT_EQ(text, wxString(message));
    GuiTest::TakeModalLog();
}

TEST(WxText, Cp1252RoundTrip)
{
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    std::string back = ToCp1252(FromCp1252(all));
    // The five unused codes have no character and come back as "?".
    for (int c = 1; c < 256; ++c) {
        const bool unused = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
        EXPECT_EQ(static_cast<unsigned char>(back[c - 1]), unused ? '?' : c) << c;
    }
    EXPECT_EQ(ToCp1252(wxString::FromUTF8("\xE6\x97\xA5")), "?");
}

TEST(WxText, FileDialogFilterDropsTheClosingBars)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"FAT file (.fat)|*.fat|All files (*.*)|*.*||", "FAT file (.fat)|*.fat|All files (*.*)|*.*"},
        {"a|*.a", "a|*.a"},
        {"||", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogFilter(c.in), wxString(c.out)) << c.in;
}
