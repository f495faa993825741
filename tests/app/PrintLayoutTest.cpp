// The printed project report and event list on paper of known sizes: a
// printer device context of the page's size (an SVG file at 300 dpi, which
// like a printer takes its resolution for its own and sizes fonts as the
// screen does) against the print preview, page for page. The test run
// repeats them under each font set that scripts/setup installs, with
// fontconfig restricted to that set (tests/app/extra.cmake).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <wx/cmndata.h>
#include <wx/dcsvg.h>
#include <wx/listctrl.h>
#include <wx/print.h>

#include "app/ReportPrintout.h"
#include "document/ProjectReport.h"
#include "gui/GuiTest.h"
#include "model/Daten.h"
#include "model/ProjectLoad.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "res/ResString.h"
#include "support/TestFiles.h"
#include "ui/ListViewPrint.h"

namespace {

constexpr int kPrinterPpi = 300;

struct Paper {
    const char* name;
    wxPaperSize id;
    wxPrintOrientation orientation;
    int widthMm, heightMm;  // as the sheet lies
};

const Paper kPapers[] = {
    {"A4 portrait", wxPAPER_A4, wxPORTRAIT, 210, 297},
    {"B5 portrait", wxPAPER_B5, wxPORTRAIT, 182, 257},
    {"A5 landscape", wxPAPER_A5, wxLANDSCAPE, 210, 148},
};

wxPrintDialogData DialogData(const Paper& paper)
{
    wxPrintData data;
    data.SetPaperId(paper.id);
    data.SetOrientation(paper.orientation);
    return wxPrintDialogData(data);
}

// Runs a printout as the printer does, on a DC of the sheet's size:
// prepare, take the page range, print every page it has. Calls `onPage`
// after each printed page; returns the number of pages printed.
int PrintOnPaper(wxPrintout& printout, const Paper& paper, const std::string& file,
                 const std::function<void(int)>& onPage = {})
{
    const int w = static_cast<int>(paper.widthMm / 25.4 * kPrinterPpi + 0.5);
    const int h = static_cast<int>(paper.heightMm / 25.4 * kPrinterPpi + 0.5);
    wxSVGFileDC dc(file, w, h, kPrinterPpi);
    printout.SetPPIScreen(wxGetDisplayPPI().x, wxGetDisplayPPI().y);
    printout.SetPPIPrinter(kPrinterPpi, kPrinterPpi);
    printout.SetDC(&dc);
    printout.SetPageSizePixels(w, h);
    printout.SetPaperRectPixels(wxRect(0, 0, w, h));
    printout.SetPageSizeMM(paper.widthMm, paper.heightMm);
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    printout.OnBeginPrinting();
    int printed = 0;
    if (printout.OnBeginDocument(minPage, maxPage)) {
        for (int page = minPage; page <= maxPage; ++page) {
            if (!printout.HasPage(page))
                continue;
            printout.OnPrintPage(page);
            ++printed;
            if (onPage)
                onPage(page);
        }
        printout.OnEndDocument();
    }
    printout.OnEndPrinting();
    printout.SetDC(nullptr);
    return printed;
}

class PrintLayoutTest : public testing::Test {
protected:
    std::shared_ptr<ProjectReport> Report(const std::string& example)
    {
        auto data = std::make_shared<CDaten>();
        EXPECT_TRUE(LoadProjectFile(*data, std::string(KESTREL_SOURCE_DIR) + "/examples/" + example, info));
        ProjectReportData pd;
        pd.projectName = "Werk S\xFC"
                         "d";
        pd.projectAddress = "Industriestra\xDF"
                            "e 12";
        pd.projectCity = "Musterstadt";
        pd.customerName = "Feuerwehr Musterstadt";
        pd.customerAddress = "Am Depot 1";
        pd.customerCity = "Musterstadt";
        pd.panelBrand = "Zettler";
        pd.panelType = "Expert";
        pd.saveDate = "12.12.2026";
        return std::make_shared<ProjectReport>(std::shared_ptr<DatenInterface>(data), info, example, pd);
    }

    DlgInfo info = DescriptorOf(37);
    TempDir dir;
};

// Every text of the page lies inside the page's printable area.
testing::AssertionResult InsideThePage(const ProjectReport& report, const wxRect& area)
{
    for (const ProjectReport::DrawnText& t : report.LastPageTexts()) {
        if (t.x < area.GetLeft() || t.right > area.GetRight() + 1 || t.y < area.GetTop() ||
            t.bottom > area.GetBottom() + 1)
            return testing::AssertionFailure()
                   << "\"" << t.text << "\" at " << t.x << ".." << t.right << " x " << t.y << ".." << t.bottom
                   << " leaves the page " << area.GetLeft() << ".." << area.GetRight() << " x "
                   << area.GetTop() << ".." << area.GetBottom();
    }
    return testing::AssertionSuccess();
}

bool Drew(const ProjectReport& report, const std::string& part)
{
    for (const ProjectReport::DrawnText& t : report.LastPageTexts())
        if (t.text.find(part) != std::string::npos)
            return true;
    return false;
}

}  // namespace

