#include "ui/MyPropertySheet.h"

#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/sizer.h>

#include "ui/KestrelDialog.h"
#include "ui/PropertyPage.h"

CMyPropertySheet::CMyPropertySheet(const wxString& caption, wxWindow* parent)
{
    Create(parent, wxID_ANY, caption);
    Bind(wxEVT_ACTIVATE, &CMyPropertySheet::OnActivate, this);
    Bind(wxEVT_SHOW, &CMyPropertySheet::OnShow, this);
    m_visitTimer.SetOwner(this, wxWindow::NewControlId());
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { VisitNextPage(); }, m_visitTimer.GetId());
    // A page chosen while the pages are brought up is the one to return to.
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        if (m_visiting >= 0 && event.GetEventObject() == GetBookCtrl())
            m_selectedBefore = event.GetSelection();
    });
    Bind(wxEVT_BUTTON, &CMyPropertySheet::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CMyPropertySheet::OnCancel, this, wxID_CANCEL);
}

void CMyPropertySheet::AddPage(wxWindow* page, const wxString& title)
{
    GetBookCtrl()->AddPage(page, title, GetBookCtrl()->GetPageCount() == 0);
}

void CMyPropertySheet::Finish()
{
    CreateButtons(wxOK | wxCANCEL);
    LayoutDialog();
    if (GetBookCtrl()->GetPageCount() > 0)
        GetBookCtrl()->SetSelection(0);
}

void CMyPropertySheet::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (!event.IsShown() || m_sized)
        return;
    m_sized = true;
    m_selectedBefore = GetBookCtrl()->GetSelection();
    if (m_selectedBefore == wxNOT_FOUND)
        return;
    Freeze();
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
    book->ChangeSelection(static_cast<size_t>(m_selectedBefore));
    SizeForLargestPage();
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
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i) {
        if (auto* page = dynamic_cast<CPropertyPage*>(GetBookCtrl()->GetPage(i))) {
            long answer = page->QuerySiblings(wParam, lParam);
            if (answer != 0)
                return answer;
        }
    }
    return 0;
}

bool CMyPropertySheet::SavePages()
{
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i) {
        wxWindow* page = GetBookCtrl()->GetPage(i);
        if (!page->Validate() || !page->TransferDataFromWindow()) {
            GetBookCtrl()->SetSelection(i);
            return false;
        }
    }
    return true;
}

void CMyPropertySheet::OnOK(wxCommandEvent&)
{
    if (!SavePages())
        return;
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CPropertyPage*>(GetBookCtrl()->GetPage(i)))
            page->OnOK();
    EndRun(*this, wxID_OK);
}

void CMyPropertySheet::OnCancel(wxCommandEvent&)
{
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CPropertyPage*>(GetBookCtrl()->GetPage(i)))
            page->OnCancel();
    EndRun(*this, wxID_CANCEL);
}
