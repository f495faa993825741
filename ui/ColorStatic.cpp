/*
 * A static text that starts black on the button-face background and repaints at once whenever its
 * text colour changes.
 */
#include "ui/ColorStatic.h"

#include <wx/settings.h>

CColorStatic::CColorStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxStaticText(parent, id, label, pos, size, style),
      m_backColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE))
{
    SetBackgroundColour(m_backColour);
    SetForegroundColour(m_textColour);
}

void CColorStatic::SetTextColor(const wxColour& colour)
{
    m_textColour = colour;
    SetForegroundColour(colour);
    // Refresh followed by Update paints now, not at the next idle paint.
    Refresh(true);
    Update();
}
