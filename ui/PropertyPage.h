#pragma once
// A page of a property sheet with the hooks a sheet calls on its pages: OK
// and Cancel after the sheet closed that way, and the sheet's query to its
// pages (answer 0: nothing to say).

#include <wx/panel.h>

class CPropertyPage : public wxPanel {
public:
    CPropertyPage() = default;
    CPropertyPage(wxWindow* parent, wxWindowID id = wxID_ANY) : wxPanel(parent, id) {}

    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual long QuerySiblings(long wParam, long lParam) { return 0; }
};
