/*
 * The main window builds the menus, tool bar, status bar and accelerator keys, owns the document
 * and its one view, and routes every command along a single path. Menu, tool and accelerator
 * events carry wx ids that CmdFromWx turns back into classic command numbers. IsCommandEnabled
 * decides each command from the recent list, the frame's own set, or the document. RunCommand then
 * dispatches to the document, the view, the frame itself or, through RunDialogCommand, a dialog.
 * The recent-file list is loaded from the user store at start, saved on each change and mirrored
 * into the File menu. A timer keeps the status bar's lock-key fields current.
 */
#include "app/MainFrame.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/AboutDlg.h"
#include "app/CommandHelp.h"
#include "app/DocDatenDlg.h"
#include "app/KestrelView.h"
#include "app/OpenFileDialog.h"
#include "app/PcEinstellDlg.h"
#include "document/KestrelDoc.h"
#include "editors/CodeTabDialog.h"
#include "editors/EspaKonfigDlg.h"
#include "editors/EventMemDlg.h"
#include "editors/FirmenDialog.h"
#include "editors/GsmKonfigDlg.h"
#include "editors/KommentarDlg.h"
#include "editors/RueckleseDialog.h"
#include "editors/SystemKonfigDlg.h"
#include "editors/SystemOnyxSheet.h"
#include "editors/TextDialog.h"
#include "editors/TransferFirmwareDlg.h"
#include "editors/TransferKonfigDlg.h"
#include "platform/HelpViewer.h"
#include "platform/PathText.h"
#include "platform/Prompt.h"
#include "platform/UserStore.h"
#include "res/CommandIds.h"
#include "res/IconIds.h"
#include "res/ResString.h"
#include "ui/IconResource.h"
#include "ui/PrintSetup.h"
#include "ui/WxText.h"

#include "app/icons/system_address.xpm"
#include "res/icons/code_table.xpm"
#include "res/icons/company_name.xpm"
#include "res/icons/espa.xpm"
#include "res/icons/firmware.xpm"
#include "res/icons/gsm.xpm"
#include "res/icons/kestrel.xpm"
#include "res/icons/pc_settings.xpm"
#include "res/icons/system_config.xpm"
#include "res/icons/system_onyx.xpm"

namespace {

// Turns a classic command number into the wx id used for menu items, tools and accelerators;
// CmdFromWx reverses it in the handlers.
constexpr int W(int cmd)
{
    return Cmd::WxId(cmd);
}

// Wraps the help line in a wxString for the menu and tool calls; a command without a line gives an
// empty string.
wxString Help(int cmd)
{
    return CommandHelp::Line(cmd);
}

// Icons that list rows name by id.
void RegisterProgramIcons()
{
    // Called from the constructor before the view or any dialog is made.
    RegisterIconResource(IconId::SystemAddress, kestrel_system_address_xpm);
}

bool IsFrameCommand(int id)
{
    // These are the commands the frame handles itself. IsCommandEnabled treats them as always
    // enabled, after its own range check for the recent files.
    return id == Cmd::LinkTest || id == Cmd::AppExit || id == Cmd::HelpIndex || id == Cmd::HelpF1 ||
           id == Cmd::ViewToolbar || id == Cmd::ViewStatusBar || id == Cmd::FilePrintSetup ||
           (id >= Cmd::FileMru1 && id < Cmd::FileMru1 + Cmd::FileMruCount);
}

}

