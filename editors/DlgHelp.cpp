/*
 * Helpers for the configuration dialogs: an OK, Cancel and Help button row, a help command posted
 * to the application's top window, and the current local time as std::tm.
 */
#include "editors/DlgHelp.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include "res/CommandIds.h"

wxSizer* CreateOkCancelHelp(wxDialog* dlg)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(dlg, wxID_OK, "OK");
    ok->SetDefault();
    row->Add(ok, 0, wxALL, 4);
    row->Add(new wxButton(dlg, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    row->Add(new wxButton(dlg, wxID_HELP, "Help"), 0, wxALL, 4);
    return row;
}

void RequestProgramHelp()
{
    // Without an application object or a top window, the help request is silently dropped.
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!top)
        return;
    wxCommandEvent event(wxEVT_MENU, Cmd::WxId(Cmd::HelpF1));
    wxPostEvent(top->GetEventHandler(), event);
}

std::tm LocalTimeNow()
{
    const wxDateTime now = wxDateTime::Now();
    std::tm t{};
    // std::tm counts years from 1900, and wxDateTime months already start at 0, as tm_mon does.
    t.tm_year = now.GetYear() - 1900;
    t.tm_mon = static_cast<int>(now.GetMonth());
    t.tm_mday = now.GetDay();
    t.tm_hour = now.GetHour();
    t.tm_min = now.GetMinute();
    t.tm_sec = now.GetSecond();
    t.tm_wday = static_cast<int>(now.GetWeekDay());
    // GetDayOfYear is 1-based but tm_yday is 0-based, so 1 January gives 0. A tm_isdst of -1
    // leaves daylight saving undetermined.
    t.tm_yday = now.GetDayOfYear() - 1;
    t.tm_isdst = -1;
    return t;
}
