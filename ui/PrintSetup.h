#pragma once
// The printer and page that every print of the program uses. The project
// report, the event list and the printer set-up command share one set-up:
// a printer or paper chosen in any of their dialogs holds for the others.

class wxPrintData;
class wxPrintDialogData;
class wxWindow;

// The shared set-up.
wxPrintData& SharedPrintData();

// What a print run starts from: the shared set-up, also handed to the
// platform's own settings, which its print dialog shows and changes.
wxPrintDialogData PrintDialogDataForRun();

// Keeps what a finished print run used as the shared set-up. The platform's
// print dialog may report the printer and paper chosen in it only through
// its own settings, so they are read back from there.
void KeepPrintData(wxPrintDialogData used);

// The printer set-up command: the page set-up dialog (printer, paper,
// orientation) over the shared set-up, which takes the choice on OK.
void RunPrinterSetup(wxWindow* parent);
