#include "ui/MyPictureCtrl.h"

#include <algorithm>

#include <wx/arrstr.h>
#include <wx/dcbuffer.h>
#include <wx/image.h>

#include "res/ResString.h"
#include "ui/WxText.h"

namespace {

// `text` broken at blanks into lines no wider than `width` where it can be.
wxString WrapAtBlanks(wxDC& dc, const wxString& text, int width)
{
    wxString lines, line;
    for (const wxString& word : wxSplit(text, ' ', '\0')) {
        const wxString longer = line.empty() ? word : line + ' ' + word;
        if (line.empty() || dc.GetTextExtent(longer).x <= width) {
            line = longer;
            continue;
        }
        lines += line + '\n';
        line = word;
    }
    return lines + line;
}

}

CMyPictureCtrl::CMyPictureCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               long style)
    : wxWindow(parent, id, pos, size, style | wxBORDER_NONE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CMyPictureCtrl::OnPaint, this);
}

void CMyPictureCtrl::SetData(const uint8_t* data, size_t size)
{
    if (data == nullptr)
        size = 0;
    size = std::min(size, kLogoBytes);
    m_data.assign(data, data + size);
    Refresh();
}

void CMyPictureCtrl::Render(wxDC& dc) const
{
    const wxRect frame(0, 0, kFrameWidth, kFrameHeight);
    const wxRect inside(1, 1, kFrameWidth - 2, kFrameHeight - 2);
    // Filled rectangles rather than a framed one: a one-pixel pen may be
    // smoothed across two pixels, fills stay on the pixel grid.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(frame);
    dc.SetBrush(wxBrush(dc.GetBackground().IsOk() ? dc.GetBackground().GetColour() : *wxWHITE));
    dc.DrawRectangle(inside);

    if (m_data.empty()) {
        // The hint is wider than the frame in the usual fonts: it goes on as
        // many lines as it needs, and the font shrinks until it fits whole.
        const wxString text = FromCp1252(LoadResString(StrId::NoLogoDataAvailable));
        const wxSize room(inside.width - 4, inside.height - 2);
        wxFont font = GetFont();
        wxString lines;
        for (;;) {
            dc.SetFont(font);
            lines = WrapAtBlanks(dc, text, room.x);
            const wxSize need = dc.GetMultiLineTextExtent(lines);
            if ((need.x <= room.x && need.y <= room.y) || font.GetPointSize() <= 5)
                break;
            font.SetPointSize(font.GetPointSize() - 1);
        }
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(wxColour(0x80, 0x80, 0x80));
        dc.DrawLabel(lines, inside, wxALIGN_CENTRE);
        return;
    }

    // The visible rows as one image, drawn in one go.
    wxImage image(kFrameWidth - 2, kShownRows);
    image.SetRGB(wxRect(0, 0, kFrameWidth - 2, kShownRows), 0xFF, 0xFF, 0xFF);
    for (size_t n = 0; n < m_data.size(); ++n) {
        const int column = static_cast<int>(n % 128);
        const int band = static_cast<int>(n / 128);
        for (int k = 0; k < 8; ++k) {
            const int row = 8 * band + k;
            if (row >= kShownRows)
                break;
            if (m_data[n] & (1u << k))
                image.SetRGB(column, row, 0, 0, 0);
        }
    }
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(inside);
    dc.DrawBitmap(wxBitmap(image), 1, 1);
}

void CMyPictureCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    Render(dc);
}
