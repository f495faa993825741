#include "ui/ListViewPrint.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>

#include "res/ResString.h"
#include "ui/PrintSetup.h"
#include "ui/WxText.h"

namespace {

const wxString kSample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";

// A font for the printer: the list's screen font with face and weight
// replaced, upright, `points` high at the printer's resolution. Devices
// differ in how they size a font in their logical units (a printer may take
// a point for a pixel of the screen), so the font is measured on the DC and
// corrected until a line of it is as high as `points` make it at `ppiY`
// pixels per inch, as the report sizes its fonts.
wxFont PrinterFont(const wxFont& screen, const wxString& face, wxFontWeight weight, int points, wxDC& dc,
                   int ppiY)
{
    wxFont font = screen.IsOk() ? screen : *wxNORMAL_FONT;
    font.SetFaceName(face);
    font.SetWeight(weight);
    font.SetStyle(wxFONTSTYLE_NORMAL);
    font.SetUnderlined(false);
    const double logicalPpi = dc.GetPPI().y * (dc.DeviceToLogicalYRel(100000) / 100000.0);
    const double scale = logicalPpi > 0 ? ppiY / logicalPpi : 1.0;
    font.SetFractionalPointSize(points * scale);
    // A text line is about 15 % taller than the font's size.
    const double wanted = points * ppiY / 72.0 * 1.15;
    const wxFont previous = dc.GetFont();
    dc.SetFont(font);
    const wxCoord measured = dc.GetTextExtent(kSample).y;
    if (measured > 0)
        font.SetFractionalPointSize(std::max(1.0, font.GetFractionalPointSize() * wanted / measured));
    dc.SetFont(previous.IsOk() ? previous : wxNullFont);
    return font;
}

void Measure(wxDC& dc, const wxFont& font, int& width, int& height)
{
    dc.SetFont(font);
    const wxSize ext = dc.GetTextExtent(kSample);
    width = ext.x / static_cast<int>(kSample.length());
    height = ext.y;
}

wxString ColumnTitle(wxListCtrl* list, int column)
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    if (!list->GetColumn(column, item))
        return wxString();
    return item.GetText();
}

}

CListViewPrint::CListViewPrint() = default;
CListViewPrint::~CListViewPrint() = default;

void CListViewPrint::Begin(const wxString& leftHeader, const wxString& rightHeader, wxListCtrl* list)
{
    m_leftHeader = leftHeader;
    m_rightHeader = rightHeader;
    m_list = list;
    m_pageCount = 0;
    m_rowsPerPage = 0;
}