CMainFrame::CMainFrame(IPrompt& prompt, const std::string& exeDir)
    : wxFrame(nullptr, wxID_ANY, AppTitle(), wxDefaultPosition, wxSize(800, 600)), m_indicatorTimer(this)
{
    // The document comes first because the view built below holds a reference to it. An empty
    // exeDir falls back to the document's default folder.
    m_doc = std::make_unique<CKestrelDoc>(prompt, exeDir.empty() ? CKestrelDoc::DefaultExeDir() : exeDir,
                                          this);
    UserStore store;
    // If the user store cannot be opened, the recent list starts empty and m_recentStore keeps an
    // empty path, which later turns off every save of the list.
    if (store.Open("Software\\Norvik\\Kestrel3")) {
        m_recentStore.SetPath(store.GetFilePath());
        m_recent.Load(m_recentStore);
    }

    RegisterProgramIcons();
    SetIcon(wxIcon(kestrel_app_xpm));
    // The menu comes before the tool bar and status bar; BuildMenu already fills in the recent
    // list loaded just above.
    BuildMenu();
    BuildToolBar();
    BuildStatusBar();
    BuildAccelerators();
    m_view = new CKestrelView(*m_doc, this);

    // One range binding covers every command id for both command events and update requests; the
    // handlers map each id back.
    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this, Cmd::kWxLow, Cmd::kWxLast);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUI, this, Cmd::kWxLow, Cmd::kWxLast);
    Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_TIMER, &CMainFrame::OnIndicatorTimer, this);
    DragAcceptFiles(true);
    // Every 250 ms the lock-key fields of the status bar are checked.
    m_indicatorTimer.Start(250);
    // An empty title gives the window its initial caption.
    OnTitleChanged(std::string());
}

CMainFrame::~CMainFrame()
{
    // The timer stops first, so no tick arrives during destruction. The document was given this
    // frame as its host, and that link is cleared before the frame's members go.
    m_indicatorTimer.Stop();
    m_doc->SetHost(nullptr);
}

