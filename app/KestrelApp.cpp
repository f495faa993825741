#include "app/KestrelApp.h"

#include <wx/image.h>

#include "app/MainFrame.h"
#include "app/WxPrompt.h"
#include "document/KestrelDoc.h"
#include "platform/DocumentType.h"
#include "platform/VersionInfo.h"
#include "res/ResString.h"
#include "ui/WxText.h"

// OLE and the common-control set-up have no counterpart here: wx needs no
// further initialisation. The document type is registered with the shell at
// every start where the system keeps such a registry (Windows); elsewhere
// the desktop entry file res/kestrel.desktop registers the program.

CKestrelApp::CKestrelApp() = default;
CKestrelApp::~CKestrelApp() = default;

CMainFrame* CKestrelApp::StartUp(IPrompt& prompt, const wxArrayString& args, const std::string& exeDir)
{
    auto* frame = new CMainFrame(prompt, exeDir);
    // The first argument that is not an option names the project file.
    for (const wxString& arg : args) {
        if (arg.StartsWith("-"))
            continue;
        if (!frame->GetDocument().OpenPath(ToNativePath(arg))) {
            frame->Destroy();
            return nullptr;
        }
        break;
    }
    frame->Show();
    frame->Update();
    frame->GetDocument().ReportMissingTextModule();
    return frame;
}

bool CKestrelApp::OnInit()
{
    SetAppName("Kestrel3");
    SetVendorName("Norvik");
    wxInitAllImageHandlers();
    m_prompt = std::make_unique<WxPrompt>();
    m_pump = std::make_unique<WxMessagePump>();
    SetMessagePump(m_pump.get());
    RegisterDocumentType(DocumentString(DocumentPart::TypeId), DocumentString(DocumentPart::TypeName),
                         ProgramPath());

    wxArrayString args;
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    CMainFrame* frame = StartUp(*m_prompt, args);
    if (frame == nullptr) {
        SetMessagePump(nullptr);
        return false;
    }
    SetTopWindow(frame);
    return true;
}

int CKestrelApp::OnExit()
{
    SetMessagePump(nullptr);
    return wxApp::OnExit();
}
