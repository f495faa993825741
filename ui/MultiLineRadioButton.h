#pragma once
// A radio button whose label may hold line ends ("Text in line 1\nand line
// 2"). GTK breaks such a label by itself. A Win32 radio button shows a line
// end as a box unless it has the multi-line style, which wx gives check
// boxes and push buttons but not radio buttons, and wx measures a radio
// button's label as one line: here it gets the style and the size of all
// its lines.

#include <wx/radiobut.h>

class MultiLineRadioButton : public wxRadioButton {
public:
    MultiLineRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, long style = 0,
                         const wxValidator& validator = wxDefaultValidator);

protected:
    wxSize DoGetBestSize() const override;
};
