/*
 * Tests ResizeManager, which records controls with anchor flags and places them again when their
 * parent's client area changes, together with its ResizeGrip. PlaceRect is checked on its own
 * against a table of cases. The window tests register controls on a 400 x 300 panel, resize it
 * through ResizeTo, and read the controls' rectangles back. Registering the first control also
 * creates the grip, and the manager's entries, erase region and clipping decide which parts of the
 * background get painted.
 */
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/region.h>

#include "gui/GuiTest.h"
#include "ui/ResizeManager.h"

namespace {

using RM = ResizeManager;

// One PlaceRect case: the anchor flags, the rectangle recorded at a 400 x 300 client size, the new
// client size and the expected rectangle.
struct PlaceCase {
    const char* what;
    uint8_t anchor;
    wxRect recorded;  // in a 400 x 300 client area
    wxSize newSize;
    wxRect expected;
};

// clang-format off
const PlaceCase kPlaceCases[] = {
    {"left fixed + right follows stretches", RM::LeftFixed | RM::RightFollows, {10, 20, 100, 30}, {500, 300},
     {10, 20, 200, 30}},
    {"right follows + keep width moves right", RM::RightFollows | RM::KeepWidth, {10, 20, 100, 30}, {500, 300},
     {110, 20, 100, 30}},
    {"no flags scales by percent", 0, {100, 30, 100, 60}, {600, 450}, {150, 45, 150, 90}},
    {"scaled edges truncated", 0, {390, 0, 5, 10}, {599, 300}, {584, 0, 7, 10}},
    {"grows in both directions", RM::LeftFixed | RM::TopFixed | RM::RightFollows | RM::BottomFollows,
     {10, 20, 100, 50}, {450, 340}, {10, 20, 150, 90}},
    {"follows the lower right corner",
     RM::RightFollows | RM::BottomFollows | RM::KeepWidth | RM::KeepHeight, {300, 250, 80, 25}, {350, 280},
     {250, 230, 80, 25}},
    {"follows the bottom edge", RM::LeftFixed | RM::BottomFollows | RM::KeepWidth | RM::KeepHeight,
     {10, 250, 80, 25}, {600, 200}, {10, 150, 80, 25}},
    {"stretches along the bottom", RM::LeftFixed | RM::RightFollows | RM::BottomFollows | RM::KeepHeight,
     {10, 250, 300, 25}, {350, 320}, {10, 270, 250, 25}},
    {"keep height without bottom flag keeps the current bottom", RM::LeftFixed | RM::KeepHeight,
     {10, 100, 50, 20}, {400, 600}, {10, 100, 50, 20}},
};
// clang-format on

}

TEST(ResizeManager, PlacesByAnchorFlags)
{
    for (const PlaceCase& c : kPlaceCases) {
        SCOPED_TRACE(c.what);
        RM::Entry e;
        e.anchor = c.anchor;
        e.width = 400;
        e.height = 300;
        e.rect = c.recorded;
        // With no flags, each edge scales and is truncated: 390 × 599 / 400 = 584.0 gives x 584,
        // and 395 × 599 / 400 = 591.5 gives a right edge of 591, so the width is 7. Cases that
        // keep their size move by the change in client size: 400 to 350 and 300 to 280 shift
        // (300,250) to (250,230).
        EXPECT_EQ(RM::PlaceRect(e, c.recorded, c.newSize.x, c.newSize.y), c.expected);
    }
}

TEST(ResizeManager, ZeroRecordedSizeDoesNotDivide)
{
    RM::Entry e;
    e.rect = wxRect(10, 10, 40, 20);
    // Width and height stay at the Entry's defaults, and the test expects the rectangle back
    // unchanged instead of a division by the recorded size.
    EXPECT_EQ(RM::PlaceRect(e, e.rect, 300, 200), e.rect);
}

