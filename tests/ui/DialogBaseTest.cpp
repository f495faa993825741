// The dialogs' base and the validators of ui/, on small dialogs of the
// test's own: what a refused entry looks like to the operator, text that
// goes to and from the project as Windows-1252 bytes, the button row, a
// choice bound to a value and a file path.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "gui/GuiTest.h"
#include "res/CommandIds.h"
#include "ui/ChoiceValidator.h"
#include "ui/Cp1252TextValidator.h"
#include "ui/KestrelDialog.h"
#include "ui/PathTextValidator.h"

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
        FitWithButtons(all, wxOK | wxCANCEL | wxHELP);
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

namespace {

// A dialog with nothing but a button row.
class RowDialog : public KestrelDialog {
public:
    RowDialog(long buttons, std::initializer_list<ButtonLabel> labels)
        : KestrelDialog(GuiTest::HiddenFrame(), wxID_ANY, "Row")
    {
        auto* all = new wxBoxSizer(wxVERTICAL);
        all->Add(CreateButtonRow(buttons, labels));
        FitToSizer(all);
    }
};

}

TEST(DialogButtonRow, StockButtonsInOrderWithTheirOwnLabelsWhereGiven)
{
    using Row = std::vector<std::pair<int, wxString>>;  // id and label, left to right
    const struct {
        std::function<RowDialog*()> make;
        Row row;
        int byDefault;
    } cases[] = {
        {[] { return new RowDialog(wxHELP | wxCANCEL | wxOK, {}); },
         {{wxID_OK, "OK"}, {wxID_CANCEL, "Cancel"}, {wxID_HELP, "Help"}},
         wxID_OK},
        {[] {
             return new RowDialog(wxOK | wxCANCEL, {{wxID_CANCEL, "Abbrechen"}});
         },
         {{wxID_OK, "OK"}, {wxID_CANCEL, "Abbrechen"}},
         wxID_OK},
        {[] { return new RowDialog(wxCLOSE | wxHELP, {}); },
         {{wxID_CLOSE, "Close"}, {wxID_HELP, "Help"}},
         wxID_CLOSE},
        {[] { return new RowDialog(wxOK | wxCANCEL | wxNO_DEFAULT, {}); },
         {{wxID_OK, "OK"}, {wxID_CANCEL, "Cancel"}},
         wxID_NONE},
    };
    for (const auto& c : cases) {
        RowDialog* dlg = c.make();
        Row row;
        int byDefault = wxID_NONE;
        for (wxSizerItem* item : dlg->GetSizer()->GetItem(size_t{0})->GetSizer()->GetChildren())
            if (auto* b = dynamic_cast<wxButton*>(item->GetWindow())) {
                row.emplace_back(b->GetId(), b->GetLabel());
                if (dlg->GetDefaultItem() == b)
                    byDefault = b->GetId();
            }
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(byDefault, c.byDefault);
        dlg->Destroy();
    }
    GuiTest::Yield();
}

TEST(ChoiceValidator, AChoiceThatShowsTheValueAlreadyLeavesItAsItIs)
{
    // Entries for 9600 and 14400; a value is shown by the first entry whose
    // text starts with its own, so 1440 is shown by "14400".
    const int entries[] = {9600, 14400};
    int value = 0;
    auto shown = [&] {
        for (int i = 0; i < 2; ++i)
            if (wxString::Format("%d", entries[i]).StartsWith(wxString::Format("%d", value)))
                return i;
        return int{wxNOT_FOUND};
    };
    auto take = [&](int i) { value = entries[i]; };
    auto* choice = new wxChoice(GuiTest::HiddenFrame(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxArrayString(), 0, ChoiceValidator(shown, take));
    choice->Append("9600");
    choice->Append("14400");
    wxValidator* v = choice->GetValidator();
    const struct {
        int value;
        int shown;   // after the transfer to the window
        int chosen;  // then chosen (wxNOT_FOUND: none)
        int taken;   // the value after the transfer from the window
    } cases[] = {
        {9600, 0, 1, 14400},
        {1440, 1, 1, 1440},  // the entry shows it already: kept as it is
        {1440, 1, 0, 9600},
        {38400, wxNOT_FOUND, wxNOT_FOUND, 38400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        value = c.value;
        ASSERT_TRUE(v->TransferToWindow());
        EXPECT_EQ(choice->GetSelection(), c.shown);
        choice->SetSelection(c.chosen);
        ASSERT_TRUE(v->TransferFromWindow());
        EXPECT_EQ(value, c.taken);
    }
    choice->Destroy();
}

TEST_F(DialogBaseTest, ARequiredPathIsRefusedEmptyOnlyWhileItCanBeEntered)
{
    std::string path = "/kept/old.txt";
    auto* edit = new wxTextCtrl(dlg, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                PathTextValidator(&path).Required("Give a file."));
    wxValidator* v = edit->GetValidator();
    ASSERT_TRUE(v->TransferToWindow());
    EXPECT_EQ(edit->GetValue(), "/kept/old.txt");

    edit->ChangeValue("");
    GuiTest::AnswerNextModal(wxID_OK);
    EXPECT_FALSE(v->Validate(dlg));
    EXPECT_EQ(GuiTest::TakeModalLog(), "Name: Give a file.\n");
    EXPECT_EQ(path, "/kept/old.txt");

    edit->Disable();
    EXPECT_TRUE(v->Validate(dlg));
    ASSERT_TRUE(v->TransferFromWindow());
    EXPECT_EQ(path, "");

    edit->Enable();
    edit->ChangeValue(wxString::FromUTF8("/m\xC3\xBCll/report.txt"));
    EXPECT_TRUE(v->Validate(dlg));
    ASSERT_TRUE(v->TransferFromWindow());
    EXPECT_EQ(path, "/m\xC3\xBCll/report.txt");  // native: UTF-8
}