bool CListViewPrint::Layout(wxDC& dc, const wxSize& pageSize, int ppiY)
{
    m_pageCount = 0;
    m_rowsPerPage = 0;
    if (m_list == nullptr || ppiY <= 0)
        return false;

    const wxFont screen = m_list->GetFont();
    m_titleFont = PrinterFont(screen, "Arial", wxFONTWEIGHT_BOLD, 12, dc, ppiY);
    m_footerFont = PrinterFont(screen, "Arial", wxFONTWEIGHT_NORMAL, 10, dc, ppiY);
    m_columnTitleFont = PrinterFont(screen, "Arial", wxFONTWEIGHT_BOLD, 9, dc, ppiY);
    m_rowFont = PrinterFont(screen, "Times New Roman", wxFONTWEIGHT_NORMAL, 10, dc, ppiY);
    Measure(dc, m_titleFont, m_titleWidth, m_titleHeight);
    Measure(dc, m_footerFont, m_footerWidth, m_footerHeight);
    Measure(dc, m_rowFont, m_rowWidth, m_rowHeight);
    dc.SetFont(wxNullFont);

    m_page = wxRect(0, 0, pageSize.x, pageSize.y);
    m_printable = wxRect(kMarginLeft, kMarginTop, pageSize.x - kMarginLeft - kMarginRight,
                         pageSize.y - kMarginTop - kMarginBottom);
    m_header = wxRect(m_printable.x, m_printable.y, m_printable.width, kHeaderLines * m_titleHeight);
    const int footerHeight = kFooterLines * m_footerHeight;
    m_footer = wxRect(m_printable.x, m_printable.GetBottom() + 1 - footerHeight, m_printable.width,
                      footerHeight);
    m_body = wxRect(m_printable.x, m_header.GetBottom() + 1, m_printable.width,
                    m_footer.y - (m_header.GetBottom() + 1));

    // Screen widths become printer widths in the ratio of the average
    // character widths of the row font on paper and the list's font on screen.
    {
        wxClientDC screenDc(m_list);
        screenDc.SetFont(screen);
        const double screenChar = static_cast<double>(screenDc.GetTextExtent(kSample).x) /
                                  static_cast<double>(kSample.length());
        m_widthScale = screenChar > 0 ? m_rowWidth / screenChar : 1.0;
    }

    m_itemCount = m_list->GetItemCount();
    m_columnCount = std::min(m_list->GetColumnCount(), kMaxColumns);
    m_columnOrder.clear();
#ifdef wxHAS_LISTCTRL_COLUMN_ORDER
    const wxArrayInt order = m_list->GetColumnsOrder();
    for (size_t k = 0; k < order.size() && static_cast<int>(k) < m_columnCount; ++k)
        m_columnOrder.push_back(order[k]);
#endif
    if (static_cast<int>(m_columnOrder.size()) != m_columnCount) {
        m_columnOrder.clear();
        for (int c = 0; c < m_columnCount; ++c)
            m_columnOrder.push_back(c);
    }

    if (m_rowHeight <= 0 || m_body.height < 2 * m_rowHeight || m_body.width <= 0)
        return false;  // not even one row fits
    m_rowsPerPage = (m_body.height - m_rowHeight) / m_rowHeight;
    // An empty list still prints one page: its header and a line that says
    // there are no events.
    m_pageCount = m_itemCount == 0 ? 1 : (m_itemCount + m_rowsPerPage - 1) / m_rowsPerPage;
    return true;
}

wxRect CListViewPrint::GetColumnRect(int k) const
{
    if (m_list == nullptr || k < 0 || k >= static_cast<int>(m_columnOrder.size()))
        return wxRect();
    int x = m_body.x;
    for (int j = 0; j < k; ++j)
        x += static_cast<int>(m_list->GetColumnWidth(m_columnOrder[static_cast<size_t>(j)]) * m_widthScale);
    const int width = static_cast<int>(m_list->GetColumnWidth(m_columnOrder[static_cast<size_t>(k)]) *
                                       m_widthScale);
    const int right = std::min(x + width, m_body.GetRight() + 1);
    const int left = x + static_cast<int>(5 * m_widthScale);
    return wxRect(left, m_body.y, std::max(0, right - left), m_rowHeight);
}

void CListViewPrint::DrawPage(wxDC& dc, int page) const
{
    if (m_list == nullptr || page < 1 || page > m_pageCount)
        return;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    DrawHeader(dc);
    DrawBody(dc, page);
    DrawFooter(dc, page);
    dc.SetFont(wxNullFont);
}

void CListViewPrint::DrawHeader(wxDC& dc) const
{
    dc.SetFont(m_titleFont);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(m_header.x, m_header.y + m_titleHeight * 3 / 2, m_header.width, 5);
    const wxRect line(m_header.x, m_header.y, m_header.width, m_titleHeight);
    dc.DrawLabel(m_leftHeader, line, wxALIGN_LEFT | wxALIGN_BOTTOM);
    dc.DrawLabel(m_rightHeader, line, wxALIGN_RIGHT | wxALIGN_BOTTOM);
}

