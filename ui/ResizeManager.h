#pragma once
// Keeps the controls of a resizable dialog in place while the dialog changes
// size, and gives the dialog a size grip in its lower right corner.
//
// The dialog owns one manager, registers its controls with anchor flags once
// they exist, and calls MoveControls (or MoveControl for every entry) from its
// size handler. Controls are placed by their recorded rectangles, not by
// sizers: each resize scales or shifts from the state of the last move.
//
// The grip is a child window of its own that the dialog destroys with its
// other children, so a manager held as a dialog member never owns a window
// that wx would also delete.

#include <cstdint>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/weakref.h>
#include <wx/window.h>

class wxDC;
class wxRegion;
class wxSizer;
class wxStaticBox;

// Sets a group box around the rectangle `sizer` gave its controls, behind
// them. The box is their sibling, not the sizer's, so that it stays when the
// dialog drops its sizers and the resize manager moves each on its own.
void FrameAround(wxStaticBox* box, const wxSizer* sizer);

// The size grip: dots in the corner; dragging it sizes the parent window.
class ResizeGrip : public wxWindow {
public:
    ResizeGrip(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    bool IsDragging() const { return m_dragging; }
    // Draws the dots into `dc` for a grip of `size` (used by painting).
    static void DrawGrip(wxDC& dc, const wxSize& size);

    // What the mouse handlers do, with the pointer in screen coordinates.
    void BeginDrag(const wxPoint& screenPos);
    void DragTo(const wxPoint& screenPos);
    void EndDrag();

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxPoint m_dragStart;      // screen coordinates
    wxSize m_dragParentSize;  // the parent's window size at the start
    bool m_dragging = false;
};

class ResizeManager {
public:
    // Anchor flags of a registered control.
    enum : uint8_t {
        LeftFixed = 0x01,      // left edge stays where the control is now
        TopFixed = 0x02,       // top edge stays where the control is now
        RightFollows = 0x04,   // right edge moves by the change of the width
        BottomFollows = 0x08,  // bottom edge moves by the change of the height
        KeepWidth = 0x10,      // the control keeps its width
        KeepHeight = 0x20,     // the control keeps its height
    };

    static constexpr int kGripSize = 12;

    struct Entry {
        wxWeakRef<wxWindow> control;  // none once the control is destroyed
        uint8_t anchor = 0;
        wxWeakRef<wxWindow> parent;
        int width = 0;  // the parent's client size when `rect` was recorded
        int height = 0;
        wxRect rect;  // the control in the parent's client coordinates
        bool keepBackground = false;
        // The parent's client size and the control's rectangle at
        // registration: proportional edges are scaled from these, so that
        // many small steps (a drag) do not let the controls creep.
        int baseWidth = 0;
        int baseHeight = 0;
        wxRect baseRect;
    };

    ResizeManager() = default;
    ResizeManager(const ResizeManager&) = delete;
    ResizeManager& operator=(const ResizeManager&) = delete;

    // Makes the grip (a 12 x 12 child at the lower right of the parent's client
    // area) and registers it. The first registration calls it when the dialog
    // did not.
    bool Create(wxWindow* parent);

    // Registers a control. Nothing happens without a control or a parent; a
    // control destroyed later is left out.
    void AddControl(wxWindow* control, uint8_t anchor, wxWindow* parent, bool keepBackground = false);

    // Moves one entry for the new client size of the parent. Returns whether
    // the control was moved.
    bool MoveControl(Entry& entry, int newWidth, int newHeight);
    // Moves every entry in list order at once (the dialog's size handler).
    void MoveControls(int newWidth, int newHeight);
    void MoveControls(const wxSize& clientSize) { MoveControls(clientSize.x, clientSize.y); }

    // The parent's client area less the recorded rectangles of the visible
    // entries that do not keep the background: what the background erase may
    // paint. ExcludeControls sets it as the clipping region of `dc`.
    wxRegion EraseRegion() const;
    void ExcludeControls(wxDC& dc) const;

    std::vector<Entry>& GetEntries() { return m_entries; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    bool IsGripCreated() const { return m_gripCreated; }
    // The grip window; none before Create or after the dialog destroyed it.
    ResizeGrip* GetGrip() const { return m_grip; }

    // The new rectangle of a control by the anchor rules, from its recorded
    // state and its current rectangle; pure, so the rules are testable alone.
    static wxRect PlaceRect(const Entry& entry, const wxRect& current, int newWidth, int newHeight);

private:
    std::vector<Entry> m_entries;
    bool m_gripCreated = false;
    wxWindow* m_parentDlg = nullptr;
    wxWeakRef<ResizeGrip> m_grip;
};
