#pragma once
// For controls filled after their window was laid out: a text or a font
// that arrives late can make a control ask for more room than the window
// was made with.

class wxWindow;

// Makes the top-level window of `child` as large as its sizer now asks for,
// when that is larger than it is; it never shrinks.
void GrowToContent(wxWindow* child);
