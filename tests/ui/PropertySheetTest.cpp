/*
 * Checks CChildPropertyPage, a property page that can hold a nested notebook of child pages, and
 * CMyPropertySheet, which validates and saves its pages. RecordingPage stands in for a child page:
 * its validity and its answer to sibling queries are set at construction, and it counts how often
 * its data is taken. The tests add child pages and the placeholder before InitPage, which builds
 * the nested sheet.
 */
#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/statbox.h>

#include "gui/GuiTest.h"
#include "ui/ChildPropertyPage.h"
#include "ui/MyPropertySheet.h"

namespace {

// A child page that records what the sheet asked of it.
class RecordingPage : public CPropertyPage {
public:
    RecordingPage(wxWindow* parent, bool valid, long answer = 0)
        : CPropertyPage(parent), m_valid(valid), m_answer(answer)
    {
    }
    bool Validate() override { return m_valid; }
    bool TransferDataFromWindow() override
    {
        ++taken;
        return true;
    }
    long QuerySiblings(long, long) override { return m_answer; }

    int taken = 0;
    bool m_valid;
    long m_answer;
};

}

TEST(ChildPropertyPage, NestedSheetInsideAGroupBox)
{
    wxWindow* parent = GuiTest::HiddenFrame();
    auto* page = new CChildPropertyPage(parent, "Outputs", 1);
    page->SetPlaceholder(new wxStaticBox(page, wxID_ANY, "Relays", wxPoint(10, 20), wxSize(300, 200)));
    page->AddChildPage([](wxWindow* sheet) { return new RecordingPage(sheet, true); }, "A");
    page->AddChildPage([](wxWindow* sheet) { return new RecordingPage(sheet, true, 42); }, "B");
    page->InitPage();
    wxNotebook* sheet = page->GetNestedSheet();
    ASSERT_NE(sheet, nullptr);
    // The nested sheet is inset in the group box (10,20,300,200) by 12 at the left, right and
    // bottom and by 24 at the top: 10+12=22, 20+24=44, 300-24=276, 200-36=164.
    EXPECT_EQ(sheet->GetRect(), wxRect(22, 44, 276, 164));
    EXPECT_EQ(sheet->GetPageCount(), 2u);
    // Constructor argument 1 names the start page, B.
    EXPECT_EQ(sheet->GetSelection(), 1);  // the start page
    // B answers 42 and A answers 0, and the outer page returns 42.
    EXPECT_EQ(page->QuerySiblings(1, 2), 42);
    page->Destroy();
}

TEST(ChildPropertyPage, WithoutChildPagesItIsAPlainPage)
{
    auto* page = new CChildPropertyPage(GuiTest::HiddenFrame(), "Plain");
    page->InitPage();
    EXPECT_EQ(page->GetNestedSheet(), nullptr);
    EXPECT_TRUE(page->Validate());
    EXPECT_TRUE(page->TransferDataFromWindow());
    EXPECT_EQ(page->QuerySiblings(0, 0), 0);
    page->Destroy();
}

TEST(MyPropertySheet, AnInvalidChildPageKeepsTheSheetOpen)
{
    CMyPropertySheet sheet("System Onyx", GuiTest::HiddenFrame());
    auto* outer = new CChildPropertyPage(sheet.GetBookCtrl(), "Outputs");
    RecordingPage* child = nullptr;
    outer->AddChildPage(
        [&child](wxWindow* s) {
            child = new RecordingPage(s, false);
            return child;
        },
        "Relay");
    outer->InitPage();
    sheet.AddPage(outer, "Outputs");
    sheet.Finish();
    ASSERT_NE(child, nullptr);

    // One invalid child page makes SavePages fail for the whole sheet.
    EXPECT_FALSE(sheet.SavePages());
    child->m_valid = true;
    EXPECT_TRUE(sheet.SavePages());

    // OK reaches the child pages through the nested sheet; Cancel takes
    // nothing.
    const int before = child->taken;
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    sheet.GetEventHandler()->ProcessEvent(ok);
    EXPECT_EQ(child->taken, before + 1);
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    sheet.GetEventHandler()->ProcessEvent(cancel);
    EXPECT_EQ(child->taken, before + 1);
}
