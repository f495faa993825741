#include "ui/MyPropertySheet.h"

#include <wx/bookctrl.h>
#include <wx/sizer.h>

#include "ui/PropertyPage.h"

CMyPropertySheet::CMyPropertySheet(const wxString& caption, wxWindow* parent)
{
    Create(parent, wxID_ANY, caption);
    Bind(wxEVT_ACTIVATE, &CMyPropertySheet::OnActivate, this);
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
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}

void CMyPropertySheet::OnCancel(wxCommandEvent&)
{
    for (size_t i = 0; i < GetBookCtrl()->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CPropertyPage*>(GetBookCtrl()->GetPage(i)))
            page->OnCancel();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}