void CMainFrame::BuildMenu()
{
    auto* file = new wxMenu;
    file->Append(W(Cmd::FileNewMenu), "&New\tCtrl+N", Help(Cmd::FileNewMenu));
    file->Append(W(Cmd::FileOpen), "&Open...\tCtrl+O", Help(Cmd::FileOpen));
    file->Append(W(Cmd::FileSave), "&Save\tCtrl+S", Help(Cmd::FileSave));
    file->Append(W(Cmd::FileSaveAs), "Save &as...", Help(Cmd::FileSaveAs));
    file->Append(W(Cmd::FileClose), "&Close", Help(Cmd::FileClose));
    file->AppendSeparator();
    // The accelerator is written in wx's notation ("Strg" is not one).
    file->Append(W(Cmd::FilePrint), "&Print\tCtrl+P", Help(Cmd::FilePrint));
    file->Append(W(Cmd::FilePrintPreview), "Print Pre&view", Help(Cmd::FilePrintPreview));
    file->Append(W(Cmd::FilePrintSetup), "P&rinter Setup", Help(Cmd::FilePrintSetup));
    file->AppendSeparator();
    // The recent entries go between the two separators. With the ten items above, m_recentFirstPos
    // is 10; the second separator starts there and is pushed down by each inserted entry.
    m_recentFirstPos = file->GetMenuItemCount();
    file->AppendSeparator();
    file->Append(W(Cmd::AppExit), "E&xit", Help(Cmd::AppExit));
    m_fileMenu = file;

    auto* config = new wxMenu;
    config->Append(W(Cmd::TextData), "&Text data", Help(Cmd::TextData));
    config->Append(W(Cmd::CompanyName), "Company &name", Help(Cmd::CompanyName));
    config->Append(W(Cmd::CodeTable), "&Code table", Help(Cmd::CodeTable));
    config->Append(W(Cmd::SystemConfig), "&System config", Help(Cmd::SystemConfig));
    config->Append(W(Cmd::Info), "&Info", Help(Cmd::Info));
    config->Append(W(Cmd::SystemOnyx), "System Onyx", Help(Cmd::SystemOnyx));
    config->Append(W(Cmd::GsmConfig), "&GSM configuration", Help(Cmd::GsmConfig));
    config->Append(W(Cmd::Espa), "ESPA", Help(Cmd::Espa));

    auto* language = new wxMenu;
    // Radio items, so checking one clears the others in the group; OnUpdateUI sets the mark from
    // the document.
    language->AppendRadioItem(W(Cmd::LangGerman), "German", Help(Cmd::LangGerman));
    language->AppendRadioItem(W(Cmd::LangEnglish), "English", Help(Cmd::LangEnglish));
    language->AppendRadioItem(W(Cmd::LangFrench), "French", Help(Cmd::LangFrench));
    language->AppendRadioItem(W(Cmd::LangDutch), "Dutch", Help(Cmd::LangDutch));
    language->AppendRadioItem(W(Cmd::LangItalian), "Italian", Help(Cmd::LangItalian));
    language->AppendRadioItem(W(Cmd::LangCzech), "Czech", Help(Cmd::LangCzech));
    language->AppendRadioItem(W(Cmd::LangDanish), "Danish", Help(Cmd::LangDanish));
    language->AppendRadioItem(W(Cmd::LangRomanian), "Romanian", Help(Cmd::LangRomanian));

    auto* transfer = new wxMenu;
    transfer->Append(W(Cmd::DownloadConfig), "Download &configuration (PC --> FAT)",
                     Help(Cmd::DownloadConfig));
    transfer->Append(W(Cmd::UploadConfig), "Upload FAT configuration (FAT --> PC)", Help(Cmd::UploadConfig));
    transfer->Append(W(Cmd::FirmwareDownload), "&firmware download", Help(Cmd::FirmwareDownload));
    transfer->Append(W(Cmd::EventMemory), "&Event memory", Help(Cmd::EventMemory));
    transfer->AppendSeparator();
    transfer->Append(W(Cmd::PcSettings), "&PC settings", Help(Cmd::PcSettings));

    auto* view = new wxMenu;
    // Check items whose marks OnUpdateUI takes from whether each bar is shown.
    view->AppendCheckItem(W(Cmd::ViewToolbar), "&Toolbar", Help(Cmd::ViewToolbar));
    view->AppendCheckItem(W(Cmd::ViewStatusBar), "&Status Bar", Help(Cmd::ViewStatusBar));

    auto* help = new wxMenu;
    help->Append(W(Cmd::HelpIndex), "&Help", Help(Cmd::HelpIndex));
    help->AppendSeparator();
    help->Append(W(Cmd::About), "&About Kestrel...", Help(Cmd::About));

    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(config, "&Configuration");
    bar->Append(language, "&Language");
    bar->Append(transfer, "&Transfer");
    bar->Append(view, "&View");
    bar->Append(help, "&?");
    SetMenuBar(bar);
    // Recent entries can be inserted only once m_fileMenu and m_recentFirstPos are set.
    RebuildRecentMenu();
}

