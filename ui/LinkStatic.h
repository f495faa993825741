#pragma once
// A text link: a CFontStatic with a hand cursor that tells a target window
// when it is clicked.

#include <wx/event.h>
#include <wx/weakref.h>

#include "ui/FontStatic.h"

// Sent (processed at once, not queued) to the target window of a CLinkStatic
// when the left mouse button is released over it. The event's id is the
// link's id; it does not travel on to the target's parents.
wxDECLARE_EVENT(WM_LINKCLICKED, wxCommandEvent);

class CLinkStatic : public CFontStatic {
public:
    CLinkStatic(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    void SetTarget(wxWindow* target) { m_target = target; }
    wxWindow* GetTarget() const { return m_target.get(); }

    // What a release of the left button does.
    void Click();

private:
    void OnLeftUp(wxMouseEvent& event);

    wxWeakRef<wxWindow> m_target;
};
