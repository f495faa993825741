#include "ui/PrintSetup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/printdlg.h>

#if defined(__WXGTK__)
#include <cairo.h>
#include <wx/gtk/print.h>
#endif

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

void PlaceOriginOnPaperCorner(wxDC& dc)
{
#if defined(__WXGTK__)
    if (dynamic_cast<wxGtkPrinterDCImpl*>(dc.GetImpl()) == nullptr)
        return;
    auto* cr = static_cast<cairo_t*>(dc.GetHandle());
    int w = 0, h = 0;
    dc.GetSize(&w, &h);
    if (cr == nullptr || w <= 0 || h <= 0)
        return;
    // The DC's device units, from (0, 0) to its size, span the sheet as it
    // is turned; the page's own corner is (0, 0) of what GTK prints on, and
    // the sheet's nearest corner must land there.
    cairo_matrix_t toPage;
    cairo_get_matrix(cr, &toPage);
    double left = std::numeric_limits<double>::max(), top = left;
    for (const wxPoint corner : {wxPoint(0, 0), wxPoint(w, 0), wxPoint(0, h), wxPoint(w, h)}) {
        double x = corner.x, y = corner.y;
        cairo_matrix_transform_point(&toPage, &x, &y);
        left = std::min(left, x);
        top = std::min(top, y);
    }
    // That offset on the page, in the DC's device units.
    cairo_matrix_t fromPage = toPage;
    fromPage.x0 = fromPage.y0 = 0;
    if (cairo_matrix_invert(&fromPage) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_matrix_transform_distance(&fromPage, &left, &top);
    dc.SetDeviceOrigin(-static_cast<int>(std::lround(left)), -static_cast<int>(std::lround(top)));
#else
    (void)dc;
#endif
}