void CMainFrame::BuildToolBar()
{
    wxToolBar* tb = CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxTB_DOCKABLE);
    // Tools are 16 by 15 pixels, and the stock art is fetched at that size as well.
    tb->SetToolBitmapSize(wxSize(16, 15));
    auto art = [](const wxArtID& id) { return wxArtProvider::GetBitmap(id, wxART_TOOLBAR, wxSize(16, 15)); };
    auto own = [](const char* const* xpm) { return wxBitmap(xpm); };
    struct Tool {
        int id;
        wxBitmap bitmap;
        const char* help;
    };
    // Each row is one group of up to six tools. Shorter rows are padded with value-initialised
    // entries whose id is 0, and the loop skips those.
    const Tool groups[][6] = {
        {{Cmd::FileNew, art(wxART_NEW), "New"},
         {Cmd::FileOpen, art(wxART_FILE_OPEN), "Open"},
         {Cmd::FileSave, art(wxART_FILE_SAVE), "Save"}},
        {{Cmd::FilePrint, art(wxART_PRINT), "Print"}},
        {{Cmd::TextData, art(wxART_REPORT_VIEW), "Text data"},
         {Cmd::CompanyName, own(kestrel_company_name_xpm), "Company name"},
         {Cmd::CodeTable, own(kestrel_code_table_xpm), "Code table"},
         {Cmd::SystemConfig, own(kestrel_system_config_xpm), "System config"},
         {Cmd::Info, art(wxART_INFORMATION), "Info"}},
        {{Cmd::SystemOnyx, own(kestrel_system_onyx_xpm), "System Onyx"},
         {Cmd::GsmConfig, own(kestrel_gsm_xpm), "GSM configuration"},
         {Cmd::Espa, own(kestrel_espa_xpm), "ESPA"}},
        {{Cmd::DownloadConfig, art(wxART_GO_DOWN), "Download configuration (PC --> FAT)"},
         {Cmd::UploadConfig, art(wxART_GO_UP), "Upload FAT configuration (FAT --> PC)"},
         {Cmd::FirmwareDownload, own(kestrel_firmware_xpm), "firmware download"},
         {Cmd::EventMemory, art(wxART_LIST_VIEW), "Event memory"},
         {Cmd::PcSettings, own(kestrel_pc_settings_xpm), "PC settings"}},
        {{Cmd::About, art(wxART_HELP), "About Kestrel"}},
    };
    bool first = true;
    for (const auto& group : groups) {
        // A separator goes between groups, none before the first.
        if (!first)
            tb->AddSeparator();
        first = false;
        for (const Tool& tool : group)
            if (tool.id != 0)
                tb->AddTool(W(tool.id), tool.help, tool.bitmap, wxNullBitmap, wxITEM_NORMAL, tool.help,
                            Help(tool.id));
    }
    // Realize lays out the added tools; until it runs they are not shown.
    tb->Realize();
}

void CMainFrame::BuildStatusBar()
{
    CreateStatusBar(4);
    // Field 0 takes all the width that is left (-1). Fields 1 to 3 are 40 pixels each, for the
    // CAP, NUM and SCRL indicators.
    const int widths[] = {-1, 40, 40, 40};
    SetStatusWidths(4, widths);
    // The message pane; menus and tool bar buttons put their help line there
    // while pointed at and the frame brings this text back afterwards.
    SetStatusText(CommandHelp::kIdleText, 0);
}

void CMainFrame::BuildAccelerators()
{
    // These keys repeat the menu's accelerators and add edit and pane keys that have no menu
    // entries. All of them go through RunCommand and its enable check.
    wxAcceleratorEntry entries[] = {
        {wxACCEL_CTRL, 'N', W(Cmd::FileNew)},
        {wxACCEL_CTRL, 'O', W(Cmd::FileOpen)},
        {wxACCEL_CTRL, 'S', W(Cmd::FileSave)},
        {wxACCEL_CTRL, 'P', W(Cmd::FilePrint)},
        {wxACCEL_CTRL, 'Z', W(Cmd::EditUndo)},
        {wxACCEL_ALT, WXK_BACK, W(Cmd::EditUndo)},
        {wxACCEL_CTRL, 'X', W(Cmd::EditCut)},
        {wxACCEL_SHIFT, WXK_DELETE, W(Cmd::EditCut)},
        {wxACCEL_CTRL, 'C', W(Cmd::EditCopy)},
        {wxACCEL_CTRL, WXK_INSERT, W(Cmd::EditCopy)},
        {wxACCEL_CTRL, 'V', W(Cmd::EditPaste)},
        {wxACCEL_SHIFT, WXK_INSERT, W(Cmd::EditPaste)},
        {wxACCEL_NORMAL, WXK_F6, W(Cmd::NextPane)},
        {wxACCEL_SHIFT, WXK_F6, W(Cmd::PrevPane)},
        // F1 reaches the help as the framework's help key would.
        {wxACCEL_NORMAL, WXK_F1, W(Cmd::HelpF1)},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(entries)), entries));
}

