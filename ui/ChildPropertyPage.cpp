#include "ui/ChildPropertyPage.h"

#include <wx/statbox.h>

CChildPropertyPage::CChildPropertyPage(wxWindow* parent, unsigned templateId,
                                       const wxString& caption, int startPage, int placeholderId)
{
    Create(parent, templateId, caption, startPage, placeholderId);
}

bool CChildPropertyPage::Create(wxWindow* parent, unsigned templateId, const wxString& caption,
                                int startPage, int placeholderId)
{
    m_templateId = templateId;
    m_caption = caption;
    m_startPage = startPage;
    m_placeholderId = placeholderId;
    return wxPanel::Create(parent, wxID_ANY);
}

void CChildPropertyPage::AddChildPage(PageFactory make, const wxString& title)
{
    m_childPages.emplace_back(std::move(make), title);
}

void CChildPropertyPage::InitPage()
{
    if (m_childPages.empty() || m_sheet != nullptr)
        return;
    // Tab traversal lets keyboard navigation enter the nested sheet.
    m_sheet = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxNB_TOP | wxTAB_TRAVERSAL);
    for (auto& [make, title] : m_childPages)
        if (wxWindow* page = make(m_sheet))
            m_sheet->AddPage(page, title);
    PlaceSheet();
    if (m_startPage >= 0 && static_cast<size_t>(m_startPage) < m_sheet->GetPageCount())
        m_sheet->SetSelection(static_cast<size_t>(m_startPage));
    if (m_placeholderId == 0 || FindWindow(m_placeholderId) == nullptr)
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            PlaceSheet();
            e.Skip();
        });
}

void CChildPropertyPage::PlaceSheet()
{
    if (!m_sheet)
        return;
    wxWindow* holder = m_placeholderId != 0 ? FindWindow(m_placeholderId) : nullptr;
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
    r.Deflate(12, 12);
    m_sheet->SetSize(r);
}

wxWindow* CChildPropertyPage::ActiveChild() const
{
    if (!m_sheet || m_sheet->GetPageCount() == 0)
        return nullptr;
    return m_sheet->GetCurrentPage();
}

bool CChildPropertyPage::Validate()
{
    if (!wxPanel::Validate())
        return false;
    wxWindow* child = ActiveChild();
    return child == nullptr || child->Validate();
}

bool CChildPropertyPage::TransferDataFromWindow()
{
    if (!wxPanel::TransferDataFromWindow())
        return false;
    wxWindow* child = ActiveChild();
    return child == nullptr || child->TransferDataFromWindow();
}

void CChildPropertyPage::OnOK()
{
    if (m_sheet)
        for (size_t i = 0; i < m_sheet->GetPageCount(); ++i)
            if (auto* page = dynamic_cast<CPropertyPage*>(m_sheet->GetPage(i)))
                page->OnOK();
}

void CChildPropertyPage::OnCancel()
{
    if (m_sheet)
        for (size_t i = 0; i < m_sheet->GetPageCount(); ++i)
            if (auto* page = dynamic_cast<CPropertyPage*>(m_sheet->GetPage(i)))
                page->OnCancel();
}

long CChildPropertyPage::QuerySiblings(long wParam, long lParam)
{
    auto* page = dynamic_cast<CPropertyPage*>(ActiveChild());
    return page ? page->QuerySiblings(wParam, lParam) : 0;
}
