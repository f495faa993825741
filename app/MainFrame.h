#pragma once
// The main window: menu, tool bar, accelerators, status bar with the key
// indicators, the recent-file list and dropped files. It owns the document
// and gives it the windows it needs (IDocumentHost).

#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/timer.h>

#include "document/IDocumentHost.h"
#include "document/RecentFileList.h"
#include "platform/IniFile.h"
#include "res/ResString.h"

class CKestrelDoc;
class CKestrelView;
class IPrompt;
class wxMenu;
class wxDropFilesEvent;

class CMainFrame : public wxFrame, public IDocumentHost {
public:
    // `exeDir`: the program folder (plug-ins, settings, help), with a
    // trailing slash; empty means the running program's folder. The
    // document, the view and the frame's own messages ask through `prompt`.
    explicit CMainFrame(IPrompt& prompt, const std::string& exeDir = {});
    ~CMainFrame() override;

    CKestrelDoc& GetDocument() { return *m_doc; }
    CKestrelView* GetView() const { return m_view; }
    const RecentFileList& GetRecentFiles() const { return m_recent; }

    // Runs a command as the menu, tool bar or an accelerator would; it does
    // nothing when the command is disabled.
    void RunCommand(int id);
    // Whether the command is enabled right now (what the menu shows).
    bool IsCommandEnabled(int id);
    // Shows the Caps Lock, Num Lock and Scroll Lock states in the status bar.
    void UpdateKeyIndicators();
    // Opens dropped files: the first one, after the save prompt.
    void OpenDroppedFiles(const std::vector<std::string>& paths);

    // IDocumentHost
    void OnTitleChanged(const std::string& title) override;
    void OnPathNameChanged(const std::string& path, bool addToRecent) override;
    void RemoveFromRecent(const std::string& path) override;
    void UpdateAllViews() override;
    bool CanShowOpenProgress() override;
    bool RunOpenProgress(CKestrelDoc& doc) override;
    bool ChooseOpenPath(const std::string& startDir, std::string& path) override;
    bool ChooseSaveAsPath(const std::string& startDir, std::string& path) override;

    static wxString AppTitle() { return DocumentString(DocumentPart::WindowTitle); }

private:
    void BuildMenu();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildAccelerators();
    void RebuildRecentMenu();
    void ShowHelp();
    // The document's dialog commands; false for a command that is not one.
    bool RunDialogCommand(int id);

    void OnCommand(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnIndicatorTimer(wxTimerEvent& event);

    std::unique_ptr<CKestrelDoc> m_doc;
    RecentFileList m_recent;
    CIniFile m_recentStore;
    wxMenu* m_fileMenu = nullptr;
    size_t m_recentFirstPos = 0;  // menu position of the first recent entry
    size_t m_recentShown = 0;     // menu items the recent list occupies
    wxTimer m_indicatorTimer;
    CKestrelView* m_view = nullptr;
};
