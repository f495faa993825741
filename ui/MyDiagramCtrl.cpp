/*
 * Plots scrolling curves: each channel keeps a history of values drawn left to right as a
 * polyline, and each cursor holds one value drawn as a horizontal marker. AddValue and
 * SetCursorValue change the data and repaint only once the native window exists; OnPaint
 * double-buffers and passes the whole client area to Draw. Draw frames the plot, may draw a legend
 * strip on the left that narrows the plot and resets the history limit to the remaining width,
 * then draws grid, curves, markers, message and full-scale figure. When disabled, only the grid
 * and the disabled text appear.
 */
#include "ui/MyDiagramCtrl.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <wx/dc.h>
#include <wx/dcbuffer.h>
#include <wx/pen.h>

#include "ui/WxText.h"

const wxColour CMyDiagramCtrl::kPlotBackground(0, 20, 0);
const wxColour CMyDiagramCtrl::kGridColour(0, 60, 0);

namespace {

wxPenStyle PenStyleOf(int style)
{
    return style == CMyDiagramCtrl::Dotted ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID;
}

}

CMyDiagramCtrl::CMyDiagramCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE)
{
    // wxAutoBufferedPaintDC needs the paint background style, with OnPaint clearing the area
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_smallFont = wxFont(wxSize(6, 12), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                         "Courier New");
    m_boldFont = wxFont(wxSize(8, 15), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_SEMIBOLD,
                        false, "Courier New");
    Bind(wxEVT_PAINT, &CMyDiagramCtrl::OnPaint, this);
}

CMyDiagramCtrl::~CMyDiagramCtrl() = default;

int CMyDiagramCtrl::AddChannel(const std::string& name, const wxColour& colour, int style)
{
    m_channels.push_back(std::make_unique<Channel>(name, colour, style));
    // The returned position is the handle that AddValue and GetChannel take.
    return static_cast<int>(m_channels.size() - 1);
}

int CMyDiagramCtrl::AddCursor(const std::string& name, const wxColour& colour, int style)
{
    m_cursors.push_back(std::make_unique<Cursor>(name, colour, style));
    return static_cast<int>(m_cursors.size() - 1);
}

const CMyDiagramCtrl::Channel* CMyDiagramCtrl::GetChannel(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_channels.size()
               ? m_channels[static_cast<size_t>(index)].get()
               : nullptr;
}

const CMyDiagramCtrl::Cursor* CMyDiagramCtrl::GetCursor(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_cursors.size()
               ? m_cursors[static_cast<size_t>(index)].get()
               : nullptr;
}

void CMyDiagramCtrl::TrimHistory(Channel& channel) const
{
    // Drops the oldest values first, so the newest stay at the back and are drawn furthest right.
    while (channel.m_history.size() > m_historyLimit)
        channel.m_history.pop_front();
}

void CMyDiagramCtrl::AddValue(int channel, int value)
{
    if (channel < 0 || static_cast<size_t>(channel) >= m_channels.size())
        return;
    Channel& c = *m_channels[static_cast<size_t>(channel)];
    // With a limit of 300 and 300 values held, the 301st push drops the oldest, and the curve
    // moves one pixel left.
    c.m_history.push_back(value);
    TrimHistory(c);
    RedrawIfCreated();
}

void CMyDiagramCtrl::SetCursorValue(int cursor, int value)
{
    if (cursor < 0 || static_cast<size_t>(cursor) >= m_cursors.size())
        return;
    m_cursors[static_cast<size_t>(cursor)]->m_value = value;
    RedrawIfCreated();
}

void CMyDiagramCtrl::RedrawIfCreated()
{
    // Before the native window exists there is nothing to invalidate; the data shows at the first
    // paint.
    if (GetHandle() != nullptr)
        Refresh();
}

int CMyDiagramCtrl::ValueY(const wxRect& plot, int value, int fullScale)
{
    // A full scale the owner left at 0 (or below) must not divide by zero.
    const int64_t scale = fullScale > 0 ? fullScale : 1;
    // Value 0 maps to the bottom row and fullScale to one pixel above plot.y: with a height of 100
    // and a full scale of 200, value 50 gives bottom - 25. The 64-bit product keeps height times
    // value from overflowing int.
    return plot.GetBottom() - static_cast<int>(static_cast<int64_t>(plot.height) * value / scale);
}

void CMyDiagramCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    Draw(dc, wxRect(GetClientSize()));
}

void CMyDiagramCtrl::DrawGrid(wxDC& dc, const wxRect& plot) const
{
    dc.SetPen(wxPen(kGridColour, 1, wxPENSTYLE_SOLID));
    // Horizontal lines are counted up from the bottom, so they sit at fixed value steps from 0.
    for (int dx = 0; dx < plot.width; dx += 10)
        dc.DrawLine(plot.x + dx, plot.y, plot.x + dx, plot.GetBottom() + 1);
    for (int dy = 0; dy < plot.height; dy += 10)
        dc.DrawLine(plot.x, plot.GetBottom() - dy, plot.GetRight() + 1, plot.GetBottom() - dy);
}

