// The printed project report and event list on paper of known sizes: a
// printer device context of the page's size (an SVG file at 300 dpi, which
// like a printer takes its resolution for its own and sizes fonts as the
// screen does) against the print preview, page for page. Every page is laid
// out on a measuring canvas, which places the texts as the printer does
// without drawing them; the printer and the preview draw the pages that
// hold every kind of text: the title's pages, the first page of the table
// and the last. The test run repeats them under each font set that
// scripts/setup installs, with fontconfig restricted to that set
// (tests/app/extra.cmake).
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/cmndata.h>
#include <wx/dcmemory.h>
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
    {"A4 landscape", wxPAPER_A4, wxLANDSCAPE, 297, 210},
    {"Letter portrait", wxPAPER_LETTER, wxPORTRAIT, 216, 279},
    {"B5 portrait", wxPAPER_B5, wxPORTRAIT, 182, 257},
    {"A5 landscape", wxPAPER_A5, wxLANDSCAPE, 210, 148},
};

// Paper too narrow for the five columns of the table side by side.
const Paper kA5Portrait = {"A5 portrait", wxPAPER_A5, wxPORTRAIT, 148, 210};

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
// With `sheet`, the sheet and printer that it has, as the preview of it has
// them; else a sheet of `paper` whose printer cannot print `marginMm` at its
// edges. With `drawn`, only those pages are drawn and the others only
// counted (the report lays out its pages before any is printed).
int PrintOnPaper(wxPrintout& printout, const Paper& paper, const std::string& file,
                 const std::function<void(int)>& onPage = {}, const wxPrintout* sheet = nullptr,
                 const std::set<int>* drawn = nullptr, int marginMm = 0)
{
    int ppi = kPrinterPpi;
    int w = static_cast<int>(paper.widthMm / 25.4 * kPrinterPpi + 0.5);
    int h = static_cast<int>(paper.heightMm / 25.4 * kPrinterPpi + 0.5);
    const int margin = static_cast<int>(marginMm / 25.4 * kPrinterPpi + 0.5);
    wxRect paperRect(-margin, -margin, w, h);
    w -= 2 * margin;
    h -= 2 * margin;
    int wMm = paper.widthMm, hMm = paper.heightMm;
    if (sheet != nullptr) {
        int dummy = 0;
        sheet->GetPPIPrinter(&ppi, &dummy);
        sheet->GetPageSizePixels(&w, &h);
        sheet->GetPageSizeMM(&wMm, &hMm);
        paperRect = sheet->GetPaperRectPixels();
    }
    wxSVGFileDC dc(file, w, h, ppi);
    printout.SetPPIScreen(wxGetDisplayPPI().x, wxGetDisplayPPI().y);
    printout.SetPPIPrinter(ppi, ppi);
    printout.SetDC(&dc);
    printout.SetPageSizePixels(w, h);
    printout.SetPaperRectPixels(paperRect);
    printout.SetPageSizeMM(wMm, hMm);
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    printout.OnBeginPrinting();
    int printed = 0;
    if (printout.OnBeginDocument(minPage, maxPage)) {
        for (int page = minPage; page <= maxPage; ++page) {
            if (!printout.HasPage(page))
                continue;
            ++printed;
            if (drawn != nullptr && !drawn->count(page))
                continue;
            printout.OnPrintPage(page);
            if (onPage)
                onPage(page);
        }
        printout.OnEndDocument();
    }
    printout.OnEndPrinting();
    printout.SetDC(nullptr);
    return printed;
}

// Lays the report's pages out on `area` as the printer does, with the same
// fonts, and keeps what each page would draw without drawing it.
struct MeasuringDc {
    wxBitmap bitmap{8, 8};
    wxMemoryDC dc{bitmap};
};

class MeasuringCanvas : private MeasuringDc, public DcReportCanvas {
public:
    explicit MeasuringCanvas(const wxRect& area) : DcReportCanvas(dc, area) {}
    void DrawText(int x, int y, const std::string& text) override
    {
        // The text's ink: without the blanks that pad it to its column.
        const std::string ink = text.substr(0, text.find_last_not_of(' ') + 1);
        m_texts.push_back({wxRect(x, y, TextWidth(ink), TextHeight()), text});
    }
    void DrawLine(int, int, int, int) override {}

