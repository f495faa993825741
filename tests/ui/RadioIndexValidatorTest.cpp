// A group of radio buttons kept in the model as the index of the chosen one.

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>

#include "gui/GuiTest.h"
#include "ui/RadioIndexValidator.h"

TEST(RadioIndexValidator, TheChosenButtonIsTheModelsIndexBothWays)
{
    int index = 2;
    wxDialog dlg(GuiTest::HiddenFrame(), wxID_ANY, "Radios");
    wxRadioButton* radios[3];
    // Every button is bound to the same int with its own position. wxRB_GROUP on the first button
    // joins the three into one group, so checking one clears the others.
    for (int i = 0; i < 3; ++i)
        radios[i] = new wxRadioButton(&dlg, wxID_ANY, wxString::Format("%d", i), wxDefaultPosition, wxDefaultSize,
                                      i == 0 ? wxRB_GROUP : 0, RadioIndexValidator(&index, i));
    ASSERT_TRUE(dlg.TransferDataToWindow());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(radios[i]->GetValue(), i == 2) << i;

    radios[1]->SetValue(true);
    ASSERT_TRUE(dlg.Validate());
    // Checking button 1 and saving writes its position, 1, into index.
    ASSERT_TRUE(dlg.TransferDataFromWindow());
    EXPECT_EQ(index, 1);

    index = 0;
    ASSERT_TRUE(dlg.TransferDataToWindow());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(radios[i]->GetValue(), i == 0) << i;
}
