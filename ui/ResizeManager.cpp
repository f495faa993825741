/*
 * Places registered controls by anchor rules as their dialog changes size, and supplies the grip
 * that drives those changes. The grip turns a mouse drag into SetSize calls on its parent,
 * measured from the parent's size when the drag began; the dialog's size handler then calls
 * MoveControls, which runs every entry through MoveControl and PlaceRect under one Freeze. Each
 * entry keeps the rectangle and client size of its last move as well as those at registration:
 * fixed and following edges work from the former, proportional edges scale from the latter.
 * EraseRegion lets background painting skip the controls' recorded rectangles.
 */
#include "ui/ResizeManager.h"

#include <wx/dcclient.h>
#include <wx/region.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

// ---------------------------------------------------------------------------
// Grip

ResizeGrip::ResizeGrip(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)
{
    SetCursor(wxCursor(wxCURSOR_SIZENWSE));
    // With the paint style the handler clears and draws the whole grip itself, and wx does no
    // separate background erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ResizeGrip::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &ResizeGrip::OnLeftDown, this);
    Bind(wxEVT_MOTION, &ResizeGrip::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &ResizeGrip::OnLeftUp, this);
    // Losing the capture ends the drag, since the left-up may then go to another window.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ResizeGrip::OnCaptureLost, this);
}

void ResizeGrip::DrawGrip(wxDC& dc, const wxSize& size)
{
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Three rows, "..." at the bottom, each 4 pixels higher than the last;
    // highlight first, then the shadow one pixel up and left.
    static const wxString rows[] = {"...", "..", "."};
    const wxColour colours[] = {wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT),
                                wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)};
    for (int pass = 0; pass < 2; ++pass) {
        dc.SetTextForeground(colours[pass]);
        for (int r = 0; r < 3; ++r) {
            const wxSize ext = dc.GetTextExtent(rows[r]);
            // Rows are right-aligned to the grip's edge, row r sitting 4 * r pixels above the
            // bottom; the second pass moves every row one pixel up and left.
            const int x = size.x - ext.x - pass;
            const int y = size.y - ext.y - 4 * r - pass;
            dc.DrawText(rows[r], x, y);
        }
    }
}

void ResizeGrip::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The parent's colour lets the grip blend into the dialog; the button face colour stands in
    // only when there is no parent.
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour()
                                         : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    DrawGrip(dc, GetClientSize());
}

void ResizeGrip::BeginDrag(const wxPoint& screenPos)
{
    if (GetParent() == nullptr)
        return;
    // The whole window size is kept because DragTo sets the window size: a 400 x 300 parent
    // dragged from (500, 500) to (520, 490) becomes 420 x 290.
    m_dragParentSize = GetParent()->GetSize();
    m_dragStart = screenPos;
    m_dragging = true;
}

void ResizeGrip::DragTo(const wxPoint& screenPos)
{
    if (!m_dragging || GetParent() == nullptr)
        return;
    const wxPoint delta = screenPos - m_dragStart;
    GetParent()->SetSize(m_dragParentSize.x + delta.x, m_dragParentSize.y + delta.y);
}

void ResizeGrip::EndDrag()
{
    m_dragging = false;
}

void ResizeGrip::OnLeftDown(wxMouseEvent& event)
{
    BeginDrag(ClientToScreen(event.GetPosition()));
    // Capturing keeps motion and left-up coming while the pointer leaves the small grip; no drag
    // began without a parent.
    if (m_dragging && !HasCapture())
        CaptureMouse();
}

void ResizeGrip::OnMotion(wxMouseEvent& event)
{
    // Motion without the left button held moves nothing, even while a drag is still marked as
    // running.
    if (event.LeftIsDown())
        DragTo(ClientToScreen(event.GetPosition()));
}

void ResizeGrip::OnLeftUp(wxMouseEvent&)
{
    EndDrag();
    if (HasCapture())
        ReleaseMouse();
}

void ResizeGrip::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    EndDrag();
}

// ---------------------------------------------------------------------------
// Manager

bool ResizeManager::Create(wxWindow* parent)
{
    if (parent == nullptr)
        return false;
    // Set before AddControl below, whose own check would otherwise call Create again and recurse.
    m_gripCreated = true;
    m_parentDlg = parent;
    const wxSize client = parent->GetClientSize();
    m_grip = new ResizeGrip(parent, wxID_ANY, wxPoint(client.x - kGripSize, client.y - kGripSize),
                            wxSize(kGripSize, kGripSize));
    // Right and bottom follow the size change while the size stays 12 x 12: a grip at (388, 288)
    // in 400 x 300 moves to (408, 278) at 420 x 290.
    AddControl(m_grip.get(), RightFollows | BottomFollows | KeepWidth | KeepHeight, parent, true);
    return true;
}

void FrameAround(wxStaticBox* box, const wxSizer* sizer)
{
    box->SetSize(wxRect(sizer->GetPosition(), sizer->GetSize()));
    // Lowering puts the box behind the sibling controls that sit inside it.
    box->Lower();
}

