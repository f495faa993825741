/*
 * Builds a nested notebook of child pages inside this page. Owners register page factories,
 * InitPage creates the notebook once, fills it from the factories and positions it, and PlaceSheet
 * sizes it to the placeholder or to the whole client area. Queries go to the selected child.
 */
#include "ui/ChildPropertyPage.h"

#include <wx/statbox.h>

CChildPropertyPage::CChildPropertyPage(wxWindow* parent, const wxString& caption, int startPage)
{
    Create(parent, caption, startPage);
}

bool CChildPropertyPage::Create(wxWindow* parent, const wxString& caption, int startPage)
{
    m_caption = caption;
    m_startPage = startPage;
    return wxPanel::Create(parent, wxID_ANY);
}

void CChildPropertyPage::AddChildPage(PageFactory make, const wxString& title)
{
    m_childPages.emplace_back(std::move(make), title);
}

void CChildPropertyPage::InitPage()
{
    // Returning when the sheet already exists makes a second call harmless; child pages added
    // after the first call are never built.
    if (m_childPages.empty() || m_sheet != nullptr)
        return;
    // Tab traversal lets keyboard navigation enter the nested sheet.
    m_sheet = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP | wxTAB_TRAVERSAL);
    // A factory that returns null is skipped, so m_startPage counts only the pages actually made.
    for (auto& [make, title] : m_childPages)
        if (wxWindow* page = make(m_sheet))
            m_sheet->AddPage(page, title);
    PlaceSheet();
    if (m_startPage >= 0 && static_cast<size_t>(m_startPage) < m_sheet->GetPageCount())
        m_sheet->SetSelection(static_cast<size_t>(m_startPage));
    // Only a sheet that fills the page follows the page's size; inside a placeholder it keeps the
    // position computed here.
    if (m_placeholder == nullptr)
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            PlaceSheet();
            e.Skip();
        });
}

void CChildPropertyPage::PlaceSheet()
{
    if (!m_sheet)
        return;
    wxWindow* holder = m_placeholder;
    if (holder == nullptr || holder == this) {
        m_sheet->SetSize(GetClientSize());
        return;
    }
    wxRect r = holder->GetRect();
    // A group box carries its caption on its top edge.
    if (dynamic_cast<wxStaticBox*>(holder) != nullptr) {
        r.y += 12;
        r.height -= 12;
    }
    // A group box at (10,10) sized 200×100 gives a sheet at (22,34) sized 176×64.
    r.Deflate(12, 12);
    m_sheet->SetSize(r);
}

wxWindow* CChildPropertyPage::ActiveChild() const
{
    if (!m_sheet || m_sheet->GetPageCount() == 0)
        return nullptr;
    return m_sheet->GetCurrentPage();
}

long CChildPropertyPage::QuerySiblings(long wParam, long lParam)
{
    auto* page = dynamic_cast<CPropertyPage*>(ActiveChild());
    return page ? page->QuerySiblings(wParam, lParam) : 0;
}
