#pragma once
// A modeless window that must take input while a modal dialog runs: the
// progress window of the connection phase, shown by a transfer dialog that
// runs modal, whose Cancel must work during the link's waits.

class wxTopLevelWindow;

// Lets `window` take clicks and keys while a modal dialog is shown. Where a
// modal dialog disables only the windows below it, as on Windows, there is
// nothing to do; GTK gives every input of the application to the modal
// dialog unless a window belongs to a window group of its own.
void AcceptInputBesideModal(wxTopLevelWindow& window);