void ResizeManager::AddControl(wxWindow* control, uint8_t anchor, wxWindow* parent, bool keepBackground)
{
    if (control == nullptr || parent == nullptr)
        return;
    if (!m_gripCreated)
        Create(parent);
    // The control as it sits in `parent` now.
    Entry& e = m_entries.emplace_back();
    e.control = control;
    e.anchor = anchor;
    e.parent = parent;
    const wxSize client = parent->GetClientSize();
    e.width = e.baseWidth = client.x;
    e.height = e.baseHeight = client.y;
    e.rect = e.baseRect = control->GetRect();
    e.keepBackground = keepBackground;
    MoveControl(e, e.width, e.height);
}

namespace {

// v scaled by newSize / baseSize, truncated; a base size of 0 (a control
// registered before its dialog had a size) leaves v as it is instead of
// dividing by zero.
int Scaled(int v, int newSize, int baseSize)
{
    if (baseSize == 0)
        return v;
    // The product is taken in long long so v * newSize cannot overflow int; Scaled(101, 600, 400)
    // gives 151, the .5 truncated.
    return static_cast<int>(static_cast<long long>(v) * newSize / baseSize);
}

}

wxRect ResizeManager::PlaceRect(const Entry& e, const wxRect& current, int newWidth, int newHeight)
{
    const int dW = newWidth - e.width;
    // The change is measured from the size at the entry's last move, not at registration.
    const int dH = newHeight - e.height;
    const int recLeft = e.rect.GetLeft();
    const int recTop = e.rect.GetTop();
    const int recRight = e.rect.GetLeft() + e.rect.GetWidth();  // exclusive edges, as rectangles are
    const int recBottom = e.rect.GetTop() + e.rect.GetHeight();
    const int curRight = current.GetLeft() + current.GetWidth();
    const int curBottom = current.GetTop() + current.GetHeight();
    // Proportional edges come from the registered place (see Entry).
    const bool hasBase = e.baseWidth != 0 || e.baseHeight != 0;
    const int baseW = hasBase ? e.baseWidth : e.width;
    const int baseH = hasBase ? e.baseHeight : e.height;
    const wxRect& base = hasBase ? e.baseRect : e.rect;

    int left, top, right, bottom;
    if (e.anchor & LeftFixed)
        left = current.GetLeft();
    else if (e.anchor & KeepWidth)
        left = recLeft + dW;
    else
        left = Scaled(base.GetLeft(), newWidth, baseW);

    if (e.anchor & TopFixed)
        top = current.GetTop();
    else if (e.anchor & KeepHeight)
        top = recTop + dH;
    else
        top = Scaled(base.GetTop(), newHeight, baseH);

    // Without RightFollows, KeepWidth holds the right edge where the control now stands and puts
    // left the recorded width before it, replacing any left chosen above, LeftFixed included.
    if (e.anchor & RightFollows) {
        right = recRight + dW;
    } else if (e.anchor & KeepWidth) {
        right = curRight;
        left = recLeft + curRight - recRight;
    } else {
        // A proportional right edge: left 100, width 100 at base width 400 becomes left 150, right
        // 300 at width 600.
        right = Scaled(base.GetLeft() + base.GetWidth(), newWidth, baseW);
    }

    if (e.anchor & BottomFollows) {
        bottom = recBottom + dH;
    } else if (e.anchor & KeepHeight) {
        bottom = curBottom;
        top = recTop + curBottom - recBottom;
    } else {
        bottom = Scaled(base.GetTop() + base.GetHeight(), newHeight, baseH);
    }
    return wxRect(left, top, right - left, bottom - top);
}

bool ResizeManager::MoveControl(Entry& entry, int newWidth, int newHeight)
{
    wxWindow* control = entry.control.get();
    if (control == nullptr || !entry.parent)
        return false;
    const wxRect placed = PlaceRect(entry, control->GetRect(), newWidth, newHeight);
    // An unchanged result leaves the recorded width and height as they were, so the next change is
    // measured from the last size at which the control actually moved.
    if (placed == entry.rect)
        return false;
    control->SetSize(placed);
    entry.width = newWidth;
    entry.height = newHeight;
    entry.rect = placed;
    return true;
}

void ResizeManager::MoveControls(int newWidth, int newHeight)
{
    if (m_entries.empty())
        return;
    // Move everything in one go, as a deferred positioning batch would.
    wxWindow* parent = m_parentDlg;
    // Freezing holds back the repaints of each single move; the Refresh after Thaw paints the
    // result once.
    if (parent)
        parent->Freeze();
    for (Entry& e : m_entries)
        MoveControl(e, newWidth, newHeight);
    if (parent) {
        parent->Thaw();
        parent->Refresh();
    }
}

wxRegion ResizeManager::EraseRegion() const
{
    wxRegion region;
    if (m_parentDlg == nullptr)
        return region;
    region = wxRegion(wxRect(wxPoint(0, 0), m_parentDlg->GetClientSize()));
    for (const Entry& e : m_entries) {
        wxWindow* control = e.control.get();
        // Destroyed and hidden controls, and those that keep the background, stay in the region
        // the erase may paint.
        if (control != nullptr && control->IsShown() && !e.keepBackground)
            region.Subtract(e.rect);
    }
    return region;
}

void ResizeManager::ExcludeControls(wxDC& dc) const
{
    // Earlier clipping is dropped first, since setting a clipping region intersects it with one
    // already set.
    dc.DestroyClippingRegion();
    dc.SetDeviceClippingRegion(EraseRegion());
}
