/*
 * Renders a CMyDiagramCtrl into memory bitmaps and reads pixels back to check several things: how
 * values map to rows, how the channel and cursor lists treat bad indexes, how much history a
 * channel keeps, and what the plot, grid, disabled text and marker lines paint. Render is the only
 * way to get pixels, and At and ColumnHas read them. Each fixture test builds a fresh control on
 * the shared hidden frame and destroys it afterwards.
 */
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "gui/GuiTest.h"
#include "ui/MyDiagramCtrl.h"

namespace {

const wxColour kRed(255, 0, 0);
const wxColour kBlue(0, 0, 255);

// Draws the chart into a bitmap of `size` and returns the picture.
wxImage Render(CMyDiagramCtrl& chart, wxSize size)
{
    wxBitmap bitmap(size);
    {
        // The DC lives only inside this block, so the bitmap is released from it before
        // ConvertToImage reads it back.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        chart.Draw(dc, wxRect(size));
    }
    return bitmap.ConvertToImage();
}

wxColour At(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Used where a line's row is not known: any row of column x in that exact colour counts.
bool ColumnHas(const wxImage& image, int x, const wxColour& colour)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        if (At(image, x, y) == colour)
            return true;
    return false;
}

struct ChartFixture : ::testing::Test {
    ChartFixture() : chart(new CMyDiagramCtrl(GuiTest::HiddenFrame(), wxID_ANY)) {}
    // The chart has a parent window, so it is taken down through Destroy.
    ~ChartFixture() override { chart->Destroy(); }
    CMyDiagramCtrl* chart;
};

}

TEST(StripChartGeometry, ValuesMapFromTheBottomRowUp)
{
    // For plot (1,1,100,50) the bottom row is 50. A value at full scale rises by the plot's
    // height, 50 rows, to row 0. Twice full scale lands above plot.y.
    const wxRect plot(1, 1, 100, 50);
    EXPECT_EQ(CMyDiagramCtrl::ValueY(plot, 0, 100), plot.GetBottom());
    EXPECT_EQ(CMyDiagramCtrl::ValueY(plot, 100, 100), plot.GetBottom() - 50);
    EXPECT_LT(CMyDiagramCtrl::ValueY(plot, 200, 100), plot.y);               // leaves the plot
    // With full scale 0, the value 10 moves 10 × 50 = 500 rows up, as if the full scale were 1.
    EXPECT_EQ(CMyDiagramCtrl::ValueY(plot, 10, 0), plot.GetBottom() - 500);  // no division by zero
}

using StripChart = ChartFixture;

TEST_F(StripChart, IndexesBeyondTheListsAreIgnoredAndEmptyChannelsReadMinusOne)
{
    // Each list holds one entry, so channel indexes 5 and -1 and cursor index 1 below must change
    // nothing. An entry never given a value reads -1.
    const int a = chart->AddChannel("A", kRed, CMyDiagramCtrl::Solid);
    const int m = chart->AddCursor("max", kBlue, CMyDiagramCtrl::Dotted);
    EXPECT_EQ(chart->GetChannel(a)->GetValue(), -1);
    EXPECT_EQ(chart->GetCursor(m)->GetValue(), -1);
    chart->AddValue(5, 3);
    chart->AddValue(-1, 3);
    chart->SetCursorValue(1, 3);
    chart->AddValue(a, 7);
    chart->SetCursorValue(m, 9);
    EXPECT_EQ(chart->GetChannel(a)->GetValue(), 7);
    EXPECT_EQ(chart->GetCursor(m)->GetValue(), 9);
    EXPECT_EQ(chart->GetChannel(1), nullptr);
}

TEST_F(StripChart, HistoryKeepsAThousandThenThePlotWidthOnceTheLegendIsDrawn)
{
    const int a = chart->AddChannel("UB in", kRed, CMyDiagramCtrl::Solid);
    for (int i = 0; i < 1200; ++i)
        chart->AddValue(a, i);
    // 1200 samples against a cap of 1000 drop the oldest 200, so the front is sample 200.
    EXPECT_EQ(chart->GetChannel(a)->History().size(), 1000u);
    EXPECT_EQ(chart->GetChannel(a)->History().front(), 200);

    chart->m_legend = true;
    Render(*chart, wxSize(400, 100));
    // Drawing the legend sets the limit to the plot width left beside it. The history is cut to
    // that width and keeps the newest sample, 1199.
    const size_t width = chart->GetHistoryLimit();
    EXPECT_LT(width, 398u);  // the plot less the legend strip
    EXPECT_GT(width, 300u);
    EXPECT_EQ(chart->GetChannel(a)->History().size(), width);
    EXPECT_EQ(chart->GetChannel(a)->History().back(), 1199);
}

TEST_F(StripChart, LinesRunOnePixelPerSampleFromTheLeftEdge)
{
    chart->m_fullScale = 100;
    const int a = chart->AddChannel("A", kRed, CMyDiagramCtrl::Solid);
    for (int i = 0; i < 50; ++i)
        chart->AddValue(a, 0);
    // In a 200 x 60 render the border takes column 0 and row 59, so the plot starts at (1,1) and
    // value 0 sits on its bottom row, 58. The 50 samples fill columns 1 to 50, one pixel each.
    const wxImage image = Render(*chart, wxSize(200, 60));
    // Border black, plot dark green, the zero line on the bottom row.
    EXPECT_EQ(At(image, 0, 30), *wxBLACK);
    EXPECT_EQ(At(image, 100, 59), *wxBLACK);
    EXPECT_EQ(At(image, 100, 10), CMyDiagramCtrl::kPlotBackground);
    EXPECT_EQ(At(image, 1, 58), kRed);
    EXPECT_EQ(At(image, 40, 58), kRed);
    EXPECT_FALSE(ColumnHas(image, 120, kRed));  // past the newest sample
}

TEST_F(StripChart, DisabledChartShowsOnlyGridAndText)
{
    chart->m_grid = true;
    chart->m_disabled = true;
    chart->m_disabledText = "No measurements";
    const int a = chart->AddChannel("A", kRed, CMyDiagramCtrl::Solid);
    for (int i = 0; i < 50; ++i)
        chart->AddValue(a, 50);
    const wxImage image = Render(*chart, wxSize(200, 60));
    // While disabled, no channel line may appear in any plot column, yet the grid and the text in
    // m_labelColour still draw.
    for (int x = 1; x < 199; ++x)
        ASSERT_FALSE(ColumnHas(image, x, kRed)) << x;
    EXPECT_EQ(At(image, 1, 5), CMyDiagramCtrl::kGridColour);  // the grid's left line
    bool label = false;
    for (int x = 1; x < 199 && !label; ++x)
        label = ColumnHas(image, x, chart->m_labelColour);
    EXPECT_TRUE(label);
}

TEST_F(StripChart, MarkerLinesDrawOnlyWhenSwitchedOn)
{
    chart->m_fullScale = 100;
    chart->AddChannel("A", kRed, CMyDiagramCtrl::Solid);
    const int m = chart->AddCursor("max", kBlue, CMyDiagramCtrl::Solid);
    chart->SetCursorValue(m, 50);
    const wxRect plot(1, 1, 198, 58);
    // This is the plot rectangle of a 200 x 60 render inside its one-pixel border, so y is the row
    // of cursor value 50 at full scale 100.
    const int y = CMyDiagramCtrl::ValueY(plot, 50, 100);
    EXPECT_NE(At(Render(*chart, wxSize(200, 60)), 100, y), kBlue);
    chart->m_markerLines = true;
    EXPECT_EQ(At(Render(*chart, wxSize(200, 60)), 100, y), kBlue);
}
