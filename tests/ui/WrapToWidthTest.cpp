// Status lines are wrapped to the width of their control; a port's device
// path is one long word.

#include <gtest/gtest.h>

#include <memory>

#include <wx/stattext.h>

#include "gui/GuiTest.h"
#include "ui/WxText.h"

namespace {

TEST(WrapToWidth, BreaksAtBlanksAndInsideAWordOnlyWhenItIsWiderThanALine)
{
    std::unique_ptr<wxStaticText> window(new wxStaticText(GuiTest::HiddenFrame(), wxID_ANY, wxString()));
    const wxString download = "Start downloads the project plant.fat into the FAT on /dev/pts/0.";
    const wxString byId = "into /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0.";
    struct Case {
        wxString text;
        wxString fitting;  // the lines are as wide as this text
        wxString wrapped;  // empty: only the rules below are checked
        wxString firstLine;
    };
    // clang-format off
    const Case cases[] = {
        // The path fits a line of its own: it goes there whole, not "/" on
        // the first line and the rest on the next.
        {download, "Start downloads the project plant.fat into the FAT on /d",
         "Start downloads the project plant.fat into the FAT on\n/dev/pts/0.", ""},
        {download, download + " ", download, ""},
        // A path wider than a line fills the line up to its last break that fits.
        {byId, "into /dev/serial/by-id/usb-", "", "into /dev/serial/by-id/usb-"},
        {"/dev/serial/by-id/usb-FTDI", "/dev/seria", "", "/dev/"},
        // A word without a break place is cut where the line is full.
        {"ABCDEFGHIJKL", "ABCDE", "", "ABCDE"},
        {"first line\nsecond line", "first line and more", "first line\nsecond line", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " | " + c.fitting);
        const int width = window->GetTextExtent(c.fitting).x;
        const wxString out = WrapToWidth(*window, c.text, width);
        if (!c.wrapped.empty()) {
            EXPECT_EQ(out, c.wrapped);
        }
        const wxArrayString lines = wxSplit(out, '\n', '\0');
        if (!c.firstLine.empty()) {
            EXPECT_EQ(lines[0], c.firstLine);
        }
        wxString joined;
        for (const wxString& line : lines) {
            EXPECT_LE(window->GetTextExtent(line).x, width) << line;
            // Never a lone first character of a path ("/") at a line's end.
            EXPECT_FALSE(line.EndsWith(" /") || line == "/") << line;
            joined += line;
        }
        wxString compact = c.text;
        compact.Replace(" ", "");
        compact.Replace("\n", "");
        joined.Replace(" ", "");
        EXPECT_EQ(joined, compact);
    }
}

}