void CMyDiagramCtrl::DrawCentred(wxDC& dc, const wxRect& plot, const std::string& text,
                                 const wxColour& colour) const
{
    dc.SetFont(m_boldFont);
    dc.SetTextForeground(colour);
    const wxString t = FromCp1252(text);
    const wxSize extent = dc.GetTextExtent(t);
    // Text wider than the plot gets a negative offset and overflows both sides equally.
    dc.DrawText(t, plot.x + (plot.width - extent.x) / 2, plot.y + (plot.height - extent.y) / 2);
}

void CMyDiagramCtrl::Draw(wxDC& dc, const wxRect& client)
{
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(client);
    wxRect plot = client;
    plot.Deflate(1);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kPlotBackground));
    dc.DrawRectangle(plot);

    // Disabled paints skip the legend, so histories are not trimmed here.
    if (m_disabled) {
        if (m_grid)
            DrawGrid(dc, plot);
        DrawCentred(dc, plot, m_disabledText, m_labelColour);
        return;
    }

    std::vector<const DisplayItem*> items;
    for (const auto& c : m_channels)
        items.push_back(c.get());
    for (const auto& c : m_cursors)
        items.push_back(c.get());
    if (m_sortLegend)
        std::stable_sort(items.begin(), items.end(), [](const DisplayItem* a, const DisplayItem* b) {
            return a->GetValue() > b->GetValue();
        });

    // The legend needs at least one channel, which also keeps items.front() valid; cursors alone
    // get no legend.
    if (m_legend && !m_channels.empty()) {
        dc.SetFont(m_smallFont);
        const DisplayItem* longest = items.front();
        for (const DisplayItem* item : items)
            if (item->GetName().size() > longest->GetName().size())
                longest = item;
        // The longest name is picked by character count, not pixels; its width plus 5 px is capped
        // at the plot width.
        const int w = dc.GetTextExtent(FromCp1252(longest->GetName())).x + 5;
        wxRect strip(plot.x, plot.y, std::min(w, plot.width), plot.height);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kPlotBackground));
        dc.DrawRectangle(strip);
        int y = strip.y;
        for (const DisplayItem* item : items) {
            dc.SetTextForeground(item->GetColor());
            dc.DrawText(FromCp1252(item->GetName()), strip.x, y);
            // Each entry takes 15 px: the name, a sample line in the item's colour and style 11 px
            // below it, then a 4 px gap.
            y += 11;
            dc.SetPen(wxPen(item->GetColor(), 1, PenStyleOf(item->GetStyle())));
            dc.DrawLine(strip.x, y, strip.x + strip.width - 5, y);
            y += 4;
        }
        plot.x += strip.width;
        plot.width -= strip.width;
        // Each channel keeps one value per remaining pixel column: a 400 px plot with a 60 px
        // strip keeps 340 values, and narrowing the window trims histories at this paint.
        m_historyLimit = static_cast<size_t>(std::max(plot.width, 0));
        for (auto& c : m_channels)
            TrimHistory(*c);
    }

    if (m_grid)
        DrawGrid(dc, plot);

    for (const auto& c : m_channels) {
        const auto& history = c->m_history;
        // Histories can be longer than the plot is wide; only the oldest `count` values are drawn,
        // starting at the left edge.
        const size_t count = std::min(history.size(), static_cast<size_t>(std::max(plot.width, 0)));
        if (count == 0)
            continue;
        dc.SetPen(wxPen(c->GetColor(), 2, PenStyleOf(c->GetStyle())));
        std::vector<wxPoint> points;
        points.reserve(count);
        for (size_t i = 0; i < count; ++i)
            points.emplace_back(plot.x + static_cast<int>(i), ValueY(plot, history[i], m_fullScale));
        // DrawLines needs at least two points, so a single value is drawn as a dot.
        if (points.size() == 1)
            dc.DrawPoint(points.front());
        else
            dc.DrawLines(static_cast<int>(points.size()), points.data());
    }

    if (m_markerLines) {
        for (const auto& m : m_cursors) {
            dc.SetPen(wxPen(m->GetColor(), 1, PenStyleOf(m->GetStyle())));
            // Markers use the curves' scale, so a cursor at value v lines up with channel values
            // of v.
            const int y = ValueY(plot, m->GetValue(), m_fullScale);
            dc.DrawLine(plot.x, y, plot.GetRight() + 1, y);
        }
    }

    if (m_showMessage)
        DrawCentred(dc, plot, m_message, m_messageColour);

    if (m_showFullScale) {
        dc.SetFont(m_smallFont);
        dc.SetTextForeground(m_labelColour);
        char text[16];
        // Sixteen chars hold any int in decimal with its sign; the figure goes in the plot's
        // top-left corner.
        std::snprintf(text, sizeof text, "%d", m_fullScale);
        dc.DrawText(text, plot.x, plot.y);
    }
}
