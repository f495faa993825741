// The printed report and event list as GTK prints them: its print dialog,
// with its "Print to File" printer and a click on Print, writes a PDF file,
// and every text stands on the paper where the preview shows it (the event
// list: where its layout puts it). The texts' places on the PDF's pages come
// from pdftotext (poppler-utils).
#if defined(__WXGTK__)

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glib.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/cmndata.h>
#include <wx/gtk/print.h>
#include <wx/listctrl.h>
#include <wx/print.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/ReportPrintout.h"
#include "document/ProjectReport.h"
#include "gui/GuiTest.h"
#include "model/Daten.h"
#include "model/ProjectLoad.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "support/TestFiles.h"
#include "ui/ListViewPrint.h"
#include "ui/PrintSetup.h"
#include "ui/WxText.h"

namespace {

struct Paper {
    const char* name;
    wxPaperSize id;
    wxPrintOrientation orientation;
    int widthMm;  // as the sheet lies
};

// A word on a page of the PDF file, in millimetres from the sheet's corner.
struct Word {
    double left, top;
    std::string text;
};

std::string Unescape(std::string s)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (size_t at = s.find(entity); at != std::string::npos; at = s.find(entity, at + 1))
            s.replace(at, std::string(entity).size(), plain);
    return s;
}

// The words of each page of `pdf`, as pdftotext finds them.
std::vector<std::vector<Word>> PdfWords(const std::string& pdf, const std::string& html)
{
    std::vector<std::vector<Word>> pages;
    const std::string command = "pdftotext -bbox '" + pdf + "' '" + html + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return pages;
    constexpr double kMmPerPoint = 25.4 / 72.0;
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">(.*)</word>)re");
    std::istringstream lines(ReadAll(html));
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (line.find("<page ") != std::string::npos)
            pages.emplace_back();
        else if (!pages.empty() && std::regex_search(line, m, word))
            pages.back().push_back(
                {std::stod(m[1]) * kMmPerPoint, std::stod(m[2]) * kMmPerPoint, Unescape(m[3])});
    }
    return pages;
}

// Clicks Print in GTK's print dialog once it shows a printer to print on.
class PrintClicker : public wxTimer {
public:
    void Notify() override
    {
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w != nullptr; w = w->next) {
            if (!GTK_IS_PRINT_UNIX_DIALOG(w->data) || !gtk_widget_get_mapped(GTK_WIDGET(w->data)))
                continue;
            if (m_clicks == 0 && m_running.Time() > 60000) {
                // No printer to print on: the test fails instead of waiting.
                ADD_FAILURE() << "the print dialog offers no printer";
                gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
                continue;
            }
            GtkWidget* print = gtk_dialog_get_widget_for_response(GTK_DIALOG(w->data), GTK_RESPONSE_OK);
            if (print == nullptr || !gtk_widget_is_sensitive(print) || !gtk_widget_get_mapped(print))
                continue;
            // Once more if a click went astray on a busy display.
            if (m_clicks > 0 && m_sinceClick.Time() < 2000)
                continue;
            int x = 0, y = 0;
            gdk_window_get_origin(gtk_widget_get_window(print), &x, &y);
            GtkAllocation at;
            gtk_widget_get_allocation(print, &at);
            wxUIActionSimulator sim;
            sim.MouseMove(x + at.x + at.width / 2, y + at.y + at.height / 2);
            sim.MouseClick();
            ++m_clicks;
            m_sinceClick.Start();
        }
        g_list_free(windows);
    }
    int Clicks() const { return m_clicks; }

private:
    int m_clicks = 0;
    wxStopWatch m_running;
    wxStopWatch m_sinceClick;
};

class PrintToPdf : public testing::Test {
protected:
    std::shared_ptr<ProjectReport> Report()
    {
        auto data = std::make_shared<CDaten>();
        EXPECT_TRUE(LoadProjectFile(*data, std::string(KESTREL_SOURCE_DIR) + "/examples/Demo37.fat", info));
        ProjectReportData pd;
        pd.projectName = "Werk Nord";
        pd.projectAddress = "Industriestrasse 12";
        pd.projectCity = "Musterstadt";
        pd.customerName = "Feuerwehr Musterstadt";
        pd.saveDate = "12.12.2026";
        return std::make_shared<ProjectReport>(std::shared_ptr<DatenInterface>(std::move(data)), info,
                                               "Demo37.fat", pd);
    }

