#pragma once
// Prints the contents of a report-style list control as a table: a page
// header with two texts over a black rule, the column titles and rows in the
// columns' display order and in proportion to their screen widths, and a
// footer "Page %d of %d".
//
// All coordinates are printer pixels (the logical units of the printout's
// device context); fonts are sized for the printer's vertical resolution,
// measured on the device context itself.

#include <vector>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/print.h>
#include <wx/string.h>

class wxDC;
class wxListCtrl;

class CListViewPrint {
public:
    static constexpr int kMarginLeft = 200;
    static constexpr int kMarginTop = 150;
    static constexpr int kMarginRight = 200;
    static constexpr int kMarginBottom = 150;
    static constexpr int kHeaderLines = 2;  // in title-font lines
    static constexpr int kFooterLines = 2;  // in footer-font lines
    static constexpr int kMaxColumns = 100;

    CListViewPrint();
    virtual ~CListViewPrint();

    // Runs the print dialog, lays the pages out and prints them. True when the
    // user cancelled the dialog or the pages were printed (an empty list
    // prints one page: the header and a line saying there are no events);
    // false when no
    // printer could be used, the printer refused the document or not one row
    // fits on a page.
    bool Print(const wxString& leftHeader, const wxString& rightHeader, const wxString& docName,
               wxListCtrl* list);

    // --- One print run, step by step (the printout and the tests use these).

    // The texts and list of the run.
    void Begin(const wxString& leftHeader, const wxString& rightHeader, wxListCtrl* list);
    // Lays out for a page of `pageSize` printer pixels at `ppiY` pixels per
    // inch, measuring fonts on `dc`. False (and no pages) when not even one
    // row fits on a page.
    bool Layout(wxDC& dc, const wxSize& pageSize, int ppiY);
    // Draws page `page` (1-based) of the layout.
    void DrawPage(wxDC& dc, int page) const;

    // --- The layout, after Layout.
    int GetPageCount() const { return m_pageCount; }
    int GetRowsPerPage() const { return m_rowsPerPage; }
    int GetItemCount() const { return m_itemCount; }
    const wxRect& GetPageRect() const { return m_page; }
    const wxRect& GetPrintableRect() const { return m_printable; }
    const wxRect& GetHeaderRect() const { return m_header; }
    const wxRect& GetBodyRect() const { return m_body; }
    const wxRect& GetFooterRect() const { return m_footer; }
    double GetWidthScale() const { return m_widthScale; }
    int GetTitleLineHeight() const { return m_titleHeight; }
    int GetFooterLineHeight() const { return m_footerHeight; }
    int GetRowLineHeight() const { return m_rowHeight; }
    const std::vector<int>& GetColumnOrder() const { return m_columnOrder; }
    // The rectangle of the k-th printed column (display order).
    wxRect GetColumnRect(int k) const;

private:
    void DrawHeader(wxDC& dc) const;
    void DrawBody(wxDC& dc, int page) const;
    void DrawFooter(wxDC& dc, int page) const;

    wxString m_leftHeader;
    wxString m_rightHeader;
    wxListCtrl* m_list = nullptr;

    wxFont m_titleFont;
    wxFont m_footerFont;
    wxFont m_columnTitleFont;
    wxFont m_rowFont;
    int m_titleWidth = 0, m_titleHeight = 0;
    int m_footerWidth = 0, m_footerHeight = 0;
    int m_rowWidth = 0, m_rowHeight = 0;

    wxRect m_page, m_printable, m_header, m_body, m_footer;
    double m_widthScale = 1.0;
    int m_itemCount = 0;
    int m_columnCount = 0;
    int m_rowsPerPage = 0;
    int m_pageCount = 0;
    std::vector<int> m_columnOrder;
};

// The wx printout of one run: lays out when printing is prepared and draws
// each page through CListViewPrint. Print previews can use it as well.
class ListViewPrintout : public wxPrintout {
public:
    ListViewPrintout(CListViewPrint& print, const wxString& docName);

    void OnPreparePrinting() override;
    bool OnBeginDocument(int startPage, int endPage) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

    bool IsLaidOut() const { return m_laidOut; }

private:
    CListViewPrint& m_print;
    bool m_prepared = false;
    bool m_laidOut = false;
};
