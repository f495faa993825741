#pragma once
// The help line that the status bar shows while the pointer rests on a menu
// entry or a tool bar button, and the text it shows otherwise.

namespace CommandHelp {

// Shown in the message pane while no menu entry or button is pointed at.
constexpr const char* kIdleText = "Ready";

// The help line of a command (classic numbering); empty for a command
// that has none.
const char* Line(int cmd);

}
