#pragma once
// Small pieces the configuration dialogs share: the OK / Cancel / Help row
// and the Help button's request to the main window.

#include <ctime>

class wxDialog;
class wxSizer;

// OK, Cancel and Help in a row (wxID_OK, wxID_CANCEL, wxID_HELP).
wxSizer* CreateOkCancelHelp(wxDialog* dlg);
// Asks the program's main window for its help command.
void RequestProgramHelp();
// The current local time as broken-down time, for the date and time texts.
std::tm LocalTimeNow();