void CMainFrame::RebuildRecentMenu()
{
    // Each earlier entry is destroyed at the same position, since removing one moves the next up
    // into its place.
    for (size_t i = 0; i < m_recentShown; ++i)
        m_fileMenu->Destroy(m_fileMenu->FindItemByPosition(m_recentFirstPos));
    m_recentShown = 0;
    const auto& files = m_recent.Files();
    if (files.empty()) {
        // The list's place holder, as long as no file was opened.
        m_fileMenu->Insert(m_recentFirstPos, W(Cmd::FileMru1), "Recent File", Help(Cmd::FileMru1));
        m_recentShown = 1;
        return;
    }
    // Entry i gets id FileMru1 + i, which RunCommand maps back to file i; the third file, for
    // example, is FileMru1 + 2.
    for (size_t i = 0; i < files.size(); ++i)
        m_fileMenu->Insert(m_recentFirstPos + i, W(Cmd::FileMru1 + static_cast<int>(i)),
                           FromNativePath(m_recent.Label(i)), Help(Cmd::FileMru1 + static_cast<int>(i)));
    m_recentShown = files.size();
}

bool CMainFrame::IsCommandEnabled(int id)
{
    if (id >= Cmd::FileMru1 && id < Cmd::FileMru1 + Cmd::FileMruCount)
        return static_cast<size_t>(id - Cmd::FileMru1) < m_recent.Files().size();
    if (IsFrameCommand(id))
        return true;
    // Every other command is left to the document to decide.
    return m_doc->IsCommandEnabled(id);
}

void CMainFrame::RunCommand(int id)
{
    // An accelerator reaches a command whose menu was not refreshed, so
    // every command checks its rule again here.
    if (!IsCommandEnabled(id))
        return;
    CKestrelDoc& doc = *m_doc;
    if (id >= Cmd::FileMru1 && id < Cmd::FileMru1 + Cmd::FileMruCount) {
        // The path is copied rather than referenced, so it stays valid if the recent list changes
        // while the file opens.
        std::string path = m_recent.Files()[static_cast<size_t>(id - Cmd::FileMru1)];
        doc.OpenWithPrompt(path, true);
        return;
    }
    // Language commands come from the document's table, which supplies the code and number passed
    // to SetLanguage.
    for (const CKestrelDoc::LanguageEntry& lang : CKestrelDoc::kLanguages) {
        if (lang.id == id) {
            doc.SetLanguage(lang.id, lang.code, lang.number);
            return;
        }
    }
    switch (id) {
    case Cmd::FileOpen: doc.OnFileOpen(); break;
    case Cmd::FileSave: doc.OnFileSave(); break;
    case Cmd::FileSaveAs: doc.ShowSaveAsDialog(); break;
    case Cmd::FileClose: doc.OnFileClose(); break;
    case Cmd::FilePrintSetup: RunPrinterSetup(this); break;
    case Cmd::FilePrint: m_view->OnFilePrint(); break;
    case Cmd::FilePrintPreview: m_view->OnFilePrintPreview(); break;
    case Cmd::LinkTest: m_view->OnLinkTest(); break;
    case Cmd::AppExit: Close(); break;
    case Cmd::HelpIndex:
    case Cmd::HelpF1: ShowHelp(); break;
    case Cmd::ViewToolbar:
        // Hiding or showing a bar does not lay the client area out again by itself, so a size
        // event is sent.
        if (wxToolBar* tb = GetToolBar()) {
            tb->Show(!tb->IsShown());
            SendSizeEvent();
        }
        break;
    case Cmd::ViewStatusBar:
        if (wxStatusBar* sb = GetStatusBar()) {
            sb->Show(!sb->IsShown());
            SendSizeEvent();
        }
        break;
    // Anything else is treated as a dialog command; ids that RunDialogCommand does not know are
    // ignored.
    default: RunDialogCommand(id); break;
    }
}

