#pragma once
// A page of a property sheet. Its data moves through validators: the sheet's
// OK validates and takes the data of every page, nested pages included (wx
// reaches them through the windows' children). The sheet's query goes to its
// pages too (answer 0: nothing to say).

#include <wx/panel.h>

class CPropertyPage : public wxPanel {
public:
    CPropertyPage() = default;
    CPropertyPage(wxWindow* parent, wxWindowID id = wxID_ANY) : wxPanel(parent, id) {}

    virtual long QuerySiblings(long wParam, long lParam) { return 0; }
};
