#pragma once
// The property sheet of the system configuration: a notebook of pages above
// the OK / Cancel row. Its caption keeps the active look while it is shown
// (also under a message box), and it takes its size once, for its largest
// page. OK is the dialog's own: it validates every page, nested ones
// included, and takes their data; a page that refuses keeps the sheet open.

#include <wx/bookctrl.h>
#include <wx/timer.h>

#include "ui/KestrelDialog.h"

class wxBoxSizer;
class wxNotebook;

class CMyPropertySheet : public KestrelDialog {
public:
    CMyPropertySheet(const wxString& caption, wxWindow* parent = nullptr);

    wxBookCtrlBase* GetBookCtrl() const;
    // Adds a page made with GetBookCtrl() as parent.
    void AddPage(wxWindow* page, const wxString& title);
    // Call once every page is added: makes the OK and Cancel row.
    void Finish();

    // Validates every page and takes its data as OK does, but the sheet
    // stays; false when a page refuses.
    bool SavePages() { return Validate() && TransferDataFromWindow(); }
    // Hands the query to every page until one answers (not 0).
    long QuerySiblings(long wParam, long lParam);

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

    wxNotebook* m_book = nullptr;
    wxBoxSizer* m_inner = nullptr;  // the notebook and the button row
    bool m_sized = false;
    int m_visiting = -1;        // the page being brought up, -1 when done
    int m_selectedBefore = -1;  // the page to return to
    wxTimer m_visitTimer;
};
