#pragma once
// The printed project report on a wx device context: the canvas that draws
// it in units of 0.1 mm, and the printout that the printer and the preview
// run page by page.

#include <array>
#include <memory>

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

// Draws on the DC with fonts sized for it, but measures texts and lines the
// same way on every DC: the font's size in millimetres sets the line height,
// and text widths come from the font measured large on a memory DC and
// scaled to that height. So the preview and the printer lay out the same
// pages, whatever each one's resolution and font rounding.
class DcReportCanvas : public IReportCanvas {
public:
    // `page`: the printable area in the DC's logical units (0.1 mm).
    DcReportCanvas(wxDC& dc, const wxRect& page);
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

private:
    // A font measured at a large size: its line height there and the
    // factor to 0.1 mm.
    struct Measure {
        wxFont font;
        double scale = 0.0;
    };
    const Measure& MeasureOf(Font font);

    wxDC& m_dc;
    wxRect m_page;
    std::array<wxFont, 3> m_fonts;
    std::array<Measure, 3> m_measures;
    Font m_current = Font::Courier40;
    std::unique_ptr<wxBitmap> m_measureBitmap;
    std::unique_ptr<wxMemoryDC> m_measureDc;
    wxPen m_pen;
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
    // units (0.1 mm).
    const wxRect& LastPageArea() const { return m_lastArea; }

private:
    // Sets the DC to 0.1 mm units and gives the printable area.
    wxRect PrepareDc();

    std::shared_ptr<ProjectReport> m_keep;
    ProjectReport& m_report;
    int m_rowsPerPage = 0;  // 0 until a DC was measured
    int m_lastPage = 0;     // 0 until the page with the last row was printed
    wxRect m_lastArea;
};
