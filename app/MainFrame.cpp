#include "app/MainFrame.h"

#include <wx/menu.h>

CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, "Kestrel", wxDefaultPosition, wxSize(800, 600))
{
    auto* file = new wxMenu;
    file->Append(wxID_EXIT);
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    SetMenuBar(bar);
    CreateStatusBar();
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
}
