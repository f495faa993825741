// A group of radio buttons bound to one int, each button standing for its
// own value (not its position in the group).
#include <gtest/gtest.h>
#include <wx/radiobut.h>

#include "gui/GuiTest.h"
#include "ui/KestrelDialog.h"
#include "ui/RadioValueValidator.h"

namespace {

struct RadioValueValidatorTest : testing::Test {
    RadioValueValidatorTest()
    {
        const int values[3] = {0x00, 0x40, 0xC0};
        for (int i = 0; i < 3; ++i)
            radios[i] = new wxRadioButton(dlg, wxID_ANY, wxString::Format("%d", i), wxDefaultPosition,
                                          wxDefaultSize, i == 0 ? wxRB_GROUP : 0,
                                          RadioValueValidator(&value, values[i]));
    }
    ~RadioValueValidatorTest() override
    {
        dlg->Destroy();
        GuiTest::Yield();
    }

    KestrelDialog* dlg = new KestrelDialog(GuiTest::HiddenFrame(), wxID_ANY, "Radios");
    wxRadioButton* radios[3] = {};
    int value = 0;
};

}

TEST_F(RadioValueValidatorTest, TheButtonOfTheValueIsCheckedAndTheCheckedOneGivesItsValue)
{
    value = 0xC0;
    ASSERT_TRUE(dlg->TransferDataToWindow());
    EXPECT_TRUE(radios[2]->GetValue());
    EXPECT_FALSE(radios[0]->GetValue());

    // A value no button stands for leaves the group as it is.
    value = 7;
    ASSERT_TRUE(dlg->TransferDataToWindow());
    EXPECT_TRUE(radios[2]->GetValue());

    radios[1]->SetValue(true);
    ASSERT_TRUE(dlg->TransferDataFromWindow());
    EXPECT_EQ(value, 0x40);
}
