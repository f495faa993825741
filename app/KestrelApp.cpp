#include "app/KestrelApp.h"

#include <wx/frame.h>

#include "app/MainFrame.h"

bool CKestrelApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    auto* frame = new CMainFrame();
    frame->Show();
    return true;
}
