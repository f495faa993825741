// The dialogs' base and the Windows-1252 text validator, on a small dialog of
// the test's own: what a refused entry looks like to the operator, and text
// that goes to and from the project as Windows-1252 bytes.
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "gui/GuiTest.h"
#include "res/CommandIds.h"
#include "ui/Cp1252TextValidator.h"
#include "ui/KestrelDialog.h"

namespace {

// A name field as a dialog of the program would have it: blanks are never
// taken, and an empty name is refused.
class NameDialog : public KestrelDialog {
public:
    NameDialog() : KestrelDialog(GuiTest::HiddenFrame(), wxID_ANY, "Name")
    {
        auto* all = new wxBoxSizer(wxVERTICAL);
        auto validator = Cp1252TextValidator(&name)
                             .Dropping([](char c) { return c == ' '; }, false)
                             .Checking([](const std::string& text) {
                                 return text.empty() ? wxString("Enter a name.") : wxString();
                             });
        edit = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, validator);
        all->Add(edit, 0, wxEXPAND | wxALL, 6);
        FitWithOkCancelHelp(all);
    }

    wxTextCtrl* edit = nullptr;
    std::string name;  // Windows-1252
};

struct DialogBaseTest : testing::Test {
    void SetUp() override { dlg = new NameDialog; }
    void TearDown() override
    {
        dlg->Destroy();
        GuiTest::Yield();
        EXPECT_EQ(GuiTest::PendingAnswers(), 0);
    }
    // Validates the dialog as OK does, expecting a refusal; the text of the
    // message box that refused the entry.
    wxString Refusal()
    {
        wxString message;
        GuiTest::AnswerNextModal(wxID_OK, [&message](wxDialog* box) {
            if (auto* m = dynamic_cast<wxMessageDialogBase*>(box))
                message = m->GetMessage();
        });
        EXPECT_FALSE(dlg->Validate());
        GuiTest::TakeModalLog();
        return message;
    }
    void ExpectFocusedAndSelected()
    {
        EXPECT_EQ(wxWindow::FindFocus(), dlg->edit);
        long from = -1, to = -1;
        dlg->edit->GetSelection(&from, &to);
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, dlg->edit->GetLastPosition());
    }

    NameDialog* dlg = nullptr;
};

}

TEST_F(DialogBaseTest, ARefusedFieldIsNamedFocusedAndSelected)
{
    dlg->edit->ChangeValue("abc def");
    dlg->edit->SetInsertionPointEnd();
    GuiTest::AnswerNextModal(wxID_OK);
    KestrelDialog::RefuseField(dlg->edit, "Not like this.");
    EXPECT_EQ(GuiTest::TakeModalLog(), "Name: Not like this.\n");  // captioned with the dialog's title
    ExpectFocusedAndSelected();
}

TEST_F(DialogBaseTest, Windows1252TextGoesToTheWindowAndBackUnchanged)
{
    // Stored bytes, as the project file holds them, and what the field shows.
    // clang-format off
    const struct {
        std::string stored;
        const char* shown;  // UTF-8
    } cases[] = {
        {"Gr\xFC\xDF" "e", "Grüße"},
        {"\xC4\xD6\xDC\xE4\xF6\xFC", "ÄÖÜäöü"},
        {"\x80" "12,50", "€12,50"},
        {"Plain", "Plain"},
    };
    // clang-format on
    for (const auto& c : cases) {
        dlg->name = c.stored;
        ASSERT_TRUE(dlg->TransferDataToWindow());
        EXPECT_EQ(dlg->edit->GetValue(), wxString::FromUTF8(c.shown)) << c.shown;
        dlg->name.clear();
        EXPECT_TRUE(dlg->Validate()) << c.shown;  // a message box would fail the test
        ASSERT_TRUE(dlg->TransferDataFromWindow());
        EXPECT_EQ(dlg->name, c.stored) << c.shown;
    }
}

TEST_F(DialogBaseTest, TheFieldRefusesWhatTheProjectCannotHoldAndKeepsTheValue)
{
    const struct {
        const char* typed;  // UTF-8
        const char* message;
    } refused[] = {
        // It has no Windows-1252 form: it would be stored as "?".
        {"Ω-Werk",
         "The character \"Ω\" is not in the character set (Windows-1252) the program keeps its texts in."},
        {"Süd中",
         "The character \"中\" is not in the character set (Windows-1252) the program keeps its texts in."},
        {"", "Enter a name."},  // the field's own check
    };
    for (const auto& r : refused) {
        dlg->name = "kept";
        dlg->edit->SetValue(wxString::FromUTF8(r.typed));
        EXPECT_EQ(Refusal(), wxString::FromUTF8(r.message)) << r.typed;
        ExpectFocusedAndSelected();
        EXPECT_EQ(dlg->name, "kept");
    }
}

TEST_F(DialogBaseTest, CharactersTheFieldNeverTakesGoAsTheyAreTyped)
{
    dlg->edit->SetValue("Anna Maria");
    EXPECT_EQ(dlg->edit->GetValue(), "AnnaMaria");
    dlg->edit->ChangeValue("abc");
    dlg->edit->SetInsertionPoint(2);
    dlg->edit->WriteText("d e");  // pasted in the middle
    EXPECT_EQ(dlg->edit->GetValue(), "abdec");
}

TEST_F(DialogBaseTest, TheHelpButtonAsksTheMainWindowForHelp)
{
    wxWindow* main = wxTheApp->GetTopWindow();
    ASSERT_NE(main, nullptr);
    int asked = 0;
    auto count = [&asked](wxCommandEvent&) { ++asked; };
    main->Bind(wxEVT_MENU, count, Cmd::WxId(Cmd::HelpF1));
    wxCommandEvent help(wxEVT_BUTTON, wxID_HELP);
    help.SetEventObject(dlg->FindWindow(wxID_HELP));
    dlg->GetEventHandler()->ProcessEvent(help);
    main->GetEventHandler()->ProcessPendingEvents();  // the request is posted
    main->Unbind(wxEVT_MENU, count, Cmd::WxId(Cmd::HelpF1));
    EXPECT_EQ(asked, 1);
}
