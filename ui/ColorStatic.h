#pragma once
// A static text whose text colour can be changed while it is shown (the
// supervision page marks values with it).

#include <wx/stattext.h>

class CColorStatic : public wxStaticText {
public:
    CColorStatic(wxWindow* parent, wxWindowID id, const wxString& label,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    // Stores the colour and redraws the control at once.
    void SetTextColor(const wxColour& colour);
    const wxColour& GetTextColor() const { return m_textColour; }
    const wxColour& GetBackColor() const { return m_backColour; }

private:
    wxColour m_backColour;  // the button-face colour when made
    wxColour m_textColour = *wxBLACK;
};