    // The texts of `page` of `report`, as the printer places them.
    const std::vector<Ink>& Page(ProjectReport& report, int page)
    {
        m_texts.clear();
        report.PrintPage(*this, page);
        return m_texts;
    }

private:
    std::vector<Ink> m_texts;
};

// The report's title pages: those before the first page of the table.
int TitlePages(ProjectReport& report, MeasuringCanvas& canvas, int pages)
{
    for (int page = 1; page <= pages; ++page)
        for (const DcReportCanvas::Ink& t : canvas.Page(report, page))
            if (t.text.find("FAT text data") != std::string::npos)
                return page - 1;
    return pages;
}

// The pages that hold every kind of text the report draws: the title's,
// the table's first and its last.
std::set<int> PagesOfEveryKind(ProjectReport& report, MeasuringCanvas& canvas, int pages)
{
    const int title = TitlePages(report, canvas, pages);
    std::set<int> chosen;
    for (int page = 1; page <= std::min(title + 1, pages); ++page)
        chosen.insert(page);
    chosen.insert(pages);
    return chosen;
}

class PrintLayoutTest : public testing::Test {
protected:
    // The example project with its thousands of text entries, loaded once.
    static void SetUpTestSuite()
    {
        s_max = std::make_shared<CDaten>();
        DlgInfo info = DescriptorOf(37);
        s_loaded = LoadProjectFile(*s_max, std::string(KESTREL_SOURCE_DIR) + "/examples/Max37.fat", info);
    }
    static void TearDownTestSuite() { s_max.reset(); }

    std::shared_ptr<CDaten> Max37()
    {
        EXPECT_TRUE(s_loaded);
        return s_max;
    }

    std::shared_ptr<ProjectReport> Report(std::shared_ptr<CDaten> data, const std::string& file = "Max37.fat")
    {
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
        return std::make_shared<ProjectReport>(std::shared_ptr<DatenInterface>(std::move(data)), info, file,
                                               pd);
    }

    DlgInfo info = DescriptorOf(37);
    TempDir dir;
    static std::shared_ptr<CDaten> s_max;
    static bool s_loaded;
};

std::shared_ptr<CDaten> PrintLayoutTest::s_max;
bool PrintLayoutTest::s_loaded = false;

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

// The report's preview on `paper`, in its window; its page range is the real
// one once it drew its first page.
struct PreviewWindow {
    PreviewWindow(const std::shared_ptr<ProjectReport>& report, const Paper& paper) : data(DialogData(paper))
    {
        preview = new wxPrintPreview(new ReportPrintout(report, "preview"),
                                     new ReportPrintout(report, "print"), &data);
        if (!preview->IsOk())
            return;
        frame = new wxPreviewFrame(preview, GuiTest::HiddenFrame(), "preview");
        frame->Initialize();
        rendered = preview->RenderPage(1);
        pages = preview->GetMaxPage();
        shown = static_cast<ReportPrintout*>(preview->GetPrintout());
    }
    ~PreviewWindow()
    {
        if (frame != nullptr)
            frame->Close(true);
        else
            delete preview;
        GuiTest::Yield();
    }
    bool IsOk() const { return frame != nullptr && rendered; }

    wxPrintDialogData data;
    wxPrintPreview* preview = nullptr;
    wxPreviewFrame* frame = nullptr;
    ReportPrintout* shown = nullptr;
    bool rendered = false;
    int pages = 0;
};

}  // namespace