TEST_F(PrintLayoutTest, ReportPrintsThePagesThePreviewShowsOnEveryPaper)
{
    const std::string lastRowLine2 = "Melder 4 Raum 302";
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        std::shared_ptr<ProjectReport> report = Report("Max37.fat");

        // The preview of the same report on the same paper, in its window.
        wxPrintDialogData previewData = DialogData(paper);
        auto* preview = new wxPrintPreview(new ReportPrintout(report, "preview"),
                                           new ReportPrintout(report, "print"), &previewData);
        ASSERT_TRUE(preview->IsOk());
        auto* frame = new wxPreviewFrame(preview, GuiTest::HiddenFrame(), "preview");
        frame->Initialize();
        // Its page range is the real one once it drew its first page.
        EXPECT_TRUE(preview->RenderPage(1));
        const int previewPages = preview->GetMaxPage();
        auto* shown = static_cast<ReportPrintout*>(preview->GetPrintout());
        for (int page : {1, 2, previewPages}) {
            EXPECT_TRUE(preview->RenderPage(page)) << page;
            EXPECT_TRUE(InsideThePage(*report, shown->LastPageArea())) << "preview page " << page;
        }
        EXPECT_TRUE(Drew(*report, lastRowLine2));  // the last page holds the last row
        frame->Close(true);
        GuiTest::Yield();

        ReportPrintout printout(report, "print");
        int failures = 0;
        const int printed = PrintOnPaper(printout, paper, dir / "report.svg", [&](int page) {
            const testing::AssertionResult inside = InsideThePage(*report, printout.LastPageArea());
            if (!inside && ++failures <= 3)
                ADD_FAILURE() << "page " << page << ": " << inside.message();
            if (page == 2) {
                // Every column is there: none is left out for want of room.
                for (const char* heading : {"Zone", "Det.", "Text line 1", "Text line 2", "Note"})
                    EXPECT_TRUE(Drew(*report, heading)) << heading;
                EXPECT_TRUE(Drew(*report, "Melder 1 Raum 1"));
                EXPECT_TRUE(Drew(*report, "general"));
            }
        });
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(printed, previewPages);
        EXPECT_TRUE(Drew(*report, lastRowLine2));
    }
}

TEST_F(PrintLayoutTest, EventListFontIsSizedForThePage)
{
    // 120 events, as a list of the event history holds them.
    auto* list = new wxListCtrl(GuiTest::HiddenFrame(), wxID_ANY, wxPoint(0, 0), wxSize(600, 300),
                                wxLC_REPORT);
    list->AppendColumn("Nr", wxLIST_FORMAT_LEFT, 40);
    list->AppendColumn("Event", wxLIST_FORMAT_LEFT, 160);
    list->AppendColumn("Text", wxLIST_FORMAT_LEFT, 240);
    for (int r = 0; r < 120; ++r) {
        const long i = list->InsertItem(r, wxString::Format("%d", r + 1));
        list->SetItem(i, 1, "Fire");
        list->SetItem(i, 2, "Zone 1 detector 2");
    }
    CListViewPrint print;
    print.Begin("Kestrel3", "event file", list);
    ListViewPrintout printout(print, "events");
    const int printed = PrintOnPaper(printout, kPapers[0], dir / "events.svg");
    // Rows in "Times New Roman" 10 points: about 10 / 72 inch a line, a
    // little more with the leading.
    const double tenPoints = 10.0 * kPrinterPpi / 72.0;
    EXPECT_GE(print.GetRowLineHeight(), tenPoints);
    EXPECT_LE(print.GetRowLineHeight(), 1.5 * tenPoints);
    EXPECT_GE(print.GetTitleLineHeight(), 12.0 * kPrinterPpi / 72.0);
    EXPECT_EQ(printed, (120 + print.GetRowsPerPage() - 1) / print.GetRowsPerPage());
    EXPECT_GE(printed, 2);

    // An empty list prints its header and says that there are no events.
    list->DeleteAllItems();
    print.Begin("Kestrel3", "event file", list);
    ListViewPrintout empty(print, "events");
    EXPECT_EQ(PrintOnPaper(empty, kPapers[0], dir / "empty.svg"), 1);
    const std::string svg = ReadAll(dir / "empty.svg");
    EXPECT_NE(svg.find("Kestrel3"), std::string::npos);
    EXPECT_NE(svg.find(LoadResString(StrId::ThereAreNoEventsInThe)), std::string::npos);
    list->Destroy();
}
