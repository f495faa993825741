/*
 * Builds a dialog around a notebook: pages are added one by one, then Finish appends the OK/Cancel
 * row and fits the dialog. On the first show, OnShow freezes the sheet and starts a chain in which
 * VisitNextPage and a one-shot timer call each other, advancing m_visiting page by page. At the
 * end of the chain the remembered page is restored, the dialog grows for the largest page and is
 * thawed. m_visiting is shared by that chain and the notebook's page-change handler, and it is -1
 * whenever no chain is running.
 */
#include "ui/MyPropertySheet.h"

#include <algorithm>

#include <wx/notebook.h>
#include <wx/sizer.h>

#include "ui/PropertyPage.h"

CMyPropertySheet::CMyPropertySheet(const wxString& caption, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, caption, wxDEFAULT_DIALOG_STYLE | wxCLIP_CHILDREN)
{
    // The notebook with a small margin, the button row below it.
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_inner = new wxBoxSizer(wxVERTICAL);
    top->Add(m_inner, 1, wxEXPAND | wxALL, 2);
    m_book = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxBK_DEFAULT);
    m_inner->Add(m_book, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);

    Bind(wxEVT_ACTIVATE, &CMyPropertySheet::OnActivate, this);
    Bind(wxEVT_SHOW, &CMyPropertySheet::OnShow, this);
    // The timer gets an id of its own, so the timer binding below reacts to this timer only.
    m_visitTimer.SetOwner(this, wxWindow::NewControlId());
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { VisitNextPage(); }, m_visitTimer.GetId());
    // A page chosen while the pages are brought up is the one to return to.
    m_book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        // Only during a visit chain, and only for this notebook rather than a nested one whose
        // events bubble up: a page the user picks then becomes the page the chain returns to at
        // its end.
        if (m_visiting >= 0 && event.GetEventObject() == m_book)
            m_selectedBefore = event.GetSelection();
    });
}

wxBookCtrlBase* CMyPropertySheet::GetBookCtrl() const
{
    return m_book;
}

void CMyPropertySheet::AddPage(wxWindow* page, const wxString& title)
{
    // Only the first page added is selected; later pages are added unselected.
    m_book->AddPage(page, title, m_book->GetPageCount() == 0);
}

void CMyPropertySheet::Finish()
{
    m_inner->Add(CreateButtonRow(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 2);
    m_inner->AddSpacer(2);
    // Fitting comes after the button row is in the sizer, so the first size includes it.
    FitToSizer(GetSizer());
    Centre(wxBOTH);
    if (m_book->GetPageCount() > 0)
        m_book->SetSelection(0);
}

void CMyPropertySheet::OnShow(wxShowEvent& event)
{
    event.Skip();
    // Only the first show starts the chain, so hiding and showing the sheet again does not repeat
    // it.
    if (!event.IsShown() || m_sized)
        return;
    m_sized = true;
    m_selectedBefore = GetBookCtrl()->GetSelection();
    // A sheet without pages has no selection, so there is nothing to visit and the sheet is never
    // frozen.
    if (m_selectedBefore == wxNOT_FOUND)
        return;
    Freeze();
    // VisitNextPage increments before it selects, so starting from -1 brings up page 0 first.
    m_visiting = -1;
    VisitNextPage();
}

void CMyPropertySheet::VisitNextPage()
{
    wxBookCtrlBase* book = GetBookCtrl();
    ++m_visiting;
    if (m_visiting < static_cast<int>(book->GetPageCount())) {
        book->ChangeSelection(static_cast<size_t>(m_visiting));
        // The page takes its fonts with the display's next frame.
        m_visitTimer.StartOnce(30);
        return;
    }
    m_visiting = -1;
    // Returns to the page selected at show time, or to the one picked during the chain.
    book->ChangeSelection(static_cast<size_t>(m_selectedBefore));
    SizeForLargestPage();
    // Pairs with the Freeze in OnShow; it is reached only once the last page has been visited.
    Thaw();
}

void CMyPropertySheet::SizeForLargestPage()
{
    if (GetSizer() == nullptr)
        return;
    wxBookCtrlBase* book = GetBookCtrl();
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        book->GetPage(i)->InvalidateBestSize();
    book->InvalidateBestSize();
    const wxSize need = GetSizer()->ComputeFittingWindowSize(this);
    const wxSize size = GetSize();
    // The size only grows, dimension by dimension: a need of 400 x 300 against a size of 450 x 250
    // gives 450 x 300.
    if (need.x > size.x || need.y > size.y) {
        SetSize(wxSize(std::max(need.x, size.x), std::max(need.y, size.y)));
        Layout();
    }
}

void CMyPropertySheet::OnActivate(wxActivateEvent& event)
{
    // Handled here without the default redraw, so the caption keeps its look;
    // losing activation keeps the keyboard focus in the sheet.
    if (!event.GetActive())
        SetFocus();
}

long CMyPropertySheet::QuerySiblings(long wParam, long lParam)
{
    for (size_t i = 0; i < m_book->GetPageCount(); ++i) {
        if (auto* page = dynamic_cast<CPropertyPage*>(m_book->GetPage(i))) {
            long answer = page->QuerySiblings(wParam, lParam);
            // The first page in notebook order with a non-zero answer wins; pages that are not
            // CPropertyPage are skipped.
            if (answer != 0)
                return answer;
        }
    }
    return 0;
}