class ResizeManagerWindow : public testing::Test {
protected:
    void SetUp() override
    {
        panel = new wxPanel(GuiTest::HiddenFrame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        ASSERT_EQ(panel->GetClientSize(), wxSize(400, 300));
    }
    void TearDown() override { panel->Destroy(); }

    void ResizeTo(int w, int h)
    {
        panel->SetSize(w, h);
        // SetUp asserts that client size and window size match, so the size just set is the size
        // passed on.
        manager.MoveControls(panel->GetClientSize());
    }

    wxPanel* panel = nullptr;
    ResizeManager manager;
};

TEST_F(ResizeManagerWindow, FirstRegistrationMakesTheGripInTheCorner)
{
    auto* ok = new wxButton(panel, 5100, "OK", wxPoint(300, 250), wxSize(80, 25));
    EXPECT_FALSE(manager.IsGripCreated());
    // The first AddControl also creates the grip and registers it ahead of the button, with
    // keepBackground set.
    manager.AddControl(ok, RM::TopFixed | RM::RightFollows | RM::KeepWidth | RM::KeepHeight, panel);
    ASSERT_TRUE(manager.IsGripCreated());
    ASSERT_NE(manager.GetGrip(), nullptr);
    ASSERT_EQ(manager.GetEntries().size(), 2u);  // the grip first, then the button
    EXPECT_EQ(manager.GetEntries()[0].control.get(), manager.GetGrip());
    EXPECT_TRUE(manager.GetEntries()[0].keepBackground);

    for (const wxSize size : {wxSize(500, 400), wxSize(320, 260), wxSize(640, 480), wxSize(400, 300)}) {
        ResizeTo(size.x, size.y);
        // The grip stays a 12 x 12 square in the lower right corner through shrinking and growing.
        EXPECT_EQ(manager.GetGrip()->GetRect(), wxRect(size.x - 12, size.y - 12, 12, 12)) << size.x;
    }
    ResizeTo(450, 300);
    // RightFollows with KeepWidth moves the button by the 50-pixel width change, so x 300 becomes
    // 350.
    EXPECT_EQ(ok->GetRect(), wxRect(350, 250, 80, 25));
}

TEST_F(ResizeManagerWindow, ProportionalControlsComeBackAfterShrinkAndGrow)
{
    // A drag is many small steps; proportional controls must not creep.
    auto* box = new wxPanel(panel, 1200, wxPoint(100, 70), wxSize(133, 61));
    manager.AddControl(box, 0, panel);
    const wxRect start = box->GetRect();
    for (int step = 1; step <= 40; ++step)
        ResizeTo(400 - step, 300 - step);
    EXPECT_LT(box->GetRect().x, start.x);
    for (int step = 39; step >= 0; --step)
        ResizeTo(400 - step, 300 - step);
    EXPECT_EQ(box->GetRect(), start);
    ResizeTo(600, 450);
    // At 600 x 450 every edge scales by 1.5 and is truncated: x 100 to 150, y 70 to 105, right 233
    // to 349.5 to 349, bottom 131 to 196.5 to 196. That gives width 199 and height 91.
    EXPECT_EQ(box->GetRect(), wxRect(150, 105, 199, 91));
}

TEST_F(ResizeManagerWindow, UnchangedRectangleIsNotMoved)
{
    auto* label = new wxPanel(panel, 1201, wxPoint(10, 10), wxSize(50, 20));
    manager.AddControl(label, RM::LeftFixed | RM::TopFixed | RM::KeepWidth | RM::KeepHeight, panel);
    RM::Entry& entry = manager.GetEntries().back();
    // MoveControl returns false when the placed rectangle equals the current one and leaves the
    // entry's recorded width at 400. The grip has to move, so it returns true and records 500.
    EXPECT_FALSE(manager.MoveControl(entry, 500, 400));
    EXPECT_EQ(entry.width, 400);  // still scaling from the state of the last move
    EXPECT_TRUE(manager.MoveControl(manager.GetEntries().front(), 500, 400));
    EXPECT_EQ(manager.GetEntries().front().width, 500);
}

TEST_F(ResizeManagerWindow, RegistrationNeedsControlAndParent)
{
    // A null control or a null parent is refused, and a refused call creates no grip.
    manager.AddControl(static_cast<wxWindow*>(nullptr), 0, panel);
    manager.AddControl(new wxPanel(panel, 1202), 0, nullptr);
    EXPECT_FALSE(manager.IsGripCreated());
    EXPECT_TRUE(manager.GetEntries().empty());
}

TEST_F(ResizeManagerWindow, ADestroyedControlIsLeftOut)
{
    auto* gone = new wxPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(50, 20));
    auto* kept = new wxPanel(panel, wxID_ANY, wxPoint(10, 40), wxSize(50, 20));
    manager.AddControl(gone, RM::LeftFixed | RM::TopFixed | RM::RightFollows, panel);
    manager.AddControl(kept, RM::LeftFixed | RM::TopFixed | RM::RightFollows, panel);
    gone->Destroy();
    ResizeTo(440, 300);  // the control is gone: nothing to move, no crash
    // RightFollows widens the remaining panel by the 40-pixel growth: 50 + 40 = 90.
    EXPECT_EQ(kept->GetSize().x, 90);
}

