#pragma once
// A static text that paints itself with chosen font attributes, alignment and
// colours, and greys itself out while disabled.

#include <wx/colour.h>
#include <wx/control.h>

class wxDC;

class CFontStatic : public wxControl {
public:
    enum class Align { Left, Centre, Right };

    // Everything that decides how the text looks; saved when disabled.
    struct Appearance {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeout = false;
        bool antialiased = false;
        bool ownBackground = false;  // paint `background` instead of the button face
        Align align = Align::Left;
        wxString faceName = "MS Sans Serif";
        wxColour textColour = *wxBLACK;
        wxColour background;  // used only with ownBackground
        int height = 8;       // font size in points
        bool operator==(const Appearance&) const = default;
    };

    // Style bits of SetStyle.
    enum : unsigned {
        Bold = 0x01,
        Italic = 0x02,
        Underline = 0x04,
        Strikeout = 0x08,
        Antialiased = 0x10,
        Centered = 0x20,
        RightAligned = 0x80,
    };

    static constexpr unsigned long kDisabledGrey = 0x808080;

    CFontStatic();
    CFontStatic(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    // Bold, italic, underline, strikeout and antialiased are switched on
    // (never off); the alignment becomes centred (0x20), right (0x80) or left.
    void SetStyle(unsigned bits);
    void SetTextColor(const wxColour& colour);
    // Sets the background colour and paints it instead of the button face.
    void SetBackColor(const wxColour& colour);
    void SetFaceName(const wxString& face);
    void SetFontHeight(int points);

    const Appearance& GetAppearance() const { return m_look; }

    void SetLabel(const wxString& label) override;
    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override { return false; }

    // Paints the control's look into `dc` over `rect` (used by painting).
    void Render(wxDC& dc, const wxRect& rect) const;
    // The font of one paint, made from the appearance.
    wxFont MakeFont() const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    Appearance m_look;
    Appearance m_saved;  // taken when made and whenever disabled
};