    // The texts of every page as the preview of `report` on the shared
    // set-up draws them, in 0.1 mm from the sheet's corner.
    std::vector<std::vector<DcReportCanvas::Ink>> PreviewPages(const std::shared_ptr<ProjectReport>& report)
    {
        std::vector<std::vector<DcReportCanvas::Ink>> pages;
        wxPrintDialogData data = PrintDialogDataForRun();
        auto* preview = new wxPrintPreview(new ReportPrintout(report, "preview"), nullptr, &data);
        if (!preview->IsOk()) {
            delete preview;
            return pages;
        }
        auto* frame = new wxPreviewFrame(preview, GuiTest::HiddenFrame(), "preview");
        frame->Initialize();
        const auto* shown = static_cast<ReportPrintout*>(preview->GetPrintout());
        for (int page = 1; preview->RenderPage(page) && page <= preview->GetMaxPage(); ++page)
            pages.push_back(shown->LastPageInk());
        frame->Close(true);
        GuiTest::Yield();
        return pages;
    }

    // Runs `print`, whose print dialog is GTK's: it prints with "Print to
    // File" into `pdf`, as a person who clicks Print does.
    bool PrintThroughTheDialog(const std::function<bool()>& print, const std::string& pdf)
    {
        PrintClicker clicker;
        GuiTest::AnswerNextModal(wxID_NONE, [&](wxDialog* dialog) {
            // The file to print into, as the dialog keeps it from the last run.
            auto* native = static_cast<wxGtkPrintNativeData*>(
                static_cast<wxPrintDialogBase*>(dialog)->GetPrintDialogData().GetPrintData().GetNativeData());
            gchar* uri = g_filename_to_uri(pdf.c_str(), nullptr, nullptr);
            gtk_print_settings_set(native->GetPrintConfig(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
            gtk_print_settings_set(native->GetPrintConfig(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
            g_free(uri);
            clicker.Start(100);
        });
        const bool printed = print();
        clicker.Stop();
        EXPECT_GE(clicker.Clicks(), 1);
        EXPECT_EQ(GuiTest::PendingAnswers(), 0);
        GuiTest::TakeModalLog();
        return printed;
    }

    // The shared set-up prints on `paper` with "Print to File".
    void Choose(const Paper& paper)
    {
        wxPrintData& shared = SharedPrintData();
        shared.SetPrinterName("Print to File");
        shared.SetPaperId(paper.id);
        shared.SetOrientation(paper.orientation);
    }

    void SetUp() override { m_before = SharedPrintData(); }
    void TearDown() override { SharedPrintData() = m_before; }

    DlgInfo info = DescriptorOf(37);
    TempDir dir;
    wxPrintData m_before;
};

// The nearest word of `words` that reads `text`, or null.
const Word* Nearest(const std::vector<Word>& words, const std::string& text, double left, double top)
{
    const Word* nearest = nullptr;
    double distance = 0;
    for (const Word& w : words) {
        const double d = std::hypot(w.left - left, w.top - top);
        if (w.text == text && (nearest == nullptr || d < distance)) {
            nearest = &w;
            distance = d;
        }
    }
    return nearest;
}

// Whether the word `text` stands within 1 mm of `left`, `top` on `page`.
testing::AssertionResult PrintedAt(const std::vector<Word>& page, const std::string& text, double left,
                                   double top)
{
    const Word* w = Nearest(page, text, left, top);
    if (w != nullptr && std::abs(w->left - left) <= 1.0 && std::abs(w->top - top) <= 1.0)
        return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "\"" << text << "\" laid out at " << left << ", " << top << " mm, printed ";
    if (w == nullptr)
        failure << "nowhere";
    else
        failure << "at " << w->left << ", " << w->top << " mm";
    return failure;
}

}  // namespace

TEST_F(PrintToPdf, EveryTextOfTheReportStandsOnThePaperWhereThePreviewShowsIt)
{
    const Paper papers[] = {
        {"A4 portrait", wxPAPER_A4, wxPORTRAIT, 210},
        {"A4 landscape", wxPAPER_A4, wxLANDSCAPE, 297},
        {"Letter landscape", wxPAPER_LETTER, wxLANDSCAPE, 279},
    };
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.name);
        Choose(paper);
        std::shared_ptr<ProjectReport> report = Report();
        const std::vector<std::vector<DcReportCanvas::Ink>> shown = PreviewPages(report);
        ASSERT_FALSE(shown.empty());

        const std::string pdf = dir / (std::string(paper.name) + ".pdf");
        ASSERT_TRUE(PrintThroughTheDialog(
            [&] {
                wxPrintDialogData data = PrintDialogDataForRun();
                wxPrinter printer(&data);
                ReportPrintout printout(report, "Demo37.fat");
                return printer.Print(GuiTest::HiddenFrame(), &printout, true);
            },
            pdf));
        const std::vector<std::vector<Word>> printed = PdfWords(pdf, dir / "words.html");
        ASSERT_EQ(printed.size(), shown.size()) << "pages pdftotext (poppler-utils) read in " << pdf;

        for (size_t page = 0; page < shown.size(); ++page) {
            int compared = 0, misplaced = 0;
            for (const DcReportCanvas::Ink& ink : shown[page]) {
                // A text's first word stands where the text does.
                const std::string text = FromCp1252(ink.text).utf8_string();
                const std::string first = text.substr(0, text.find(' '));
                if (first.empty())
                    continue;
                ++compared;
                const testing::AssertionResult at = PrintedAt(printed[page], first, ink.box.GetLeft() / 10.0,
                                                              ink.box.GetTop() / 10.0);
                if (!at && ++misplaced <= 3)
                    ADD_FAILURE() << "page " << page + 1 << ": " << at.message();
            }
            EXPECT_EQ(misplaced, 0) << "of " << compared << " texts on page " << page + 1;
            EXPECT_GT(compared, 0) << page + 1;
        }
    }
}

// The event list's printout: its column titles stand where its layout puts
// them.
TEST_F(PrintToPdf, TheEventListStandsOnThePaperWhereItsLayoutPutsIt)
{
    const Paper papers[] = {
        {"A4 portrait", wxPAPER_A4, wxPORTRAIT, 210},
        {"A4 landscape", wxPAPER_A4, wxLANDSCAPE, 297},
    };
    auto* list = new wxListCtrl(GuiTest::HiddenFrame(), wxID_ANY, wxDefaultPosition, wxSize(400, 200),
                                wxLC_REPORT);
    list->AppendColumn("Date", wxLIST_FORMAT_LEFT, 120);
    list->AppendColumn("Event", wxLIST_FORMAT_LEFT, 200);
    list->InsertItem(0, "12.12.2026");
    list->SetItem(0, 1, "Fire");
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.name);
        Choose(paper);
        CListViewPrint print;
        const std::string pdf = dir / (std::string(paper.name) + " events.pdf");
        ASSERT_TRUE(PrintThroughTheDialog([&] { return print.Print("Kestrel", "Events", "", list); }, pdf));
        const std::vector<std::vector<Word>> printed = PdfWords(pdf, dir / "words.html");
        ASSERT_EQ(printed.size(), 1u) << "pages pdftotext (poppler-utils) read in " << pdf;
        // The layout is in printer pixels, the page's width of them.
        const double mmPerPixel = paper.widthMm / static_cast<double>(print.GetPageRect().GetWidth());
        const char* titles[] = {"Date", "Event"};
        for (int k = 0; k < 2; ++k) {
            const wxRect column = print.GetColumnRect(k);
            EXPECT_TRUE(PrintedAt(printed[0], titles[k], column.GetLeft() * mmPerPixel,
                                  column.GetTop() * mmPerPixel));
        }
    }
    list->Destroy();
}

#endif