TEST_F(ResizeManagerWindow, EraseRegionLeavesOutControlsThatDoNotKeepTheBackground)
{
    auto* list = new wxPanel(panel, 1204, wxPoint(10, 10), wxSize(100, 100));
    auto* group = new wxPanel(panel, 1205, wxPoint(200, 10), wxSize(100, 100));
    auto* hidden = new wxPanel(panel, 1206, wxPoint(10, 150), wxSize(50, 50));
    hidden->Hide();
    // list is shown and not marked to keep its background, so its area leaves the region. group
    // passes true and hidden is not shown, so both stay in it.
    manager.AddControl(list, 0x0F, panel);
    manager.AddControl(group, 0x2D, panel, true);
    manager.AddControl(hidden, 0x0F, panel);
    const wxRegion region = manager.EraseRegion();
    EXPECT_EQ(region.Contains(wxPoint(50, 50)), wxOutRegion);
    EXPECT_EQ(region.Contains(wxPoint(250, 50)), wxInRegion);
    EXPECT_EQ(region.Contains(wxPoint(30, 170)), wxInRegion);
    EXPECT_EQ(region.Contains(wxPoint(395, 295)), wxInRegion);  // the grip keeps its background

    // Erasing through the clipping region leaves the list's pixels alone.
    wxBitmap bitmap(400, 300);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Clipping to the same region makes the black fill skip the list: its pixel keeps red 255
        // while the group's pixel turns 0.
        manager.ExcludeControls(dc);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(0, 0, 400, 300);
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(image.GetRed(50, 50), 255);
    EXPECT_EQ(image.GetRed(250, 50), 0);
}

TEST_F(ResizeManagerWindow, DraggingTheGripSizesTheParent)
{
    manager.Create(panel);
    ResizeGrip* grip = manager.GetGrip();
    ASSERT_NE(grip, nullptr);
    grip->BeginDrag(wxPoint(1000, 800));
    EXPECT_TRUE(grip->IsDragging());
    // Each DragTo sizes the panel by the offset from the BeginDrag point, not from the last move:
    // (+30,-20) gives 430 x 280, then (+10,+50) gives 410 x 350.
    grip->DragTo(wxPoint(1030, 780));
    EXPECT_EQ(panel->GetSize(), wxSize(430, 280));
    grip->DragTo(wxPoint(1010, 850));
    EXPECT_EQ(panel->GetSize(), wxSize(410, 350));
    grip->EndDrag();
    // After EndDrag, further moves change nothing.
    grip->DragTo(wxPoint(900, 700));
    EXPECT_EQ(panel->GetSize(), wxSize(410, 350));

    // The mouse handlers do the same through events.
    wxMouseEvent up(wxEVT_LEFT_UP);
    grip->GetEventHandler()->ProcessEvent(up);
    EXPECT_FALSE(grip->IsDragging());
}

TEST(ResizeGrip, DrawsDotsInTheLowerRightCorner)
{
    wxBitmap bitmap(40, 40);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    ResizeGrip::DrawGrip(dc, wxSize(40, 40));
    // The bitmap is taken out of the DC before ConvertToImage reads it.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    int marked = 0, markedTopLeft = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool white = image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 &&
                               image.GetBlue(x, y) == 255;
            if (!white) {
                ++marked;
                if (x < 20 && y < 20)
                    ++markedTopLeft;
            }
        }
    // Something is drawn, and none of it falls in the top-left quarter.
    EXPECT_GT(marked, 0);
    EXPECT_EQ(markedTopLeft, 0);
}
