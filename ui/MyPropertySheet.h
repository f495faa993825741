#pragma once
// The property sheet of the system configuration: its caption keeps the
// active look while it is shown (also under a message box), and OK asks every
// page, nested ones included, to validate and save before it closes.

#include <wx/propdlg.h>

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
    void OnActivate(wxActivateEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
};
