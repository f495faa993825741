/*
 * Turns a left-button release into a WM_LINKCLICKED event that the target window's handler
 * processes at once; because the target is a weak reference, an unset or destroyed target makes
 * the click do nothing.
 */
#include "ui/LinkStatic.h"

wxDEFINE_EVENT(WM_LINKCLICKED, wxCommandEvent);

CLinkStatic::CLinkStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                         const wxSize& size, long style)
    : CFontStatic(parent, id, label, pos, size, style)
{
    SetCursor(wxCursor(wxCURSOR_HAND));
    Bind(wxEVT_LEFT_UP, &CLinkStatic::OnLeftUp, this);
}

void CLinkStatic::Click()
{
    wxWindow* target = m_target.get();
    if (target == nullptr)
        return;
    wxCommandEvent event(WM_LINKCLICKED, GetId());
    event.SetEventObject(this);
    // Meant for the target alone, like a message sent to it.
    event.StopPropagation();
    target->GetEventHandler()->SafelyProcessEvent(event);
}

void CLinkStatic::OnLeftUp(wxMouseEvent& event)
{
    // Skipping lets other handlers of the release still receive it.
    event.Skip();
    Click();
}
