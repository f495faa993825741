#pragma once
// A strip chart: the recent history of a few integer channels drawn as lines,
// one pixel per sample, over a dark green grid, with a legend of channel and
// marker names, horizontal marker lines, a full-scale label and a centred
// text while the chart is disabled. The whole control is drawn off screen and
// copied in one block.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/window.h>

class wxDC;

class CMyDiagramCtrl : public wxWindow {
public:
    // Pen styles by the platform's numbers.
    enum PenStyle { Solid = 0, Dotted = 2 };

    class DisplayItem {
    public:
        DisplayItem(std::string name, wxColour colour, int style)
            : m_name(std::move(name)), m_colour(colour), m_style(style)
        {
        }
        virtual ~DisplayItem() = default;
        virtual int GetValue() const = 0;
        virtual const std::string& GetName() const { return m_name; }
        virtual int GetStyle() const { return m_style; }
        virtual wxColour GetColor() const { return m_colour; }

    private:
        std::string m_name;  // Windows-1252 text
        wxColour m_colour;
        int m_style;
    };

    class Channel : public DisplayItem {
    public:
        using DisplayItem::DisplayItem;
        // The newest value; -1 while the history is empty.
        int GetValue() const override { return m_history.empty() ? -1 : m_history.back(); }
        const std::deque<int>& History() const { return m_history; }

    private:
        friend class CMyDiagramCtrl;
        std::deque<int> m_history;  // oldest first
    };

    class Cursor : public DisplayItem {
    public:
        using DisplayItem::DisplayItem;
        int GetValue() const override { return m_value; }

    private:
        friend class CMyDiagramCtrl;
        int m_value = -1;
    };

    CMyDiagramCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    ~CMyDiagramCtrl() override;

    int AddChannel(const std::string& name, const wxColour& colour, int style);
    int AddCursor(const std::string& name, const wxColour& colour, int style);
    // An index beyond the lists is ignored.
    void AddValue(int channel, int value);
    void SetCursorValue(int cursor, int value);

    const Channel* GetChannel(int index) const;
    const Cursor* GetCursor(int index) const;
    size_t GetHistoryLimit() const { return m_historyLimit; }

    // Draws the chart into `dc` over `client` (the screen path draws into an
    // off-screen bitmap first).
    void Draw(wxDC& dc, const wxRect& client);
    // The y of a value in a plot: 0 on the bottom row, the full scale on the
    // top edge, larger values above it.
    static int ValueY(const wxRect& plot, int value, int fullScale);

    // Settings the owner sets directly, then refreshes.
    int m_fullScale = 100;
    bool m_disabled = false;
    bool m_grid = false;
    bool m_legend = false;
    bool m_markerLines = false;
    bool m_showMessage = false;
    bool m_showFullScale = false;
    bool m_sortLegend = true;
    std::string m_disabledText = "Disabled";
    std::string m_message;
    wxColour m_labelColour{148, 148, 148};
    wxColour m_messageColour{255, 0, 0};

    static const wxColour kPlotBackground;
    static const wxColour kGridColour;

private:
    void OnPaint(wxPaintEvent& event);
    void RedrawIfCreated();
    void TrimHistory(Channel& channel) const;
    void DrawGrid(wxDC& dc, const wxRect& plot) const;
    void DrawCentred(wxDC& dc, const wxRect& plot, const std::string& text, const wxColour& colour) const;

    std::vector<std::unique_ptr<Channel>> m_channels;
    std::vector<std::unique_ptr<Cursor>> m_cursors;
    size_t m_historyLimit = 1000;
    wxFont m_smallFont;
    wxFont m_boldFont;
};