bool CMainFrame::RunDialogCommand(int id)
{
    CKestrelDoc& doc = *m_doc;
    // The About and document-data dialogs live on the stack here, while the editors' own functions
    // run the others. Returns false for an id it does not handle.
    switch (id) {
    case Cmd::About: {
        CAboutDlg dlg(doc, this);
        dlg.ShowModal();
        return true;
    }
    case Cmd::PcSettings: RunPcSettingsDialog(doc, this); return true;
    case Cmd::TextData: RunTextDialog(doc, this); return true;
    case Cmd::CompanyName: RunCompanyNameDialog(doc, this); return true;
    case Cmd::CodeTable: RunCodeTableDialog(doc, this); return true;
    case Cmd::SystemConfig: RunSystemSettingsDialog(doc, this); return true;
    case Cmd::Info: RunCommentDialog(doc, this); return true;
    case Cmd::SystemOnyx: RunSystemOnyxSheet(doc, this); return true;
    case Cmd::GsmConfig: RunGsmDialog(doc, this); return true;
    case Cmd::Espa: RunEspaDialog(doc, this); return true;
    case Cmd::DownloadConfig: RunTransferKonfigDialog(doc, this); return true;
    case Cmd::UploadConfig: RunRuecklesenDialog(doc, this); return true;
    case Cmd::FirmwareDownload: RunTransferFirmwareDialog(doc, this); return true;
    case Cmd::EventMemory: RunEventMemDialog(doc, this); return true;
    case Cmd::DocumentData: {
        CDocDatenDlg dlg(doc.GetDaten(), this);
        dlg.ShowModal();
        return true;
    }
    default: return false;
    }
}

void CMainFrame::OnCommand(wxCommandEvent& event)
{
    // The event's wx id is turned back into the classic number that every rule in this class uses.
    RunCommand(Cmd::CmdFromWx(event.GetId()));
}

void CMainFrame::OnUpdateUI(wxUpdateUIEvent& event)
{
    const int id = Cmd::CmdFromWx(event.GetId());
    // This is the same rule that RunCommand checks again before running a command.
    event.Enable(IsCommandEnabled(id));
    // The save entry is asked about on every update pass; that pass is also used to refresh the
    // modified mark in the title.
    if (id == Cmd::FileSave)
        m_doc->UpdateTitleMark();
    // Only the language entries carry a mark; other ids lie between theirs.
    for (const CKestrelDoc::LanguageEntry& lang : CKestrelDoc::kLanguages)
        if (lang.id == id)
            event.Check(m_doc->IsCommandChecked(id));
    if (id == Cmd::ViewToolbar)
        event.Check(GetToolBar() != nullptr && GetToolBar()->IsShown());
    if (id == Cmd::ViewStatusBar)
        event.Check(GetStatusBar() != nullptr && GetStatusBar()->IsShown());
}

void CMainFrame::OpenDroppedFiles(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    Raise();
    // Only the first dropped file is opened, and the frame is raised first so that any question
    // from the open shows over it.
    m_doc->OpenWithPrompt(paths.front(), false);
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event)
{
    std::vector<std::string> paths;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        paths.push_back(ToNativePath(event.GetFiles()[i]));
    OpenDroppedFiles(paths);
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // A close that cannot be vetoed skips the save question. Otherwise, SaveModified returning
    // false vetoes the close and the window stays open.
    if (event.CanVeto() && !m_doc->SaveModified()) {
        event.Veto();
        return;
    }
    m_indicatorTimer.Stop();
    // The timer is stopped before Destroy, so no further tick arrives.
    Destroy();
}

void CMainFrame::OnIndicatorTimer(wxTimerEvent&)
{
    UpdateKeyIndicators();
}

