#pragma once
// The printed project report on a wx device context: the canvas that draws
// it in units of 0.1 mm, and the printout that the printer and the preview
// run page by page.

#include <array>
#include <memory>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/print.h>

#include "document/ProjectReport.h"

// A font whose character height on `dc` is about `mm` millimetres in the
// units of a metric DC (0.1 mm). The size is measured once and corrected, so
// any scaling of the DC is taken into account. An invalid font when none
// could be made.
wxFont CreateReportFont(wxDC& dc, double mm, const wxString& face, wxFontFamily family);

class DcReportCanvas : public IReportCanvas {
public:
    // `page`: the printable area in the DC's logical units (0.1 mm).
    DcReportCanvas(wxDC& dc, const wxRect& page);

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
    wxDC& m_dc;
    wxRect m_page;
    std::array<wxFont, 3> m_fonts;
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

private:
    // Sets the DC to 0.1 mm units and gives the printable area.
    wxRect PrepareDc();

    std::shared_ptr<ProjectReport> m_keep;
    ProjectReport& m_report;
    int m_rowsPerPage = 0;  // 0 until a DC was measured
    int m_lastPage = 0;     // 0 until the page with the last row was printed
};
