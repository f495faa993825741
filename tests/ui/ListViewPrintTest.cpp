/*
 * Lays a report-style list control out on printed pages and draws them, here on a white 1000 x
 * 1300 bitmap at 150 ppi instead of a printer. Begin gives CListViewPrint the two header texts and
 * the list. Layout then works out the rectangles, line heights, rows per page and page count from
 * the DC, page size and resolution, and DrawPage renders one page. The tests read that geometry
 * back or count dark pixels inside it. ListViewPrintout wraps the same object for printing, and
 * Print shows the print dialog first.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/printdlg.h>

#include "gui/GuiTest.h"
#include "ui/ListViewPrint.h"

namespace {

// A page of 1000 x 1300 printer pixels at 150 pixels per inch.
const wxSize kPage(1000, 1300);
constexpr int kPpi = 150;

class ListViewPrintTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The columns are 40, 120 and 200 screen pixels wide; the column test scales these widths
        // into printer pixels.
        list = new wxListCtrl(GuiTest::HiddenFrame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 300), wxLC_REPORT);
        list->AppendColumn("Nr", wxLIST_FORMAT_LEFT, 40);
        list->AppendColumn("Event", wxLIST_FORMAT_LEFT, 120);
        list->AppendColumn("Text", wxLIST_FORMAT_LEFT, 200);
        // Cleared white, so that only what DrawPage puts down counts as ink.
        bitmap = wxBitmap(kPage.x, kPage.y);
        dc = std::make_unique<wxMemoryDC>(bitmap);
        dc->SetBackground(*wxWHITE_BRUSH);
        dc->Clear();
    }
    void TearDown() override
    {
        dc.reset();
        list->Destroy();
    }

    void Fill(int rows)
    {
        list->DeleteAllItems();
        for (int r = 0; r < rows; ++r) {
            const long i = list->InsertItem(r, wxString::Format("%d", r + 1));
            list->SetItem(i, 1, "Fire");
            list->SetItem(i, 2, "Zone 1 detector 2");
        }
    }

    // Dark pixels in an area of the rendered page.
    int Ink(const wxRect& area)
    {
        // The bitmap leaves the DC while it is converted and is then selected back, so later
        // drawing still reaches it.
        dc->SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        dc->SelectObject(bitmap);
        int n = 0;
        // Bounds are inclusive: GetBottom and GetRight are the last row and column, so a 600 x 5
        // area counts up to 3000 pixels.
        for (int y = area.y; y <= area.GetBottom(); ++y)
            for (int x = area.x; x <= area.GetRight(); ++x)
                if (image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128)
                    ++n;
        return n;
    }

    wxListCtrl* list = nullptr;
    wxBitmap bitmap;
    std::unique_ptr<wxMemoryDC> dc;
    CListViewPrint print;
};

}

TEST_F(ListViewPrintTest, PageLayoutFromMarginsAndFonts)
{
    Fill(3);
    print.Begin("Kestrel3", "event file", list);
    ASSERT_TRUE(print.Layout(*dc, kPage, kPpi));

    EXPECT_EQ(print.GetPageRect(), wxRect(0, 0, 1000, 1300));
    // Margins are 200 pixels left and right and 150 top and bottom: 1000 - 2 * 200 = 600 wide,
    // 1300 - 2 * 150 = 1000 high, with the bottom edge at 1150.
    EXPECT_EQ(print.GetPrintableRect(), wxRect(200, 150, 600, 1000));
    const int title = print.GetTitleLineHeight();
    const int footer = print.GetFooterLineHeight();
    const int row = print.GetRowLineHeight();
    // Fonts are sized for the printer: 12 points at 150 ppi is 25 pixels of
    // em height, so a line is somewhat taller.
    EXPECT_GE(title, 25);
    EXPECT_LT(title, 40);
    EXPECT_GT(title, footer);
    // The header takes two title lines at the top and the footer two footer lines at the bottom;
    // with a title of 30 and a footer of 20 the body is 1000 - 60 - 40 = 900 high.
    EXPECT_EQ(print.GetHeaderRect(), wxRect(200, 150, 600, 2 * title));
    EXPECT_EQ(print.GetFooterRect(), wxRect(200, 1150 - 2 * footer, 600, 2 * footer));
    EXPECT_EQ(print.GetBodyRect(), wxRect(200, 150 + 2 * title, 600, 1000 - 2 * title - 2 * footer));
    // One row height goes to the column titles, so a body of 900 with rows of 20 holds (900 - 20)
    // / 20 = 44 rows.
    EXPECT_EQ(print.GetRowsPerPage(), (print.GetBodyRect().height - row) / row);
    EXPECT_EQ(print.GetPageCount(), 1);
    EXPECT_EQ(print.GetColumnOrder(), (std::vector<int>{0, 1, 2}));
    EXPECT_GT(print.GetWidthScale(), 1.0);  // printer pixels are smaller than screen pixels
}

TEST_F(ListViewPrintTest, PagesHoldRowsPerPageRows)
{
    // Laid out once just to learn the rows per page, which the cases below take as fixed.
    Fill(1);
    print.Begin("a", "b", list);
    ASSERT_TRUE(print.Layout(*dc, kPage, kPpi));
    const int perPage = print.GetRowsPerPage();
    ASSERT_GT(perPage, 10);

    // clang-format off
    struct { int rows; int pages; } cases[] = {{0, 1}, {1, 1}, {perPage, 1}, {perPage + 1, 2}, {3 * perPage, 3}};
    // clang-format on
    for (const auto& c : cases) {
        // Zero rows still make one page; one row past a full page starts a second.
        Fill(c.rows);
        print.Begin("a", "b", list);
        ASSERT_TRUE(print.Layout(*dc, kPage, kPpi));
        EXPECT_EQ(print.GetPageCount(), c.pages) << c.rows << " rows";
    }
}

TEST_F(ListViewPrintTest, ColumnsAreScaledAndCutAtTheBodysEdge)
{
    // Column 2 is widened past the body and a fourth column added after it, so one column crosses
    // the edge and one starts beyond it.
    list->SetColumnWidth(2, 2000);
    list->AppendColumn("Beyond", wxLIST_FORMAT_LEFT, 80);
    Fill(2);
    print.Begin("a", "b", list);
    ASSERT_TRUE(print.Layout(*dc, kPage, kPpi));
    const double scale = print.GetWidthScale();
    const wxRect body = print.GetBodyRect();
    // Each cell is indented by 5 scaled pixels from its column's scaled left edge; the first
    // column ends at 40 scaled pixels.
    const int indent = static_cast<int>(5 * scale);

    const wxRect c0 = print.GetColumnRect(0);
    EXPECT_EQ(c0.x, body.x + indent);
    EXPECT_EQ(c0.GetRight() + 1, body.x + static_cast<int>(40 * scale));
    EXPECT_EQ(c0.y, body.y);
    EXPECT_EQ(c0.height, print.GetRowLineHeight());
    const wxRect c1 = print.GetColumnRect(1);
    EXPECT_EQ(c1.x, body.x + static_cast<int>(40 * scale) + indent);
    const wxRect c2 = print.GetColumnRect(2);
    EXPECT_EQ(c2.GetRight(), body.GetRight());   // crosses the edge: cut there
    EXPECT_EQ(print.GetColumnRect(3).width, 0);  // starts beyond: prints nothing
    EXPECT_EQ(print.GetColumnRect(4), wxRect());
}

TEST_F(ListViewPrintTest, PageShowsHeaderBarRowsAndFooter)
{
    // Laid out with one row to learn the rows per page, then filled with one more, so page 2 holds
    // exactly one row.
    Fill(1);
    print.Begin("a", "b", list);
    ASSERT_TRUE(print.Layout(*dc, kPage, kPpi));
    const int perPage = print.GetRowsPerPage();
    Fill(perPage + 1);
    print.Begin("Kestrel3", "event file", list);
    ASSERT_TRUE(print.Layout(*dc, kPage, kPpi));
    ASSERT_EQ(print.GetPageCount(), 2);

    print.DrawPage(*dc, 2);
    const wxRect header = print.GetHeaderRect();
    const wxRect footer = print.GetFooterRect();
    const int title = print.GetTitleLineHeight();
    const int row = print.GetRowLineHeight();
    const wxRect body = print.GetBodyRect();

    // The black bars: 5 pixels high, across the whole width.
    const int headerBar = header.y + title * 3 / 2;
    // A fully black bar has all width * 5 of its pixels dark; the pixel row just below it must
    // stay clear.
    EXPECT_EQ(Ink(wxRect(header.x, headerBar, header.width, 5)), header.width * 5);
    EXPECT_EQ(Ink(wxRect(header.x, headerBar + 5, header.width, 1)), 0);
    // The footer bar sits half a title line, not a footer line, below the footer's top.
    const int footerBar = footer.y + title / 2;
    EXPECT_EQ(Ink(wxRect(footer.x, footerBar, footer.width, 5)), footer.width * 5);
    // Header texts at the left and the right of the first line.
    EXPECT_GT(Ink(wxRect(header.x, header.y, 150, title)), 0);
    EXPECT_GT(Ink(wxRect(header.GetRight() - 150, header.y, 150, title)), 0);
    // "Page 2 of 2" at the right of the footer's last line, nothing at its left.
    const wxRect pageLine(footer.x, footer.GetBottom() + 1 - print.GetFooterLineHeight(), footer.width,
                          print.GetFooterLineHeight());
    EXPECT_GT(Ink(wxRect(pageLine.GetRight() - 200, pageLine.y, 200, pageLine.height)), 0);
    EXPECT_EQ(Ink(wxRect(pageLine.x, pageLine.y, 200, pageLine.height)), 0);
    // Titles, then the one row of page 2, then nothing.
    EXPECT_GT(Ink(wxRect(body.x, body.y, body.width, row)), 0);
    EXPECT_GT(Ink(wxRect(body.x, body.y + row, body.width, row)), 0);
    EXPECT_EQ(Ink(wxRect(body.x, body.y + 2 * row, body.width, body.height - 2 * row)), 0);
}

TEST_F(ListViewPrintTest, PageTooSmallForOneRowIsRefused)
{
    Fill(5);
    print.Begin("a", "b", list);
    // The body of a 600 x 420 page has no room for the column titles and one row, so Layout fails
    // and both counts are zero.
    EXPECT_FALSE(print.Layout(*dc, wxSize(600, 420), kPpi));
    EXPECT_EQ(print.GetPageCount(), 0);
    EXPECT_EQ(print.GetRowsPerPage(), 0);
}

TEST_F(ListViewPrintTest, PrintoutReportsPagesAndDrawsThem)
{
    Fill(5);
    print.Begin("a", "b", list);
    ListViewPrintout printout(print, "events");
    // The DC, page size and printer resolution are set by hand, as printing would set them, before
    // OnPreparePrinting lays the document out.
    printout.SetDC(dc.get());
    printout.SetPageSizePixels(kPage.x, kPage.y);
    printout.SetPPIPrinter(kPpi, kPpi);
    printout.OnPreparePrinting();
    ASSERT_TRUE(printout.IsLaidOut());
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, 1);
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));
    EXPECT_TRUE(printout.OnPrintPage(1));
    EXPECT_FALSE(printout.OnPrintPage(2));
    EXPECT_GT(Ink(print.GetBodyRect()), 0);

    // A page too small: at least one page is reported, and the document is
    // refused before anything is printed.
    ListViewPrintout small(print, "events");
    small.SetDC(dc.get());
    small.SetPageSizePixels(600, 420);
    small.SetPPIPrinter(kPpi, kPpi);
    // Although layout failed, the printout reports one page as its maximum, but HasPage(1) is
    // false and OnBeginDocument refuses the document.
    small.OnPreparePrinting();
    EXPECT_FALSE(small.IsLaidOut());
    small.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(maxPage, 1);
    EXPECT_FALSE(small.HasPage(1));
    EXPECT_FALSE(small.OnBeginDocument(1, 1));
}

TEST_F(ListViewPrintTest, CancelledDialogPrintsNothingAndSucceeds)
{
    Fill(3);
    std::string title;
    // Cancel is queued as the answer to the next modal dialog, and Print still returns true.
    GuiTest::AnswerNextModal(wxID_CANCEL, [&](wxDialog* d) { title = d->GetTitle().ToStdString(); });
    EXPECT_TRUE(print.Print("Kestrel3", "event file", "", list));
    EXPECT_EQ(GuiTest::PendingAnswers(), 0);  // the print dialog was shown
    GuiTest::TakeModalLog();
}

TEST_F(ListViewPrintTest, EmptyListStillShowsThePrintDialog)
{
    Fill(0);
    // With no rows, Print still shows the print dialog and returns true whether it is cancelled or
    // confirmed.
    for (int answer : {wxID_CANCEL, wxID_OK}) {
        bool printDialog = false;
        GuiTest::AnswerNextModal(
            answer, [&](wxDialog* d) { printDialog = dynamic_cast<wxPrintDialogBase*>(d) != nullptr; });
        EXPECT_TRUE(print.Print("Kestrel3", "event file", "", list)) << answer;
        EXPECT_TRUE(printDialog) << answer;
    }
    GuiTest::TakeModalLog();

    // Its document has one page: the header and, under the column titles, a
    // line saying that there are no events.
    ListViewPrintout printout(print, "events");
    printout.SetDC(dc.get());
    printout.SetPageSizePixels(kPage.x, kPage.y);
    printout.SetPPIPrinter(kPpi, kPpi);
    printout.OnPreparePrinting();
    EXPECT_TRUE(printout.IsLaidOut());
    EXPECT_EQ(print.GetPageCount(), 1);
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));
    EXPECT_TRUE(printout.OnPrintPage(1));
    const wxRect body = print.GetBodyRect();
    const int row = print.GetRowLineHeight();
    // The row after the column titles holds the line saying there are no events; below it the body
    // stays white.
    EXPECT_GT(Ink(wxRect(body.x, body.y + row, body.width, row)), 0);
    EXPECT_EQ(Ink(wxRect(body.x, body.y + 2 * row, body.width, body.height - 2 * row)), 0);
    EXPECT_GT(Ink(print.GetHeaderRect()), 0);
    // Without a list, Print returns false.
    EXPECT_FALSE(print.Print("a", "b", "", nullptr));
}
