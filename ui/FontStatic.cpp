/*
 * Paints a static text whose font, alignment and colours all live in one Appearance value, m_look;
 * each setter edits it and calls Refresh. A paint builds the font through MakeFont, and Render
 * fills the background, word-wraps the label to the client width and draws it clipped. Enable
 * keeps a copy in m_saved: disabling greys the text, and enabling restores the copy.
 */
#include "ui/FontStatic.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

CFontStatic::CFontStatic() = default;

CFontStatic::CFontStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                         const wxSize& size, long style)
{
    Create(parent, id, label, pos, size, style);
}

bool CFontStatic::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                         const wxSize& size, long style)
{
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE, wxDefaultValidator, "fontstatic"))
        return false;
    // The paint handler fills every pixel itself through a buffered DC, and wxAutoBufferedPaintDC
    // expects this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxControl::SetLabel(label);
    m_saved = m_look;
    Bind(wxEVT_PAINT, &CFontStatic::OnPaint, this);
    // With the default size, SetInitialSize takes the size from DoGetBestSize, so the control fits
    // its label in the chosen font.
    if (size == wxDefaultSize)
        SetInitialSize(size);
    return true;
}

void CFontStatic::SetStyle(unsigned bits)
{
    // A bit that is left out never clears an attribute already on, but the alignment is reset on
    // every call, to left when neither alignment bit is given; with both set, Centered wins, so
    // 0xA0 gives Centre.
    if (bits & Bold)
        m_look.bold = true;
    if (bits & Italic)
        m_look.italic = true;
    if (bits & Underline)
        m_look.underline = true;
    if (bits & Strikeout)
        m_look.strikeout = true;
    if (bits & Antialiased)
        m_look.antialiased = true;
    if (bits & Centered)
        m_look.align = Align::Centre;
    else if (bits & RightAligned)
        m_look.align = Align::Right;
    else
        m_look.align = Align::Left;
    Refresh();
}

void CFontStatic::SetTextColor(const wxColour& colour)
{
    m_look.textColour = colour;
    Refresh();
}

void CFontStatic::SetBackColor(const wxColour& colour)
{
    m_look.background = colour;
    m_look.ownBackground = true;
    Refresh();
}

void CFontStatic::SetFaceName(const wxString& face)
{
    m_look.faceName = face;
    Refresh();
}

void CFontStatic::SetFontHeight(int points)
{
    if (points > 0)
        m_look.height = points;
    Refresh();
}

void CFontStatic::SetLabel(const wxString& label)
{
    wxControl::SetLabel(label);
    Refresh();
}

bool CFontStatic::Enable(bool enable)
{
    if (enable == IsThisEnabled())
        return wxControl::Enable(enable);
    if (enable) {
        // Brings back the whole look saved when disabling, so anything changed through the setters
        // while disabled is replaced.
        m_look = m_saved;
    } else {
        m_saved = m_look;
        m_look.textColour = wxColour(0x80, 0x80, 0x80);
    }
    const bool changed = wxControl::Enable(enable);
    Refresh();
    return changed;
}

wxFont CFontStatic::MakeFont() const
{
    wxFontInfo info(m_look.height);
    // Bold here is the heavy weight (900), not the usual 700.
    info.FaceName(m_look.faceName)
        .Weight(m_look.bold ? wxFONTWEIGHT_HEAVY : wxFONTWEIGHT_NORMAL)
        .Italic(m_look.italic)
        .Underlined(m_look.underline)
        .Strikethrough(m_look.strikeout)
        .AntiAliased(m_look.antialiased);
    return wxFont(info);
}

void CFontStatic::Render(wxDC& dc, const wxRect& rect) const
{
    // A colour from SetBackColor is used only while it is valid; otherwise the system button face
    // fills the rect.
    const wxColour back = m_look.ownBackground && m_look.background.IsOk()
                              ? m_look.background
                              : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(rect);

    dc.SetFont(MakeFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(m_look.textColour);
    // Word-wrapped, no mnemonic processing.
    wxString wrapped;
    {
        wxString line;
        // Explicit newlines split the label into paragraphs first; '\0' as the escape character
        // turns escaping off, so backslashes stay literal.
        const wxArrayString paragraphs = wxSplit(GetLabel(), '\n', '\0');
        for (size_t p = 0; p < paragraphs.size(); ++p) {
            if (p > 0)
                wrapped += '\n';
            line.clear();
            const wxArrayString words = wxSplit(paragraphs[p], ' ', '\0');
            for (size_t w = 0; w < words.size(); ++w) {
                const wxString candidate = line.empty() ? words[w] : line + ' ' + words[w];
                // A word starts a new line only when the line already has text, so a single word
                // wider than the rect stays whole and is clipped. Example: at width 50, with "ab
                // cd" measuring 60, the result is "ab\ncd".
                if (!line.empty() && dc.GetTextExtent(candidate).x > rect.width) {
                    wrapped += line + '\n';
                    line = words[w];
                } else {
                    line = candidate;
                }
            }
            wrapped += line;
        }
    }
    int alignment = wxALIGN_TOP;
    switch (m_look.align) {
    case Align::Left: alignment |= wxALIGN_LEFT; break;
    case Align::Centre: alignment |= wxALIGN_CENTRE_HORIZONTAL; break;
    case Align::Right: alignment |= wxALIGN_RIGHT; break;
    }
    dc.SetClippingRegion(rect);
    // Escaping makes an ampersand in the label draw as itself rather than underlining the next
    // letter.
    dc.DrawLabel(wxControl::EscapeMnemonics(wrapped), rect, alignment);
    dc.DestroyClippingRegion();
    dc.SetFont(wxNullFont);
}

void CFontStatic::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Render(dc, wxRect(GetClientSize()));
}

wxSize CFontStatic::DoGetBestSize() const
{
    wxClientDC dc(const_cast<CFontStatic*>(this));
    dc.SetFont(MakeFont());
    wxCoord w = 0, h = 0;
    // Measures the label's own newline-separated lines without word-wrapping, then adds a
    // two-pixel margin in each direction.
    dc.GetMultiLineTextExtent(GetLabel(), &w, &h);
    return wxSize(w + 2, h + 2);
}
