// A spin control and a check box bound to a value through what they show
// of it: the value is taken only when the operator changed the control, so a
// value the control cannot show exactly stays as it is.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>

#include "gui/GuiTest.h"
#include "ui/ChoiceValidator.h"
#include "ui/KestrelDialog.h"

namespace {

struct ShownValueValidatorTest : testing::Test {
    ~ShownValueValidatorTest() override
    {
        dlg->Destroy();
        GuiTest::Yield();
    }

    KestrelDialog* dlg = new KestrelDialog(GuiTest::HiddenFrame(), wxID_ANY, "Shown values");
};

}

TEST_F(ShownValueValidatorTest, ASpinTakesItsNumberOnlyWhenTheOperatorChangedIt)
{
    // A stored number the spin (0..99) shows as its maximum.
    int stored = 0;
    std::vector<int> taken;
    auto* spin = new wxSpinCtrl(dlg, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 0, 99, 0);
    spin->SetValidator(SpinValidator([&] { return std::min(stored, 99); },
                                     [&](int value) {
                                         taken.push_back(value);
                                         stored = value;
                                     }));
    const struct {
        int stored;
        int shown;
        int set;  // what the operator sets; -1: the spin is left alone
        int after;
    } cases[] = {
        {150, 99, -1, 150},  // beyond the range: stays while the spin is left alone
        {150, 99, 99, 150},  // set to what it shows already: still nothing taken
        {150, 99, 40, 40},  {12, 12, 99, 99}, {12, 12, -1, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SCOPED_TRACE(c.set);
        stored = c.stored;
        taken.clear();
        ASSERT_TRUE(dlg->TransferDataToWindow());
        EXPECT_EQ(spin->GetValue(), c.shown);
        if (c.set >= 0)
            spin->SetValue(c.set);
        ASSERT_TRUE(dlg->TransferDataFromWindow());
        EXPECT_EQ(stored, c.after);
        EXPECT_EQ(taken.size(), c.after != c.stored ? 1u : 0u);
    }
}

TEST_F(ShownValueValidatorTest, ACheckBoxTakesItsStateOnlyWhenTheOperatorChangedIt)
{
    // The check shows bit 0 of a byte; taking its state rewrites the byte's
    // other bits as well, so a check left alone must not take it.
    uint8_t byte = 0;
    int takes = 0;
    auto* check = new wxCheckBox(dlg, wxID_ANY, "Bit 0", wxDefaultPosition, wxDefaultSize, 0,
                                 CheckValidator([&] { return (byte & 1) != 0; },
                                                [&](bool on) {
                                                    ++takes;
                                                    byte = on ? 1 : 0;
                                                }));
    const struct {
        uint8_t byte;
        bool shown;
        int set;  // 0 or 1 as the operator sets it; -1: left alone
        uint8_t after;
    } cases[] = {
        {0x41, true, -1, 0x41}, {0x41, true, 1, 0x41},   {0x41, true, 0, 0x00},
        {0x40, false, 1, 0x01}, {0x40, false, -1, 0x40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.byte});
        SCOPED_TRACE(c.set);
        byte = c.byte;
        takes = 0;
        ASSERT_TRUE(dlg->TransferDataToWindow());
        EXPECT_EQ(check->GetValue(), c.shown);
        if (c.set >= 0)
            check->SetValue(c.set == 1);
        ASSERT_TRUE(dlg->TransferDataFromWindow());
        EXPECT_EQ(byte, c.after);
        EXPECT_EQ(takes, c.set >= 0 && (c.set == 1) != c.shown ? 1 : 0);
    }
}
