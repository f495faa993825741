/*
 * Tests four hand-drawn static controls, each created on a hidden frame and driven through its
 * setters or synthetic mouse events. Each test checks either the state the control keeps or the
 * pixels it draws. RenderToImage hands a memory DC over a white bitmap to the control's Render and
 * returns the result as an image. CountPixels, IsBlack and IsWhite then compare exact RGB values,
 * so a blended edge pixel counts as no colour at all. LinkTarget receives the link control's
 * notifications and counts them.
 */
#include <functional>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "gui/GuiTest.h"
#include "ui/ColorStatic.h"
#include "ui/FontStatic.h"
#include "ui/LinkStatic.h"
#include "ui/MyPictureCtrl.h"

namespace {

// Renders into a white bitmap and returns the image.
wxImage RenderToImage(const wxSize& size, const std::function<void(wxDC&)>& render)
{
    wxBitmap bitmap(size.x, size.y);
    {
        // The DC lives in its own scope so that it releases the bitmap before ConvertToImage reads
        // it.
        wxMemoryDC dc(bitmap);
        // Clearing to white gives every pixel the render leaves alone a known value, which the
        // pixel counts and the IsWhite checks rely on.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        render(dc);
    }
    return bitmap.ConvertToImage();
}

// The area is inclusive: wxRect(0, 0, 200, 40) has GetRight() 199 and GetBottom() 39, so the loops
// visit 200 x 40 pixels.
int CountPixels(const wxImage& image, const wxColour& colour, const wxRect& area)
{
    int n = 0;
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                ++n;
    return n;
}

bool IsBlack(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

// Counts each WM_LINKCLICKED it receives and keeps the id of the last one, which the LinkStatic
// test compares with the link's id 1222.
class LinkTarget : public wxWindow {
public:
    explicit LinkTarget(wxWindow* parent) : wxWindow(parent, wxID_ANY)
    {
        Bind(WM_LINKCLICKED, [this](wxCommandEvent& e) {
            ++clicks;
            lastId = e.GetId();
        });
    }
    int clicks = 0;
    int lastId = 0;
};

}

TEST(ColorStatic, TextColourChangesAtRunTime)
{
    auto* s = new CColorStatic(GuiTest::HiddenFrame(), 1300, "42");
    EXPECT_EQ(s->GetTextColor(), *wxBLACK);
    // SetTextColor must also set the window's foreground colour, as the third check shows.
    s->SetTextColor(*wxRED);
    EXPECT_EQ(s->GetTextColor(), *wxRED);
    EXPECT_EQ(s->GetForegroundColour(), *wxRED);
    s->Destroy();
}

TEST(FontStatic, StyleBitsSwitchOnAndAlignmentIsReplaced)
{
    auto* s = new CFontStatic(GuiTest::HiddenFrame(), 1301, "Note");
    // look is a reference into the control, so it reflects each later SetStyle without being
    // fetched again.
    const CFontStatic::Appearance& look = s->GetAppearance();
    EXPECT_EQ(look.align, CFontStatic::Align::Left);
    EXPECT_EQ(look.faceName, "MS Sans Serif");
    EXPECT_EQ(look.height, 8);

    s->SetStyle(0x21);
    EXPECT_TRUE(look.bold);
    EXPECT_EQ(look.align, CFontStatic::Align::Centre);
    // Style bits only switch on: bold from the earlier 0x21 survives a call without bit 0x01,
    // while the alignment bits replace the old alignment.
    s->SetStyle(0x80);
    EXPECT_TRUE(look.bold);  // never switched off
    EXPECT_EQ(look.align, CFontStatic::Align::Right);
    // 0x0E sets italic, underline and strikeout between its three bits and no alignment bit, so
    // alignment falls back to Left.
    s->SetStyle(0x0E);
    EXPECT_TRUE(look.italic && look.underline && look.strikeout);
    EXPECT_EQ(look.align, CFontStatic::Align::Left);
    EXPECT_FALSE(look.antialiased);

    const wxFont font = s->MakeFont();
    // Bold is expected to come out as weight 900.
    EXPECT_EQ(font.GetNumericWeight(), 900);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(font.GetUnderlined());
    EXPECT_TRUE(font.GetStrikethrough());
    s->Destroy();
}

TEST(FontStatic, DisabledPaintsGreyAndEnablingRestoresTheLook)
{
    auto* s = new CFontStatic(GuiTest::HiddenFrame(), 1302, "WWWW MMMM", wxDefaultPosition, wxSize(200, 40));
    s->SetTextColor(*wxBLUE);
    s->SetBackColor(*wxWHITE);
    s->SetStyle(0x01);
    const wxRect all(0, 0, 200, 40);
    // Renders anew on each call, so every image reflects the control's state at that moment.
    auto render = [&] { return RenderToImage(all.GetSize(), [&](wxDC& dc) { s->Render(dc, all); }); };

    const wxImage enabled = render();
    EXPECT_GT(CountPixels(enabled, *wxBLUE, all), 0);

    // Disabling replaces the text colour with grey 0x808080 in the appearance itself, not just in
    // the drawing.
    s->Enable(false);
    EXPECT_EQ(s->GetAppearance().textColour, wxColour(0x80, 0x80, 0x80));
    const wxImage disabled = render();
    EXPECT_EQ(CountPixels(disabled, *wxBLUE, all), 0);
    EXPECT_GT(CountPixels(disabled, wxColour(0x80, 0x80, 0x80), all), 0);

    // Enabling must bring back the blue set before and keep the bold bit from SetStyle(0x01).
    s->Enable(true);
    EXPECT_EQ(s->GetAppearance().textColour, *wxBLUE);
    EXPECT_TRUE(s->GetAppearance().bold);
    EXPECT_GT(CountPixels(render(), *wxBLUE, all), 0);
    s->Destroy();
}

TEST(FontStatic, AmpersandIsShownAsWritten)
{
    // No mnemonic processing: "&" stays a character and underlines nothing.
    auto* plain = new CFontStatic(GuiTest::HiddenFrame(), 1303, "A&B", wxDefaultPosition, wxSize(200, 30));
    auto* doubled = new CFontStatic(GuiTest::HiddenFrame(), 1304, "A&&B", wxDefaultPosition, wxSize(200, 30));
    const wxRect all(0, 0, 200, 30);
    auto ink = [&](CFontStatic* s) {
        s->SetBackColor(*wxWHITE);
        const wxImage image = RenderToImage(all.GetSize(), [&](wxDC& dc) { s->Render(dc, all); });
        // Ink is every pixel not exactly white. Shown as written, "A&&B" has one character more
        // than "A&B", so it must leave more ink.
        return all.width * all.height - CountPixels(image, *wxWHITE, all);
    };
    EXPECT_LT(ink(plain), ink(doubled));
    plain->Destroy();
    doubled->Destroy();
}

TEST(LinkStatic, ReleaseTellsTheTargetOnce)
{
    wxWindow* frame = GuiTest::HiddenFrame();
    auto* link = new CLinkStatic(frame, 1222, "Note");
    auto* target = new LinkTarget(frame);

    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetEventObject(link);
    // Without a target, a left-up must be dropped quietly.
    link->GetEventHandler()->ProcessEvent(up);  // no target yet: nothing happens
    EXPECT_EQ(target->clicks, 0);

    link->SetTarget(target);
    link->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(target->clicks, 1);
    EXPECT_EQ(target->lastId, 1222);
    // A left-down alone reports nothing; only the following left-up counts.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    link->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(target->clicks, 1);
    link->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(target->clicks, 2);

    target->Destroy();
    // This only has to run through, since the destroyed target can no longer be asked.
    link->GetEventHandler()->ProcessEvent(up);  // the target is gone: no call into it
    link->Destroy();
}

TEST(MyPictureCtrl, LogoBitsBecomePixels)
{
    auto* pic = new CMyPictureCtrl(GuiTest::HiddenFrame(), 1288);
    // Logo layout as traced by the checks below: 128 bytes per band of 8 rows, one byte per
    // column, bit n is row n of the band. It is drawn at (1, 1) inside a one-pixel frame. For
    // example, byte 1 = 0x80 is column 1, row 7, which lands at pixel (2, 8).
    std::vector<uint8_t> logo(CMyPictureCtrl::kLogoBytes, 0);
    logo[0] = 0x01;
    logo[1] = 0x80;
    // 0x03 at byte 127 sets rows 0 and 1 of column 127, which are pixels (128, 1) and (128, 2).
    logo[127] = 0x03;
    // Byte 128 starts band 1, so its bit 0 is row 8, pixel (1, 9).
    logo[128] = 0x01;
    // The last band: rows 40 .. 47, of which only 40 .. 43 are shown.
    for (size_t c = 0; c < 128; ++c)
        logo[5 * 128 + c] = 0xFF;
    pic->SetData(logo);
    const wxImage image = RenderToImage(wxSize(140, 60), [&](wxDC& dc) { pic->Render(dc); });

    EXPECT_TRUE(IsBlack(image, 1, 1));  // byte 0 bit 0
    EXPECT_TRUE(IsWhite(image, 1, 2));
    EXPECT_TRUE(IsBlack(image, 2, 8));  // byte 1 bit 7
    EXPECT_TRUE(IsWhite(image, 2, 1));
    EXPECT_TRUE(IsBlack(image, 128, 1));  // column 127
    EXPECT_TRUE(IsBlack(image, 128, 2));
    EXPECT_TRUE(IsBlack(image, 1, 9));   // band 1, row 8
    EXPECT_TRUE(IsBlack(image, 5, 44));  // row 43, the last shown
    EXPECT_TRUE(IsWhite(image, 5, 40));  // row 39 of band 4, clear
    // The frame and nothing below it: rows 44 .. 47 of the logo are not shown.
    EXPECT_TRUE(IsBlack(image, 0, 0));
    // The frame spans x 0 .. 129 and y 0 .. 45 around a 128 x 44 picture, so (129, 45) is its
    // lower right corner.
    EXPECT_TRUE(IsBlack(image, 129, 45));
    for (int x = 1; x < 129; ++x) {
        EXPECT_TRUE(IsBlack(image, x, 45)) << x;  // the frame's bottom line
        EXPECT_TRUE(IsWhite(image, x, 46)) << x;
        EXPECT_TRUE(IsWhite(image, x, 48)) << x;
    }
    pic->Destroy();
}

TEST(MyPictureCtrl, EmptyLogoShowsTheHint)
{
    auto* pic = new CMyPictureCtrl(GuiTest::HiddenFrame(), 1288);
    std::vector<uint8_t> logo(CMyPictureCtrl::kLogoBytes, 0xFF);
    pic->SetData(logo);
    // An empty vector clears the logo that was set before, as GetData shows.
    pic->SetData({});
    EXPECT_TRUE(pic->GetData().empty());
    const wxImage image = RenderToImage(wxSize(130, 46), [&](wxDC& dc) { pic->Render(dc); });
    const wxRect inside(1, 1, 128, 44);
    const int white = CountPixels(image, *wxWHITE, inside);
    EXPECT_LT(white, inside.width * inside.height);      // some text was drawn
    // The hint counts as grey because not one pixel inside the frame is pure black.
    EXPECT_EQ(CountPixels(image, *wxBLACK, inside), 0);  // in grey, not black
    EXPECT_TRUE(IsBlack(image, 0, 0));

    // The hint is shown whole: nothing of it falls on the frame or beyond,
    // in the font the control has in a dialog.
    const wxImage wide = RenderToImage(wxSize(200, 80), [&](wxDC& dc) { pic->Render(dc); });
    int outside = 0;
    for (int y = 0; y < wide.GetHeight(); ++y)
        for (int x = 0; x < wide.GetWidth(); ++x) {
            if (inside.Contains(x, y))
                continue;
            // With the inside skipped, this is the frame ring, which must stay black; every pixel
            // beyond it must stay white.
            const bool frame = x <= 129 && y <= 45;
            outside += frame ? !IsBlack(wide, x, y) : !IsWhite(wide, x, y);
        }
    EXPECT_EQ(outside, 0);
    EXPECT_LT(CountPixels(wide, *wxWHITE, inside), inside.width * inside.height);
    pic->Destroy();
}

TEST(MyPictureCtrl, KeepsAtMostOneLogo)
{
    auto* pic = new CMyPictureCtrl(GuiTest::HiddenFrame(), 1288);
    std::vector<uint8_t> big(1000, 0x55);
    pic->SetData(big);
    // A longer input is cut to kLogoBytes rather than refused.
    EXPECT_EQ(pic->GetData().size(), CMyPictureCtrl::kLogoBytes);
    // A null pointer clears the logo even with a non-zero length.
    pic->SetData(nullptr, 20);
    EXPECT_TRUE(pic->GetData().empty());
    pic->Destroy();
}
