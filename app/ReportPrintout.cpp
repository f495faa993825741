#include "app/ReportPrintout.h"

#include <algorithm>
#include <cmath>

#include "model/DatenInterface.h"
#include "ui/PrintSetup.h"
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

DcReportCanvas::DcReportCanvas(wxDC& dc, const wxRect& page, bool neverWider)
    : m_dc(dc), m_page(page), m_neverWider(neverWider)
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
    if (!m_fonts[index].IsOk())
        m_fonts[index] = FontForDc(font);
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

wxFont DcReportCanvas::FontForDc(Font font)
{
    const FontSpec chosen = SpecOf(font);
    wxFont drawn(wxFontInfo(10.0).Family(chosen.family).FaceName(chosen.face));
    if (!drawn.IsOk())
        drawn = wxFont(wxFontInfo(10.0).Family(chosen.family));
    if (!drawn.IsOk())
        return wxFont();
    // The size at which a long sample is as wide on this DC as the layout
    // measures it. Where the DC rounds sizes or widths: on paper the largest
    // size that is not wider, in the preview the size nearest to it.
    const wxString sample = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
    const Measure& m = MeasureOf(font);
    m_measureDc->SetFont(m.font);
    const double target = m_measureDc->GetTextExtent(sample).GetWidth() * m.scale;
    const wxFont previous = m_dc.GetFont();
    auto width = [&](double size) {
        drawn.SetFractionalPointSize(size);
        return static_cast<double>(ExtentOnDc(sample, drawn).GetWidth());
    };
    const double first = width(10.0);
    const double guess = first > 0.0 ? 10.0 * target / first : 10.0;
    double lo = guess, hi = guess;  // not wider than the target, and wider
    double loWidth = width(lo), hiWidth = loWidth;
    for (int i = 0; i < 20 && loWidth > target && lo > 0.5; ++i)
        loWidth = width(lo *= 0.95);
    for (int i = 0; i < 20 && hiWidth <= target; ++i)
        hiWidth = width(hi *= 1.05);
    for (int i = 0; i < 14 && hi - lo > 0.001; ++i) {
        const double mid = (lo + hi) / 2;
        const double w = width(mid);
        if (w <= target) {
            lo = mid;
            loWidth = w;
        } else {
            hi = mid;
            hiWidth = w;
        }
    }
    const bool takeWider = !m_neverWider && hiWidth - target < target - loWidth;
    drawn.SetFractionalPointSize(takeWider ? hi : lo);
    if (previous.IsOk())
        m_dc.SetFont(previous);
    return drawn;
}

wxSize DcReportCanvas::ExtentOnDc(const wxString& text, const wxFont& font)
{
    m_dc.SetFont(font);
    if (!m_neverWider)
        return m_dc.GetTextExtent(text);
    // Paper draws a font at its exact size, but a DC may measure it in
    // whole pixels of the screen (as the SVG file's does), a step of up to
    // a tenth of a character's width: on paper texts are measured eight
    // times as large and scaled back.
    constexpr double kFine = 8.0;
    wxFont large = font;
    large.SetFractionalPointSize(font.GetFractionalPointSize() * kFine);
    m_dc.SetFont(large);
    const wxSize extent = m_dc.GetTextExtent(text);
    m_dc.SetFont(font);
    return wxSize(static_cast<int>(std::lround(extent.GetWidth() / kFine)),
                  static_cast<int>(std::lround(extent.GetHeight() / kFine)));
}

int DcReportCanvas::TextWidth(const std::string& text)
{
    if (text.empty())
        return 0;
    auto& known = m_widthOf[static_cast<size_t>(m_current)];
    if (const auto it = known.find(text); it != known.end())
        return it->second;
    const Measure& m = MeasureOf(m_current);
    m_measureDc->SetFont(m.font);
    const int width = static_cast<int>(m_measureDc->GetTextExtent(FromCp1252(text)).GetWidth() * m.scale +
                                       0.5);
    known.emplace(text, width);
    return width;
}

int DcReportCanvas::TextHeight()
{
    return LineUnits(SpecOf(m_current).mm);
}

