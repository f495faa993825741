/*
 * On Windows, a radio button whose label holds a line end gets the multi-line style and a best
 * size that covers every line; elsewhere it behaves as a plain wxRadioButton.
 */
#include "ui/MultiLineRadioButton.h"

#include <algorithm>

#include <wx/dcclient.h>

#if defined(__WXMSW__)
#include <wx/msw/wrapwin.h>
#endif

MultiLineRadioButton::MultiLineRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, long style,
                                           const wxValidator& validator)
    : wxRadioButton(parent, id, label, wxDefaultPosition, wxDefaultSize, style, validator)
{
#if defined(__WXMSW__)
    if (label.find('\n') != wxString::npos) {
        const HWND hwnd = static_cast<HWND>(GetHWND());
        ::SetWindowLongPtr(hwnd, GWL_STYLE, ::GetWindowLongPtr(hwnd, GWL_STYLE) | BS_MULTILINE);
        // The new style changes how the text is laid out, so the cached best size is dropped and
        // the control is resized from it.
        InvalidateBestSize();
        SetInitialSize();
    }
#endif
}

wxSize MultiLineRadioButton::DoGetBestSize() const
{
    wxSize best = wxRadioButton::DoGetBestSize();
#if defined(__WXMSW__)
    // wx measured the label as one line: widen or narrow it to the longest
    // line and make it as tall as all of them.
    const wxString label = GetLabelText();
    if (label.find('\n') != wxString::npos) {
        wxClientDC dc(const_cast<MultiLineRadioButton*>(this));
        dc.SetFont(GetFont());
        wxCoord width = 0, height = 0;
        dc.GetMultiLineTextExtent(label, &width, &height);
        // If the label measures 120 px as one line and its longest line is 70 px, best.x shrinks
        // by 50; the room for the indicator and its gap stays.
        best.x += width - GetTextExtent(label).x;
        best.y = std::max(best.y, height);
    }
#endif
    return best;
}