void CListViewPrint::DrawBody(wxDC& dc, int page) const
{
    const int columns = static_cast<int>(m_columnOrder.size());
    auto drawCell = [&dc](const wxString& text, const wxRect& rect) {
        if (rect.width <= 0 || rect.height <= 0)
            return;
        dc.SetClippingRegion(rect);
        dc.DrawText(text, rect.x, rect.y);
        dc.DestroyClippingRegion();
    };

    dc.SetFont(m_columnTitleFont);
    for (int k = 0; k < columns; ++k)
        drawCell(ColumnTitle(m_list, m_columnOrder[static_cast<size_t>(k)]), GetColumnRect(k));

    dc.SetFont(m_rowFont);
    if (m_itemCount == 0) {
        wxRect line = m_body;
        line.y += m_rowHeight;
        line.height = m_rowHeight;
        drawCell(FromCp1252(LoadResString(StrId::ThereAreNoEventsInThe)), line);
        return;
    }
    const int first = m_rowsPerPage * (page - 1);
    const int last = std::min(first + m_rowsPerPage, m_itemCount);
    for (int k = 0; k < columns; ++k) {
        const wxRect column = GetColumnRect(k);
        const int c = m_columnOrder[static_cast<size_t>(k)];
        for (int r = first; r < last; ++r) {
            wxRect cell = column;
            cell.y += m_rowHeight * (1 + r % m_rowsPerPage);
            drawCell(m_list->GetItemText(r, c), cell);
        }
    }
}

void CListViewPrint::DrawFooter(wxDC& dc, int page) const
{
    dc.SetFont(m_footerFont);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(m_footer.x, m_footer.y + m_titleHeight / 2, m_footer.width, 5);
    const wxRect line(m_footer.x, m_footer.GetBottom() + 1 - m_footerHeight, m_footer.width, m_footerHeight);
    dc.DrawLabel(wxString::Format("Page %d of %d", page, m_pageCount), line, wxALIGN_RIGHT | wxALIGN_BOTTOM);
}

bool CListViewPrint::Print(const wxString& leftHeader, const wxString& rightHeader, const wxString& docName,
                           wxListCtrl* list)
{
    if (list == nullptr)
        return false;
    Begin(leftHeader, rightHeader, list);

    // The printer and paper of the program's other prints; an empty list
    // still shows the dialog and prints a document without rows.
    wxPrintDialogData data = PrintDialogDataForRun();
    data.SetAllPages(true);
    data.EnablePageNumbers(false);
    data.EnableSelection(false);
    data.EnablePrintToFile(false);

    // The printer shows the print dialog itself (on some platforms the dialog
    // and the print job are one operation) and lays out once a printer is
    // chosen.
    ListViewPrintout printout(*this, docName);
    wxPrinter printer(&data);
    if (printer.Print(wxGetTopLevelParent(list), &printout, true)) {
        KeepPrintData(printer.GetPrintDialogData());
        return true;
    }
    return wxPrinter::GetLastError() == wxPRINTER_CANCELLED;
}

// ---------------------------------------------------------------------------

ListViewPrintout::ListViewPrintout(CListViewPrint& print, const wxString& docName)
    : wxPrintout(docName), m_print(print)
{
}

void ListViewPrintout::OnPreparePrinting()
{
    wxDC* dc = GetDC();
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    int w = 0, h = 0;
    GetPageSizePixels(&w, &h);
    m_laidOut = dc != nullptr && m_print.Layout(*dc, wxSize(w, h), ppiY);
    m_prepared = true;
}

bool ListViewPrintout::OnBeginDocument(int startPage, int endPage)
{
    // A page too small for one row is refused rather than printed empty.
    if (!m_laidOut)
        return false;
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

void ListViewPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    int pages = m_laidOut ? m_print.GetPageCount() : 0;
    // Once prepared, report at least one page: printers treat 0 as an error
    // of their own; a refused layout fails in OnBeginDocument instead.
    if (m_prepared && pages == 0)
        pages = 1;
    *minPage = 1;
    *maxPage = pages;
    *pageFrom = 1;
    *pageTo = pages;
}

bool ListViewPrintout::HasPage(int page)
{
    return m_laidOut && page >= 1 && page <= m_print.GetPageCount();
}

bool ListViewPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (dc == nullptr || !HasPage(page))
        return false;
    if (!IsPreview())
        PlaceOriginOnPaperCorner(*dc);
    m_print.DrawPage(*dc, page);
    return true;
}
