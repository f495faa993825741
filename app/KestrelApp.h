#pragma once

#include <memory>
#include <string>

#include <wx/app.h>

class CMainFrame;
class IPrompt;
class WxMessagePump;
class WxPrompt;

class CKestrelApp : public wxApp {
public:
    CKestrelApp();
    ~CKestrelApp() override;
    bool OnInit() override;
    int OnExit() override;

    // Start-up without the wx application object's own command-line rules:
    // the frame is built, a file named on the command line is opened before
    // the frame is shown, and a refused file ends the program (false). Once
    // the frame shows, a language of the settings file whose text module is
    // missing is reported.
    // `prompt` and `exeDir` as for CMainFrame.
    static CMainFrame* StartUp(IPrompt& prompt, const wxArrayString& args, const std::string& exeDir = {});

private:
    // The program's one prompt: the frame hands it to the document it makes.
    std::unique_ptr<WxPrompt> m_prompt;
    std::unique_ptr<WxMessagePump> m_pump;
};

wxDECLARE_APP(CKestrelApp);
