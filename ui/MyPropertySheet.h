#pragma once
// The property sheet of the system configuration: its caption keeps the
// active look while it is shown (also under a message box), it takes its size
// once, for its largest page, and OK asks every page, nested ones included, to
// validate and save before it closes.

#include <wx/propdlg.h>
#include <wx/timer.h>

class CPropertyPage;

class CMyPropertySheet : public wxPropertySheetDialog {
public:
    CMyPropertySheet(const wxString& caption, wxWindow* parent = nullptr);

    // Adds a page made with GetBookCtrl() as parent.
    void AddPage(wxWindow* page, const wxString& title);
    // Call once every page is added: makes the OK and Cancel buttons.
    void Finish();

    // Hands the query to every page until one answers (not 0).
    long QuerySiblings(long wParam, long lParam);
    // Validates and saves every page; false (and the sheet stays) when one
    // refuses.
    bool SavePages();

private:
    // Some toolkits give a control its font only once it has been on screen,
    // so a page asks for its true size only after it was shown. When the
    // sheet is first shown, each page is brought up in turn for a moment,
    // with the sheet frozen and without the page-change events (so no page
    // reads its data); then the sheet takes the size of the largest page,
    // once: it does not grow later, when the pages are visited.
    void VisitNextPage();
    void SizeForLargestPage();
    void OnShow(wxShowEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    bool m_sized = false;
    int m_visiting = -1;          // the page being brought up, -1 when done
    int m_selectedBefore = -1;    // the page to return to
    wxTimer m_visitTimer;
};
