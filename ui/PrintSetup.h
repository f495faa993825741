#pragma once
// The printer and page that every print of the program uses. The project
// report, the event list and the printer set-up command share one set-up:
// a printer or paper chosen in any of their dialogs holds for the others.

class wxDC;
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

// Sets the device origin of a printer DC whose page has started on the
// paper's corner, where the printouts take it to be. wx's GTK printer DC
// moves its origin back out of the printable area by the top and left
// margins, whatever the orientation; GTK moved it in by the margins that lie
// at the top and left of the sheet as it is turned (on landscape the bottom
// and left ones), so on a turned sheet the origin stands their difference off
// the corner (7.9 mm on A4 landscape). The offset is read from where GTK
// puts the DC's drawing on the page, so it holds for any printer's margins;
// other DCs are left as they are.
void PlaceOriginOnPaperCorner(wxDC& dc);
