#include "ui/PrintSetup.h"

#include <wx/cmndata.h>
#include <wx/printdlg.h>

wxPrintData& SharedPrintData()
{
    static wxPrintData data;
    return data;
}

wxPrintDialogData PrintDialogDataForRun()
{
    wxPrintData& shared = SharedPrintData();
    shared.ConvertToNative();
    return wxPrintDialogData(shared);
}

void KeepPrintData(wxPrintDialogData used)
{
    wxPrintData data = used.GetPrintData();
    data.ConvertFromNative();
    SharedPrintData() = data;
}

void RunPrinterSetup(wxWindow* parent)
{
    wxPageSetupDialogData data(SharedPrintData());
    // The report and the list keep margins of their own.
    data.EnableMargins(false);
    wxPageSetupDialog dialog(parent, &data);
    if (dialog.ShowModal() == wxID_OK)
        SharedPrintData() = dialog.GetPageSetupDialogData().GetPrintData();
}