TEST_F(PrintLayoutTest, ReportPrintsThePagesThePreviewShowsOnEveryPaper)
{
    const std::string lastRowLine2 = "Melder 4 Raum 302";
    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        std::shared_ptr<ProjectReport> report = Report(Max37());

        int previewPages = 0;
        {
            // The preview of the same report on the same paper, in its window.
            PreviewWindow window(report, paper);
            ASSERT_TRUE(window.IsOk());
            previewPages = window.pages;
            for (int page : {1, 2, previewPages}) {
                EXPECT_TRUE(window.preview->RenderPage(page)) << page;
                EXPECT_TRUE(InsideThePage(*report, window.shown->LastPageArea())) << "preview page " << page;
            }
            EXPECT_TRUE(Drew(*report, lastRowLine2));  // the last page holds the last row
        }

        // The printer runs through every page and draws the first two and
        // the last; every page is laid out as it prints it.
        ReportPrintout printout(report, "print");
        const std::set<int> drawn = {1, 2, previewPages};
        std::vector<std::vector<ProjectReport::DrawnText>> printedTexts;
        const int printed = PrintOnPaper(
            printout, paper, dir / "report.svg",
            [&](int page) {
                printedTexts.push_back(report->LastPageTexts());
                if (page == 2) {
                    // Every column is there: none is left out for want of room.
                    for (const char* heading : {"Zone", "Det.", "Text line 1", "Text line 2", "Note"})
                        EXPECT_TRUE(Drew(*report, heading)) << heading;
                    EXPECT_TRUE(Drew(*report, "Melder 1 Raum 1"));
                    EXPECT_TRUE(Drew(*report, "general"));
                }
            },
            nullptr, &drawn);
        EXPECT_EQ(printed, previewPages);
        EXPECT_TRUE(Drew(*report, lastRowLine2));
        ASSERT_EQ(printedTexts.size(), drawn.size());

        MeasuringCanvas canvas(printout.LastPageArea());
        int failures = 0;
        for (int page = 1; page <= printed; ++page) {
            canvas.Page(*report, page);
            const testing::AssertionResult inside = InsideThePage(*report, printout.LastPageArea());
            if (!inside && ++failures <= 3)
                ADD_FAILURE() << "page " << page << ": " << inside.message();
            if (drawn.count(page)) {
                // The measured page is the printed one.
                const auto& texts =
                    printedTexts[static_cast<size_t>(std::distance(drawn.begin(), drawn.find(page)))];
                ASSERT_EQ(report->LastPageTexts().size(), texts.size()) << page;
                for (size_t i = 0; i < texts.size(); ++i) {
                    const ProjectReport::DrawnText& a = report->LastPageTexts()[i];
                    EXPECT_TRUE(a.text == texts[i].text && a.x == texts[i].x && a.y == texts[i].y &&
                                a.right == texts[i].right)
                        << page << ": \"" << a.text << "\"";
                }
            }
        }
        EXPECT_EQ(failures, 0);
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

namespace {

// What one page showed: the report's layout and the DC's texts.
struct Shown {
    std::vector<ProjectReport::DrawnText> texts;
    std::vector<DcReportCanvas::Ink> ink;
    wxRect area;
};

std::set<std::string> Words(const std::string& text)
{
    std::set<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.insert(w);
    return words;
}

// Long values as an installer types them: words, and one long run of
// characters without a blank.
std::string Long(const std::string& start, size_t size)
{
    const char* words[] = {"Brandmeldeanlage", "Abteilung", "Geb\xE4udetechnik", "und", "Sachgebiet", "Nord",
                           "Liegenschaften",   "4711",      "Erdgeschoss",       "Raum"};
    std::string text = start;
    for (size_t i = 0; text.size() < size; ++i)
        text += std::string(" ") + words[i % std::size(words)];
    return text.substr(0, size);
}

}  // namespace

TEST_F(PrintLayoutTest, EveryWordPrintsInsideThePageAsThePreviewShowsIt)
{
    const std::shared_ptr<CDaten> data = Max37();
    ProjectReportData pd;
    pd.projectName = Long("Werk S\xFC"
                          "d",
                          180);
    pd.projectAddress = Long("Industriestra\xDF"
                             "e 12",
                             230);
    pd.projectCity = Long("12345 Musterstadt", 120);
    pd.customerName = Long("Feuerwehr Musterstadt", 200);
    pd.customerAddress = "Postfach_4711_Abteilung_Liegenschaften_und_Geb\xE4udemanagement_Brandschutz_"
                         "Sachgebiet_Technische_Anlagen_der_Feuerwache_Nord_Erdgeschoss_Raum_0815";
    pd.customerCity = Long("54321 Beispielhausen", 150);
    pd.panelBrand = Long("Zettler", 90);
    pd.panelType = Long("Expert", 90);
    pd.saveDate = "12.12.2026";
    const std::string title[] = {pd.projectName,     pd.projectAddress,
                                 pd.projectCity,     pd.customerName,
                                 pd.customerAddress, pd.customerCity,
                                 pd.panelBrand,      pd.panelType,
                                 pd.saveDate,        "Project:",
                                 "Customer:",        "Name:",
                                 "Address:",         "City:",
                                 "Panel brand:",     "Panel type:",
                                 "created:",         "FAT text information"};
    // The file name as the file system gives it (UTF-8).
    const std::string file = "/projects/M\xC3\xBC"
                             "ller Feuerwache \xE2\x82\xAC.fat";
    auto report = std::make_shared<ProjectReport>(std::shared_ptr<DatenInterface>(data), info, file, pd);

    for (const Paper& paper : kPapers) {
        SCOPED_TRACE(paper.name);
        // The preview of the pages that hold every kind of text.
        PreviewWindow window(report, paper);
        ASSERT_TRUE(window.IsOk());
        MeasuringCanvas canvas(window.shown->LastPageArea());
        const std::set<int> drawn = PagesOfEveryKind(*report, canvas, window.pages);
        std::vector<Shown> previewed;
        for (int page : drawn) {
            EXPECT_TRUE(window.preview->RenderPage(page)) << page;
            previewed.push_back(
                {report->LastPageTexts(), window.shown->LastPageInk(), window.shown->LastPageArea()});
        }

        // The paper of the printer that the preview shows.
        ReportPrintout printout(report, "print");
        std::vector<Shown> printed;
        const int pages = PrintOnPaper(
            printout, paper, dir / "report.svg",
            [&](int) {
                printed.push_back({report->LastPageTexts(), printout.LastPageInk(), printout.LastPageArea()});
            },
            window.shown, &drawn);
        EXPECT_EQ(pages, window.pages);
        ASSERT_EQ(printed.size(), previewed.size());
        EXPECT_EQ(printed.front().area, previewed.front().area);

        int failures = 0;
        std::ostringstream why;
        std::ostringstream more;  // failures after the first ten
        auto fail = [&](int page) -> std::ostream& {
            std::ostream& out = ++failures <= 10 ? why : more;
            return out << "\npage " << page << ": ";
        };
        auto p = drawn.begin();
        for (size_t n = 0; n < printed.size(); ++n, ++p) {
            const Shown& paperPage = printed[n];
            const Shown& previewPage = previewed[n];
            const wxRect& area = paperPage.area;
            ASSERT_EQ(paperPage.ink.size(), previewPage.ink.size()) << "page " << *p;
            for (size_t i = 0; i < paperPage.ink.size(); ++i) {
                const DcReportCanvas::Ink& ink = paperPage.ink[i];
                const ProjectReport::DrawnText& laid = paperPage.texts[i];
                const wxRect& box = ink.box;
                // Inside the printable area, as wide as the layout has it.
                if (box.GetLeft() < area.GetLeft() || box.GetRight() > area.GetRight() ||
                    box.GetTop() < area.GetTop() || box.GetBottom() > area.GetBottom())
                    fail(*p) << "\"" << ink.text << "\" " << box.GetLeft() << ".." << box.GetRight() << " x "
                             << box.GetTop() << ".." << box.GetBottom() << " leaves " << area.GetLeft()
                             << ".." << area.GetRight() << " x " << area.GetTop() << ".." << area.GetBottom();
                if (box.GetRight() > laid.right)
                    fail(*p) << "\"" << ink.text << "\" ends at " << box.GetRight() << ", measured "
                             << laid.right;
                // The preview shows the same text at the same place (the
                // preview's page may lie a rounding off), as wide within
                // 1 mm and 2 %.
                const wxRect& shown = previewPage.ink[i].box;
                if (previewPage.ink[i].text != ink.text || std::abs(shown.GetLeft() - box.GetLeft()) > 2 ||
                    std::abs(shown.GetTop() - box.GetTop()) > 2 ||
                    std::abs(shown.GetWidth() - box.GetWidth()) > 10 + box.GetWidth() / 50)
                    fail(*p) << "preview \"" << previewPage.ink[i].text << "\" " << shown.GetLeft() << ".."
                             << shown.GetRight() << " x " << shown.GetTop() << ", paper \"" << ink.text
                             << "\" " << box.GetLeft() << ".." << box.GetRight() << " x " << box.GetTop()
                             << " laid " << laid.right;
            }
        }

        // Every page as the printer lays it out: inside the page, and
        // every word of it.
        std::string titleText;  // the title's texts, all its pages
        std::set<std::string> tableWords;
        for (int page = 1; page <= pages; ++page) {
            for (const DcReportCanvas::Ink& t : canvas.Page(*report, page)) {
                if (t.text.find("FAT text data") != std::string::npos)
                    tableWords.insert(t.text);  // the header line whole
                else if (!tableWords.empty() || t.text.starts_with("Zone"))
                    for (const std::string& w : Words(t.text))
                        tableWords.insert(w);
                else
                    titleText += t.text;
            }
            const testing::AssertionResult inside = InsideThePage(*report, printed.front().area);
            if (!inside)
                fail(page) << inside.message();
        }
        EXPECT_EQ(failures, 0) << why.str();

        // Every value and label of the title, every word of every row.
        auto solid = [](std::string text) {
            std::erase(text, ' ');
            return text;
        };
        for (const std::string& text : title)
            EXPECT_NE(solid(titleText).find(solid(text)), std::string::npos) << text;
        for (uint32_t i = 0; i < data->GetTextCount(); ++i) {
            const TextItem item = data->GetTextItem(i);
            const std::string cells = std::string(item.Record.Line1, strnlen(item.Record.Line1, 20)) + " " +
                                      std::string(item.Record.Line2, strnlen(item.Record.Line2, 20)) + " " +
                                      report->NoteText(i);
            for (const std::string& w : Words(cells))
                EXPECT_TRUE(tableWords.count(w)) << "entry " << i << ": \"" << w << "\" of " << cells;
        }
        EXPECT_TRUE(tableWords.count(" FAT text data      M\xFCller Feuerwache \x80.fat"));
        EXPECT_TRUE(tableWords.count("Alarm"));
        EXPECT_NE(ReadAll(dir / "report.svg").find("M\xC3\xBCller Feuerwache \xE2\x82\xAC.fat"),
                  std::string::npos);
    }
}

TEST_F(PrintLayoutTest, NoTwoTextsOverlapOnAnyPaperOrMargin)
{
    // The example's first rows, whose display lines run to 20 characters,
    // on every paper, with the printer unable to print 0 to 15 mm at the
    // sheet's edges.
    auto data = std::make_shared<CDaten>();
    ASSERT_TRUE(LoadProjectFile(*data, std::string(KESTREL_SOURCE_DIR) + "/examples/Max37.fat", info));
    while (data->GetTextCount() > 60)
        data->RemoveLastTextItem();
    std::vector<Paper> papers(std::begin(kPapers), std::end(kPapers));
    papers.push_back(kA5Portrait);
    for (const Paper& paper : papers) {
        std::shared_ptr<ProjectReport> report = Report(data);
        for (int margin = 0; margin <= 15; ++margin) {
            SCOPED_TRACE(std::string(paper.name) + ", printer margin " + std::to_string(margin) + " mm");
            ReportPrintout printout(report, "print");
            const std::set<int> first = {1};
            const int pages = PrintOnPaper(printout, paper, dir / "margins.svg", {}, nullptr, &first, margin);
            ASSERT_GE(pages, 2);
            MeasuringCanvas canvas(printout.LastPageArea());
            int overlaps = 0;
            for (int page = 1; page <= pages; ++page) {
                const std::vector<DcReportCanvas::Ink> texts = canvas.Page(*report, page);
                for (size_t i = 0; i < texts.size(); ++i)
                    for (size_t k = i + 1; k < texts.size(); ++k)
                        if (texts[i].box.Intersects(texts[k].box) && ++overlaps <= 3)
                            ADD_FAILURE()
                                << "page " << page << ": \"" << texts[i].text << "\" "
                                << texts[i].box.GetLeft() << ".." << texts[i].box.GetRight() << " x "
                                << texts[i].box.GetTop() << ".." << texts[i].box.GetBottom() << " overlaps \""
                                << texts[k].text << "\" " << texts[k].box.GetLeft() << ".."
                                << texts[k].box.GetRight() << " x " << texts[k].box.GetTop() << ".."
                                << texts[k].box.GetBottom();
            }
            EXPECT_EQ(overlaps, 0);
        }
    }
}
