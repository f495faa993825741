#include "app/ReportPrintout.h"

#include <algorithm>

#include "model/DatenInterface.h"
#include "ui/WxText.h"

wxFont CreateReportFont(wxDC& dc, double mm, const wxString& face, wxFontFamily family)
{
    wxFont font(wxFontInfo(10.0).Family(family).FaceName(face));
    if (!font.IsOk())
        return wxFont();
    const wxFont previous = dc.GetFont();
    dc.SetFont(font);
    // The size names the em height; a text line is about 15 % taller.
    const double lineUnits = mm * 10.0 * 1.15;
    const wxCoord measured = dc.GetCharHeight();
    if (measured > 0)
        font.SetFractionalPointSize(std::max(1.0, 10.0 * lineUnits / measured));
    if (previous.IsOk())
        dc.SetFont(previous);
    return font;
}

namespace {

struct FontSpec {
    double mm;
    const char* face;
    wxFontFamily family;
};

FontSpec SpecOf(IReportCanvas::Font font)
{
    switch (font) {
    case IReportCanvas::Font::Arial60: return {6.0, "Arial", wxFONTFAMILY_SWISS};
    case IReportCanvas::Font::Courier45: return {4.5, "Courier New", wxFONTFAMILY_TELETYPE};
    case IReportCanvas::Font::Courier40: break;
    }
    return {4.0, "Courier New", wxFONTFAMILY_TELETYPE};
}

// The line height, in 0.1 mm, that CreateReportFont gives a font of `mm`.
int LineUnits(double mm)
{
    return static_cast<int>(mm * 10.0 * 1.15 + 0.5);
}

}  // namespace

DcReportCanvas::DcReportCanvas(wxDC& dc, const wxRect& page) : m_dc(dc), m_page(page)
{
    // Black, 0.5 mm.
    m_pen = wxPen(*wxBLACK, 5, wxPENSTYLE_SOLID);
    if (m_pen.IsOk())
        m_dc.SetPen(m_pen);
}

DcReportCanvas::~DcReportCanvas() = default;

bool DcReportCanvas::SelectFont(Font font)
{
    const auto index = static_cast<size_t>(font);
    if (!m_fonts[index].IsOk()) {
        const FontSpec chosen = SpecOf(font);
        m_fonts[index] = CreateReportFont(m_dc, chosen.mm, chosen.face, chosen.family);
    }
    if (!m_fonts[index].IsOk())
        return false;
    m_dc.SetFont(m_fonts[index]);
    m_current = font;
    return true;
}

const DcReportCanvas::Measure& DcReportCanvas::MeasureOf(Font font)
{
    Measure& m = m_measures[static_cast<size_t>(font)];
    if (m.scale > 0.0)
        return m;
    if (!m_measureDc) {
        m_measureBitmap = std::make_unique<wxBitmap>(8, 8);
        m_measureDc = std::make_unique<wxMemoryDC>(*m_measureBitmap);
    }
    const FontSpec chosen = SpecOf(font);
    // Large, so that pixel rounding does not show in the widths.
    m.font = wxFont(wxFontInfo(100.0).Family(chosen.family).FaceName(chosen.face));
    if (!m.font.IsOk())
        m.font = wxFont(wxFontInfo(100.0).Family(chosen.family));
    m_measureDc->SetFont(m.font);
    const wxCoord height = m_measureDc->GetCharHeight();
    m.scale = height > 0 ? LineUnits(chosen.mm) / static_cast<double>(height) : 1.0;
    return m;
}

int DcReportCanvas::TextWidth(const std::string& text)
{
    if (text.empty())
        return 0;
    const Measure& m = MeasureOf(m_current);
    m_measureDc->SetFont(m.font);
    return static_cast<int>(m_measureDc->GetTextExtent(FromCp1252(text)).GetWidth() * m.scale + 0.5);
}

int DcReportCanvas::TextHeight()
{
    return LineUnits(SpecOf(m_current).mm);
}

void DcReportCanvas::DrawText(int x, int y, const std::string& text)
{
    m_dc.DrawText(FromCp1252(text), x, y);
}

void DcReportCanvas::DrawLine(int x1, int y1, int x2, int y2)
{
    m_dc.DrawLine(x1, y1, x2, y2);
}

ReportPrintout::ReportPrintout(std::shared_ptr<ProjectReport> report, const wxString& title)
    : wxPrintout(title), m_keep(std::move(report)), m_report(*m_keep)
{
}

void ReportPrintout::OnPreparePrinting()
{
    if (wxDC* dc = GetDC()) {
        const wxRect page = PrepareDc();
        DcReportCanvas canvas(*dc, page);
        m_rowsPerPage = m_report.RowsPerPage(canvas);
    }
}

void ReportPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    // Until the pages are laid out, the printer is offered the guessed range.
    *maxPage = m_rowsPerPage > 0 ? m_report.PageCount(m_rowsPerPage) : m_report.GuessedLastPage();
    *pageFrom = 1;
    *pageTo = *maxPage;
}

wxRect ReportPrintout::PrepareDc()
{
    int wMm = 0, hMm = 0;
    GetPageSizeMM(&wMm, &hMm);
    if (wMm <= 0 || hMm <= 0) {
        wMm = 210;
        hMm = 297;
    }
    FitThisSizeToPaper(wxSize(wMm * 10, hMm * 10));
    // The preview draws on the whole sheet: keep 10 mm from its edges.
    const wxRect paper = GetLogicalPaperRect();
    const wxRect printable = GetLogicalPageRect();
    constexpr int kEdge = 100;
    const int left = std::max(printable.GetLeft(), paper.GetLeft() + kEdge);
    const int top = std::max(printable.GetTop(), paper.GetTop() + kEdge);
    const int right = std::min(printable.GetRight(), paper.GetRight() - kEdge);
    const int bottom = std::min(printable.GetBottom(), paper.GetBottom() - kEdge);
    return wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

void ReportPrintout::OnBeginPrinting()
{
    if (wxDC* dc = GetDC()) {
        const wxRect page = PrepareDc();
        DcReportCanvas canvas(*dc, page);
        m_rowsPerPage = m_report.RowsPerPage(canvas);
    }
}

bool ReportPrintout::HasPage(int page)
{
    // The page that printed the last row ends the report; until then the
    // rows a page holds decide.
    if (m_lastPage != 0)
        return page >= 1 && page <= m_lastPage;
    const int rows = m_rowsPerPage > 0 ? m_rowsPerPage : ProjectReport::kRowsPerPageGuess;
    return page >= 1 && page <= m_report.PageCount(rows);
}

bool ReportPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (dc == nullptr)
        return false;
    const wxRect area = PrepareDc();
    m_lastArea = area;
    DcReportCanvas canvas(*dc, area);
    const bool printed = m_report.PrintPage(canvas, page);
    if (m_report.IsLastPage())
        m_lastPage = page;
    return printed;
}
