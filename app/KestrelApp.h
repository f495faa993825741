#pragma once

#include <wx/app.h>

class CKestrelApp : public wxApp {
public:
    bool OnInit() override;
};

wxDECLARE_APP(CKestrelApp);