void CMainFrame::UpdateKeyIndicators()
{
    if (GetStatusBar() == nullptr)
        return;
    const struct {
        int field;
        wxKeyCode key;
        const char* text;
    } indicators[] = {{1, WXK_CAPITAL, "CAP"}, {2, WXK_NUMLOCK, "NUM"}, {3, WXK_SCROLL, "SCRL"}};
    for (const auto& ind : indicators) {
        bool on = false;
        // Not every display reports every lock key.
        wxLogNull quiet;
        on = wxGetKeyState(ind.key);
        wxString text = on ? ind.text : "";
        // The text is written only when it changes, so the 250 ms timer does not redraw the fields
        // on every tick.
        if (GetStatusBar()->GetStatusText(ind.field) != text)
            SetStatusText(text, ind.field);
    }
}

void CMainFrame::ShowHelp()
{
    const std::string& path = m_doc->GetHelpPath();
    // If opening fails, the message tells a file that is present but cannot be opened apart from
    // no help being installed at all.
    if (OpenHelpFile(path))
        return;
    if (HelpFilePresent(path))
        m_doc->Prompt().Show("The help file " + PathToMessageText(path) + " could not be opened.",
                             Box::Ok | Box::IconExclamation);
    else
        m_doc->Prompt().Show("No help is installed for this program.", Box::Ok | Box::IconInformation);
}

void CMainFrame::OnTitleChanged(const std::string& title)
{
    // An empty title gives a fixed program name; the caption is that name, a dash and the
    // application title.
    wxString shown = title.empty() ? wxString("Kestrel3") : FromNativePath(title);
    SetTitle(shown + " - " + AppTitle());
}

void CMainFrame::OnPathNameChanged(const std::string& path, bool addToRecent)
{
    // A path the caller does not want listed changes nothing.
    if (!addToRecent)
        return;
    m_recent.Add(path);
    // The list is saved only when the user store was opened at start, which is when m_recentStore
    // has a path.
    if (!m_recentStore.GetPath().empty())
        m_recent.Save(m_recentStore);
    RebuildRecentMenu();
}

void CMainFrame::RemoveFromRecent(const std::string& path)
{
    m_recent.Remove(path);
    if (!m_recentStore.GetPath().empty())
        m_recent.Save(m_recentStore);
    RebuildRecentMenu();
}

void CMainFrame::UpdateAllViews()
{
    // The view takes a fresh copy of the document's data and redraws, and the frame is redrawn as
    // well.
    if (m_view != nullptr)
        m_view->OnInitialUpdate();
    Refresh();
}

bool CMainFrame::CanShowOpenProgress()
{
    // The progress dialog is offered only while the frame is on screen and not minimised.
    return IsShown() && !IsIconized();
}

bool CMainFrame::RunOpenProgress(CKestrelDoc& doc)
{
    COpenFileDialog dlg(doc, this);
    // True only when the progress dialog ends with OK.
    return dlg.ShowModal() == wxID_OK;
}

bool CMainFrame::ChooseOpenPath(const std::string& startDir, std::string& path)
{
    // Resource texts are Windows-1252 and are converted for wx; a file must already exist to be
    // chosen.
    wxFileDialog dlg(this, FromCp1252(LoadResString(StrId::OpenAFatConfigurationFile)),
                     FromNativePath(startDir), wxString(),
                     FileDialogFilter(LoadResString(StrId::FatFile39000)), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    path = ToNativePath(dlg.GetPath());
    // An empty path counts as a cancel, as does closing the dialog without OK.
    return !path.empty();
}

bool CMainFrame::ChooseSaveAsPath(const std::string& startDir, std::string& path)
{
    // No overwrite question here: the document asks about the file that the
    // save really writes.
    wxFileDialog dlg(this, FromCp1252(LoadResString(StrId::SaveTheFatConfigurationFileAs)),
                     FromNativePath(startDir), wxString(),
                     FileDialogFilter(LoadResString(StrId::FatFile39000)), wxFD_SAVE);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    path = ToNativePath(dlg.GetPath());
    return !path.empty();
}