void DcReportCanvas::DrawText(int x, int y, const std::string& text)
{
    const wxString shown = FromCp1252(text);
    const wxFont& selected = m_fonts[static_cast<size_t>(m_current)];
    wxSize extent = ExtentOnDc(shown, selected.IsOk() ? selected : wxFont(m_dc.GetFont()));
    const int laid = TextWidth(text);
    if (m_neverWider && extent.GetWidth() > laid && laid > 0 &&
        m_fonts[static_cast<size_t>(m_current)].IsOk()) {
        // A text of a proportional font may come out a little wider than
        // the sample that sized the font: this one is drawn a little smaller.
        wxFont narrower = m_fonts[static_cast<size_t>(m_current)];
        double size = narrower.GetFractionalPointSize();
        for (int i = 0; i < 10 && extent.GetWidth() > laid; ++i) {
            size *= std::min(0.998, laid / static_cast<double>(extent.GetWidth()));
            narrower.SetFractionalPointSize(size);
            extent = ExtentOnDc(shown, narrower);
        }
        m_dc.DrawText(shown, x, y);
        m_dc.SetFont(m_fonts[static_cast<size_t>(m_current)]);
    } else if (!m_neverWider && shown.length() > 1 && m_dc.GetFont().IsFixedWidth()) {
        // The screen has a font only in whole pixels, a step too coarse to
        // show the paper's widths: the preview places each character where
        // the paper has it.
        const double advance = laid / static_cast<double>(shown.length());
        for (size_t i = 0; i < shown.length(); ++i)
            if (shown[i] != ' ')
                m_dc.DrawText(wxString(shown[i]), x + static_cast<int>(std::lround(i * advance)), y);
        const int last = m_dc.GetTextExtent(wxString(shown.Last())).GetWidth();
        extent.SetWidth(static_cast<int>(std::lround((shown.length() - 1) * advance)) + last);
    } else {
        m_dc.DrawText(shown, x, y);
    }
    m_ink.push_back({wxRect(x, y, extent.GetWidth(), extent.GetHeight()), text});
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
        m_pages = m_report.LayOutPages(canvas);
    }
}

void ReportPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    // Until the pages are laid out, the printer is offered the guessed range.
    *maxPage = m_pages > 0 ? m_pages : m_report.GuessedLastPage();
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
    // The sheet in 0.1 mm from the printer's pixels, which the preview
    // shares; its millimetres are whole ones.
    wxSize sheet(wMm * 10, hMm * 10);
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    const wxRect paperPixels = GetPaperRectPixels();
    if (ppiX > 0 && ppiY > 0 && paperPixels.GetWidth() > 0 && paperPixels.GetHeight() > 0)
        sheet = wxSize(static_cast<int>(std::lround(paperPixels.GetWidth() * 254.0 / ppiX)),
                       static_cast<int>(std::lround(paperPixels.GetHeight() * 254.0 / ppiY)));
    FitThisSizeToPaper(sheet);
    // The preview draws on the whole sheet: keep 10 mm from its edges.
    const wxRect paper = GetLogicalPaperRect();
    const wxRect printable = GetLogicalPageRect();
    constexpr int kEdge = 100;
    // In whole millimetres: the preview's screen and the printer round the
    // sheet's measures each their own way, and must still lay out the same
    // page. The sheet's edges to the nearest millimetre, the printable
    // area's inwards.
    auto nearest = [](int at) { return static_cast<int>(std::lround(at / 10.0)) * 10; };
    auto up = [](int at) { return static_cast<int>(std::ceil(at / 10.0)) * 10; };
    auto down = [](int at) { return static_cast<int>(std::floor(at / 10.0)) * 10; };
    const int left = std::max(up(printable.GetLeft()), nearest(paper.GetLeft()) + kEdge);
    const int top = std::max(up(printable.GetTop()), nearest(paper.GetTop()) + kEdge);
    const int right = std::min(down(printable.GetRight() + 1), nearest(paper.GetRight() + 1) - kEdge);
    const int bottom = std::min(down(printable.GetBottom() + 1), nearest(paper.GetBottom() + 1) - kEdge);
    return wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

void ReportPrintout::OnBeginPrinting()
{
    if (wxDC* dc = GetDC()) {
        const wxRect page = PrepareDc();
        DcReportCanvas canvas(*dc, page);
        m_pages = m_report.LayOutPages(canvas);
    }
}

bool ReportPrintout::HasPage(int page)
{
    // The page that printed the last row ends the report; until then the
    // laid-out pages decide.
    if (m_lastPage != 0)
        return page >= 1 && page <= m_lastPage;
    const int pages = m_pages > 0 ? m_pages : m_report.PageCount(ProjectReport::kRowsPerPageGuess);
    return page >= 1 && page <= pages;
}

bool ReportPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (dc == nullptr)
        return false;
    const wxRect area = PrepareDc();
    m_lastArea = area;
    if (!IsPreview())
        PlaceOriginOnPaperCorner(*dc);
    // The preview's screen shows a font only in whole pixels.
    DcReportCanvas canvas(*dc, area, !IsPreview());
    const bool printed = m_report.PrintPage(canvas, page);
    m_lastInk = canvas.Drawn();
    if (m_report.IsLastPage())
        m_lastPage = page;
    return printed;
}
