// An integer entry within a range: what the operator is told when OK refuses
// it, and what reaches the value.
#include <string>

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "gui/GuiTest.h"
#include "ui/IntValidator.h"
#include "ui/KestrelDialog.h"

// One field is bound to 0..9 and named, the other is unbounded and unnamed; a refusal's log line
// starts with the dialog title and then the name, if there is one.
TEST(IntValidator, AnEntryWithoutANumberIsAskedForAnIntegerAndOneOutOfRangeForOneWithinIt)
{
    auto* dlg = new KestrelDialog(GuiTest::HiddenFrame(), wxID_ANY, "Numbers");
    int value = 5;
    int unbounded = 0;
    auto* ranged = new wxTextCtrl(dlg, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  IntValidator(&value, 0, 9).Named("Own address"));
    auto* plain = new wxTextCtrl(dlg, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, 0,
                                 IntValidator(&unbounded));
    const struct {
        wxTextCtrl* edit;
        const char* text;
        const char* log;  // empty: taken
    } cases[] = {
        {ranged, "", "Numbers: Own address: Enter an integer.\n"},
        {ranged, "x1", "Numbers: Own address: Enter an integer.\n"},
        {ranged, "10", "Numbers: Own address: Enter an integer between 0 and 9.\n"},
        {ranged, "-1", "Numbers: Own address: Enter an integer between 0 and 9.\n"},
        {ranged, " 7 ", ""},
        {plain, "", "Numbers: Enter an integer.\n"},
        {plain, "99999999999", "Numbers: Enter an integer.\n"},  // no int holds it
        {plain, "-40", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both fields are reset to valid text each round, so only the edited field can refuse.
        ranged->ChangeValue("3");
        plain->ChangeValue("1");
        c.edit->ChangeValue(c.text);
        const bool refused = *c.log != '\0';
        // A refusal opens a message box, answered with OK ahead of time; its caption and text land
        // in the modal log.
        if (refused)
            GuiTest::AnswerNextModal(wxID_OK);
        EXPECT_EQ(dlg->Validate(), !refused);
        EXPECT_EQ(GuiTest::TakeModalLog(), c.log);
        if (!refused) {
            ASSERT_TRUE(dlg->TransferDataFromWindow());
            // std::stoi skips the leading blank and stops at the trailing one, so " 7 " compares
            // as 7.
            EXPECT_EQ(c.edit == ranged ? value : unbounded, std::stoi(c.text));
        }
    }
    dlg->Destroy();
    GuiTest::Yield();
}
