#pragma once
// The printed project report on a wx device context: the canvas that draws
// it in units of 0.1 mm, and the printout that the printer and the preview
// run page by page.

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/print.h>

#include "document/ProjectReport.h"

// A font whose character height on `dc` is about `mm` millimetres in the
// units of a metric DC (0.1 mm). The size is measured once and corrected, so
// any scaling of the DC is taken into account. An invalid font when none
// could be made.
wxFont CreateReportFont(wxDC& dc, double mm, const wxString& face, wxFontFamily family);

// Lays the report out the same way on every DC, and draws each DC's pages
// to that layout. The font's size in millimetres sets the line height, and
// text widths come from the font measured large on a memory DC and scaled to
// that height: so the preview and the printer lay out the same pages,
// whatever each one's resolution and font rounding. The font that draws on
// the DC is sized on that DC so that its texts are as wide as the layout
// measured them, never wider.
class DcReportCanvas : public IReportCanvas {
public:
    // A text as the DC drew it: its place and the extent the DC gives it
    // with the font that drew it, in the DC's logical units.
    struct Ink {
        wxRect box;
        std::string text;
    };

    // `page`: the printable area in the DC's logical units (0.1 mm).
    // `neverWider`: texts are drawn as wide as measured or narrower, where
    // the DC cannot draw them exactly as wide; else as near to it as the DC
    // can.
    DcReportCanvas(wxDC& dc, const wxRect& page, bool neverWider = true);
    ~DcReportCanvas() override;

    bool SelectFont(Font font) override;
    int TextWidth(const std::string& text) override;
    int TextHeight() override;
    void DrawText(int x, int y, const std::string& text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    int PageLeft() override { return m_page.GetLeft(); }
    int PageTop() override { return m_page.GetTop(); }
    int PageRight() override { return m_page.GetRight(); }
    int PageBottom() override { return m_page.GetBottom(); }

    const std::vector<Ink>& Drawn() const { return m_ink; }

private:
    // A font measured at a large size: its line height there and the
    // factor to 0.1 mm.
    struct Measure {
        wxFont font;
        double scale = 0.0;
    };
    const Measure& MeasureOf(Font font);
    // The font of `font` sized on the DC to the layout's widths.
    wxFont FontForDc(Font font);
    // The extent of `text` in `font` on the DC, which then draws with it.
    wxSize ExtentOnDc(const wxString& text, const wxFont& font);

    wxDC& m_dc;
    wxRect m_page;
    std::array<wxFont, 3> m_fonts;
    std::array<Measure, 3> m_measures;
    // The widths measured so far, of each font: the layout asks for a text's
    // width several times.
    std::array<std::unordered_map<std::string, int>, 3> m_widthOf;
    Font m_current = Font::Courier40;
    std::unique_ptr<wxBitmap> m_measureBitmap;
    std::unique_ptr<wxMemoryDC> m_measureDc;
    wxPen m_pen;
    bool m_neverWider = true;
    std::vector<Ink> m_ink;
};

class ReportPrintout : public wxPrintout {
public:
    // A printer run and its preview share one report.
    ReportPrintout(std::shared_ptr<ProjectReport> report, const wxString& title);

    // With a DC (the preview, or the printer once chosen) the pages are laid
    // out, so that the page range is the report's real one.
    void OnPreparePrinting() override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void OnBeginPrinting() override;

    // The printable area of the last printed page, in the DC's logical
    // units (0.1 mm), and the texts the DC drew on it.
    const wxRect& LastPageArea() const { return m_lastArea; }
    const std::vector<DcReportCanvas::Ink>& LastPageInk() const { return m_lastInk; }

private:
    // Sets the DC to 0.1 mm units and gives the printable area.
    wxRect PrepareDc();

    std::shared_ptr<ProjectReport> m_keep;
    ProjectReport& m_report;
    int m_pages = 0;     // 0 until the pages were laid out on a DC
    int m_lastPage = 0;  // 0 until the page with the last row was printed
    wxRect m_lastArea;
    std::vector<DcReportCanvas::Ink> m_lastInk;
};
