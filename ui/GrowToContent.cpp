/*
 * Enlarges the top-level window of a control to what its sizer now needs, and never shrinks it.
 */
#include "ui/GrowToContent.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

void GrowToContent(wxWindow* child)
{
    wxWindow* top = child != nullptr ? wxGetTopLevelParent(child) : nullptr;
    if (top == nullptr || top->GetSizer() == nullptr)
        return;
    const wxSize need = top->GetSizer()->ComputeFittingWindowSize(top);
    const wxSize size = top->GetSize();
    if (need.x <= size.x && need.y <= size.y)
        return;
    // Each side grows on its own: a need of 300x200 on a 400x150 window gives 400x200.
    top->SetSize(wxSize(std::max(need.x, size.x), std::max(need.y, size.y)));
    top->Layout();
}
