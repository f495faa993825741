/*
 * Holds one open project and its state: where it lives, whether it is read-only, whether it was
 * modified, and whether the plug-ins for its protocol are loaded. Opening tries read-write access
 * first, then read-only. The data is read either under the host's progress dialog or directly, and
 * the protocol is checked before its plug-ins load. Saving, Save As and the save-changes prompt go
 * through `SaveModified`, `OnFileSave` and `ShowSaveAsDialog`, which call one another. The command
 * table enables menu entries from these same flags. Without a host, the document shows no dialogs
 * and reads without progress.
 */
#include "document/KestrelDoc.h"

#include <cstring>

#include "document/IDocumentHost.h"
#include "document/OpenFileTracker.h"
#include "model/Config.h"
#include "model/DatenPath.h"
#include "model/EspaKonfig.h"
#include "model/FatText.h"
#include "model/ProjectLoad.h"
#include "model/Sio.h"
#include "model/SystemOnyx.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/Prompt.h"
#include "platform/VersionInfo.h"
#include "res/CommandIds.h"
#include "res/ResString.h"

namespace {
// Exceeding this count only warns; the project still opens.
constexpr uint32_t kTextLimit = 4010;
}

std::string CKestrelDoc::DefaultExeDir()
{
    return ProgramDir() + "/";
}

// Adds a trailing '/' to the program folder so the help and ini paths join correctly. The
// descriptor starts zeroed until a protocol is applied.
CKestrelDoc::CKestrelDoc(IPrompt& prompt, std::string exeDir, IDocumentHost* host)
    : m_strExeDir(std::move(exeDir)), m_host(host), m_prompt(prompt)
{
    if (!m_strExeDir.empty() && m_strExeDir.back() != '/')
        m_strExeDir += '/';
    m_strHelpPath = m_strExeDir + "kestrel.hlp";
    std::memset(&m_DlgInfo, 0, sizeof m_DlgInfo);
    m_IniFile.SetPath(m_strExeDir + "kestrel.ini");
    ReadSettings();
}

// Releases both plug-in kinds before closing the registry key.
CKestrelDoc::~CKestrelDoc()
{
    UnloadProtocolPlugin();
    UnloadExportImport();
    m_hRegKey.Close();
}

void CKestrelDoc::SetActiveSerial(int port, int baud, char parity)
{
    m_nPort = port;
    m_nBaud = baud;
    m_cParity = parity;
}

void CKestrelDoc::SetTitle(const std::string& title)
{
    m_strTitle = title;
    if (m_host != nullptr)
        m_host->OnTitleChanged(title);
}

// The title follows the path, so any earlier "*" mark is dropped here.
void CKestrelDoc::SetPathName(const std::string& path, bool addToRecent)
{
    m_strPathName = path;
    m_strTitle = path;
    if (m_host != nullptr) {
        m_host->OnPathNameChanged(path, addToRecent);
        m_host->OnTitleChanged(path);
    }
}

void CKestrelDoc::UpdateAllViews()
{
    if (m_host != nullptr)
        m_host->UpdateAllViews();
}

std::string CKestrelDoc::FinalProjectName(const std::string& path)
{
    return ReplaceExtension(ChosenSavePath(path), ".fat");
}

// The stored result tells `OnOpenDocument` that a read already ran, even one that failed. File
// messages are shown whether or not the read succeeded.
bool CKestrelDoc::ReadData()
{
    m_readResult = m_Daten.LoadAllSections();
    ShowMessages(m_prompt, m_Daten.GetFileMessages());
    return *m_readResult;
}

// Only while `OnOpenDocument` runs is a tracker set; otherwise the outputs are cleared and false
// is returned.
bool CKestrelDoc::GetOpenFileState(std::string& path, uint64_t& position, uint64_t& length) const
{
    if (m_openTracker != nullptr && m_openTracker->GetState(path, position, length))
        return true;
    path.clear();
    position = length = 0;
    return false;
}

bool CKestrelDoc::OnOpenDocument(const std::string& givenPath)
{
    DatenInterface& d = m_Daten;
    // A name from the command line may be relative; the title, the recent
    // list and the last folder name the file wherever the program runs next.
    const std::string path = FullPath(givenPath);
    SetLastConfigPath(path);

    // The progress dialog follows the read through the tracker.
    OpenFileTracker tracker;
    m_openTracker = &tracker;
    // Clears `m_openTracker` on every return, so it never points at the tracker after this stack
    // frame ends.
    struct Untrack {
        OpenFileTracker*& slot;
        ~Untrack() { slot = nullptr; }
    } untrack{m_openTracker};

    // Read-only access is the fallback. It marks the document so that a later save goes through
    // Save As.
    if (d.OpenProjectFile(path, ProjectOpenMode::ReadWrite)) {
        m_bReadOnly = false;
    } else if (d.OpenProjectFile(path, ProjectOpenMode::ReadOnly)) {
        m_prompt.Show(LoadResString(StrId::FileIsWriteProtected), Box::Ok | Box::IconExclamation);
        m_bReadOnly = true;
    } else {
        m_prompt.Show(LoadResString(StrId::ErrorOpenFile), Box::Ok | Box::IconExclamation);
        UpdateAllViews();
        return false;
    }

    ResetAllSections(d);

    // A dialog that did not end with OK leaves the read to be done here. A
    // read that the dialog ran and that failed is not run again: it would
    // read on from where the first one stopped and report its error twice.
    m_readResult.reset();
    // A null result means the dialog never read, so the read happens here.
    bool ok = m_host != nullptr && m_host->CanShowOpenProgress() && m_host->RunOpenProgress(*this);
    if (!ok)
        ok = m_readResult ? *m_readResult : ReadData();
    // The file is closed whatever the read's outcome.
    d.CloseProjectFile();

    if (!ok) {
        m_Settings.Loaded = false;
        UpdateAllViews();
        return false;
    }
    if (!d.IsProtocolConsistent()) {
        m_prompt.Show(LoadResString(StrId::FileIsFaultyOrInvalidProtocol) + "\n\n" +
                          LoadResString(StrId::ConsultTheManufacturerToReceiveA),
                      Box::Ok | Box::IconError);
        UpdateAllViews();
        return false;
    }

    const uint8_t protocol = d.GetConfigRecord()->Protocol;
    // Plug-ins of the previous project are released first. The modified flag is cleared even when
    // loading the new ones fails.
    UnloadProtocolPlugin();
    UnloadExportImport();
    m_bProtocolLoaded = OpenProtocolPlugins(protocol);
    SetModifiedFlag(false);
    if (!m_bProtocolLoaded) {
        UpdateAllViews();
        return false;
    }

    m_strFilePath = d.GetProjectFileName();
    SetPathName(m_strFilePath, true);
    // The descriptor reaches the data only after the protocol plug-ins opened.
    d.ApplyDescriptor(&m_DlgInfo);

    const uint32_t texts = d.GetTextCount();
    // For 4100 texts the message shows 4010 and 4100.
    if (texts > kTextLimit)
        m_prompt.Show(FormatNewString(LoadResString(StrId::FatVelaTextLimitReached).c_str(),
                                      static_cast<int>(kTextLimit), static_cast<int>(texts)),
                      Box::Ok);

    // May rewrite the configuration record and, for protocol 42, asks the user a question.
    MigrateSioPort();

    m_Settings.Protocol = d.GetConfigRecord()->Protocol;
    LoadSettingsOfProtocol();
    m_Settings.Loaded = true;
    UpdateAllViews();
    return true;
}

// The unnamed title is not added to the recent list.
void CKestrelDoc::EnterNoProject()
{
    UnloadProtocolPlugin();
    UnloadExportImport();
    m_strFilePath = LoadResString(StrId::Unnamed);
    SetPathName(m_strFilePath, false);
    m_bReadOnly = false;
    SetModifiedFlag(false);
}

bool CKestrelDoc::OpenPath(const std::string& path)
{
    if (OnOpenDocument(path))
        return true;
    EnterNoProject();
    UpdateAllViews();
    return false;
}

// A cancelled save-changes prompt stops the open. A recent entry that fails to open is removed.
bool CKestrelDoc::OpenWithPrompt(const std::string& path, bool fromRecentList)
{
    if (!SaveModified())
        return false;
    if (OpenPath(path))
        return true;
    if (fromRecentList && m_host != nullptr)
        m_host->RemoveFromRecent(path);
    return false;
}

void CKestrelDoc::OnFileOpen()
{
    if (!SaveModified())
        return;
    std::string path;
    if (m_host == nullptr || !m_host->ChooseOpenPath(m_strLastPathKonfig, path))
        return;
    OpenPath(path);
}

// A read-only project can only be saved under a new name.
bool CKestrelDoc::OnFileSave()
{
    if (!m_bProtocolLoaded)
        return false;
    if (m_bReadOnly)
        return ShowSaveAsDialog();
    DatenInterface& d = m_Daten;
    d.SetDescriptor(&m_DlgInfo);
    bool ok = d.SaveProject(m_strFilePath);
    ShowMessages(m_prompt, m_Daten.GetFileMessages());
    if (ok) {
        SetModifiedFlag(false);
        // Removes the "*" modified mark before the extension is replaced.
        if (!m_strFilePath.empty() && m_strFilePath.back() == '*')
            m_strFilePath.pop_back();
        // The save writes the ".fat" name; the title names that file.
        m_strFilePath = FinalProjectName(m_strFilePath);
        if (m_strPathName != m_strFilePath) {
            const std::string previous = m_strPathName;
            SetPathName(m_strFilePath, true);
            // Saving a file opened under another name moves that file to
            // the backup name; the recent list no longer offers it.
            if (m_host != nullptr && !previous.empty() && !GetFileSystem().Exists(previous))
                m_host->RemoveFromRecent(previous);
        }
        SetTitle(m_strFilePath);
    }
    UpdateAllViews();
    return ok;
}

// The path is switched and read-only is cleared before `OnFileSave` runs; otherwise it would turn
// back into Save As. Both are restored on failure.
bool CKestrelDoc::ShowSaveAsDialog()
{
    if (!m_bProtocolLoaded)
        return false;
    std::string chosen;
    if (m_host == nullptr || !m_host->ChooseSaveAsPath(m_strLastPathKonfig, chosen))
        return false;
    // Ask about the file that the save will really write.
    const std::string target = FinalProjectName(chosen);
    if (GetFileSystem().Exists(target)) {
        // The name after the last '/' or '\'; without one, npos + 1 is 0 and the whole path is
        // used.
        std::string name = PathToMessageText(target.substr(target.find_last_of("/\\") + 1));
        if (m_prompt.Show(name + " already exists.\nDo you want to replace it?",
                          Box::YesNo | Box::IconExclamation | Box::DefButton2) != Answer::Yes)
            return false;
    }
    const std::string previousPath = m_strFilePath;
    const bool previousReadOnly = m_bReadOnly;
    m_strFilePath = target;
    m_bReadOnly = false;
    SetLastConfigPath(target);
    if (OnFileSave())
        return true;
    // A failed save keeps naming the file that exists.
    m_strFilePath = previousPath;
    m_bReadOnly = previousReadOnly;
    return false;
}

void CKestrelDoc::OnFileClose()
{
    if (SaveModified())
        EnterNoProject();
    UpdateAllViews();
}

// True lets the caller go on: nothing to save, the user answered No, or the save succeeded. False
// means Cancel or a failed save.
bool CKestrelDoc::SaveModified()
{
    // The common values are written whenever they changed; the per-protocol
    // widths only while they are valid (SaveSettings checks that).
    if (m_Settings.Dirty)
        SaveSettings();
    // Without a project there is nothing that a save could write.
    if (!m_bModified || !m_bProtocolLoaded)
        return true;
    if (!m_bReadOnly) {
        // The modified mark belongs to the title bar, not to the file's name.
        const std::string name = m_strTitle == m_strFilePath + "*" ? m_strFilePath : m_strTitle;
        int answer = m_prompt.Show(LoadResString(StrId::SaveChangesTo) + PathToMessageText(name) + "?",
                                   Box::YesNoCancel | Box::IconExclamation);
        if (answer == Answer::Yes)
            return OnFileSave();
        return answer == Answer::No;
    }
    // A read-only project cannot be overwritten, so Yes leads to Save As.
    int answer = m_prompt.Show(LoadResString(StrId::DataWasChangedButNotSaved),
                               Box::YesNoCancel | Box::IconExclamation);
    if (answer == Answer::Yes)
        return ShowSaveAsDialog();
    return answer == Answer::No;
}

void CKestrelDoc::UpdateTitleMark()
{
    // Adds the "*" mark once, only while modified.
    if (!m_bModified)
        return;
    if (m_strTitle.empty() || m_strTitle.back() != '*')
        SetTitle(m_strFilePath + "*");
}

namespace {

// Never and Always ignore state; the Loaded variants need protocol plug-ins loaded, and also
// modified data or a fitted GSM module.
enum class Rule { Never, Always, Loaded, LoadedAndModified, LoadedWithGsm };

struct CommandRule {
    int id;
    Rule rule;
    bool built;  // false: its dialog or view is not in the program yet
};

// The enabling of the document's commands, one row per command.
constexpr CommandRule kCommandRules[] = {
    {Cmd::FileNew, Rule::Never, true},
    {Cmd::FileNewMenu, Rule::Never, true},
    {Cmd::FileOpen, Rule::Always, true},
    {Cmd::FileSave, Rule::LoadedAndModified, true},
    {Cmd::FileSaveAs, Rule::Loaded, true},
    {Cmd::FileClose, Rule::Loaded, true},
    {Cmd::FilePrint, Rule::Loaded, true},
    {Cmd::FilePrintPreview, Rule::Loaded, true},
    {Cmd::TextData, Rule::Loaded, true},
    {Cmd::CompanyName, Rule::Loaded, true},
    {Cmd::CodeTable, Rule::Loaded, true},
    {Cmd::SystemConfig, Rule::Loaded, true},
    {Cmd::Info, Rule::Loaded, true},
    {Cmd::SystemOnyx, Rule::Loaded, true},
    {Cmd::GsmConfig, Rule::LoadedWithGsm, true},
    {Cmd::Espa, Rule::Loaded, true},
    {Cmd::DownloadConfig, Rule::Loaded, true},
    {Cmd::UploadConfig, Rule::Always, true},
    {Cmd::FirmwareDownload, Rule::Always, true},
    {Cmd::EventMemory, Rule::Always, true},
    {Cmd::PcSettings, Rule::Always, true},
    {Cmd::DocumentData, Rule::Always, true},
    {Cmd::About, Rule::Always, true},
    {Cmd::LangGerman, Rule::Loaded, true},
    {Cmd::LangEnglish, Rule::Loaded, true},
    {Cmd::LangDutch, Rule::Loaded, true},
    {Cmd::LangItalian, Rule::Loaded, true},
    {Cmd::LangCzech, Rule::Loaded, true},
    {Cmd::LangDanish, Rule::Loaded, true},
    {Cmd::LangFrench, Rule::Loaded, true},
    {Cmd::LangRomanian, Rule::Loaded, true},
};

}

// The first row with a matching id decides; an id without a row is disabled.
bool CKestrelDoc::IsCommandEnabled(int id) const
{
    for (const CommandRule& row : kCommandRules) {
        if (row.id != id)
            continue;
        if (!row.built)
            return false;
        switch (row.rule) {
        case Rule::Never: return false;
        case Rule::Always: return true;
        case Rule::Loaded: return m_bProtocolLoaded;
        case Rule::LoadedAndModified: return m_bProtocolLoaded && m_bModified;
        case Rule::LoadedWithGsm: {
            // Bit 0 of byte 50 of the general settings: a GSM module is fitted.
            DatenInterface& d = const_cast<CDaten&>(m_Daten);
            return m_bProtocolLoaded && (d.GetConfigRecord()->lkgdisp & 1) != 0;
        }
        }
    }
    return false;
}

// When either of the first two serial entries is already the panel interface, it is written back
// unchanged. Otherwise entry 1 becomes the panel interface, built from the configuration record's
// baud and parity. Protocol 33 uses 7 data bits and even parity. Protocol 42 uses 8 data bits, no
// parity, and stop bits chosen by the user's answer. Other protocols map the parity letter.
void CKestrelDoc::MigrateSioPort()
{
    DatenInterface& d = m_Daten;
    CSio sio = d.GetSio();
    if (sio.GetSioEntry(0).Kind == CSio::PanelInterfaceKind ||
        sio.GetSioEntry(1).Kind == CSio::PanelInterfaceKind) {
        d.SetSio(sio);
        return;
    }
    ConfigRecord* cfg = d.GetConfigRecordForUpdate();
    SioEntry e = sio.GetSioEntry(1);
    e.Kind = CSio::PanelInterfaceKind;
    e.Baud = cfg->SIObaud;
    e.SioReserved = 0;
    e.Port = 0;
    e.SioExtra = 0;
    // Stop bits in the serial layer's code: 0 one, 2 two.
    switch (cfg->Protocol) {
    case 33:
        e.DataBits = 7;
        e.Parity = SioEntryParity::Even;
        e.StopBits = 0;
        break;
    case 42:
        e.DataBits = 8;
        e.Parity = SioEntryParity::None;
        e.StopBits = m_prompt.Show(LoadResString(StrId::IsYourFatTesselConnectedTo),
                                   Box::YesNo | Box::IconQuestion) == Answer::Yes
                         ? 2
                         : 0;
        break;
    default:
        e.DataBits = 8;
        e.StopBits = 0;
        switch (cfg->SIOparity) {
        case 'n': e.Parity = SioEntryParity::None; break;
        case 'o': e.Parity = SioEntryParity::Odd; break;
        case 'e': e.Parity = SioEntryParity::Even; break;
        case '0': e.Parity = SioEntryParity::Space; break;
        case '1': e.Parity = SioEntryParity::Mark; break;
        // An unknown parity letter keeps the entry's earlier parity; the letter is then rewritten
        // from it below.
        default: break;
        }
        break;
    }
    // Only the low 16 bits of the baud rate fit the record.
    cfg->SIObaud = static_cast<uint16_t>(e.Baud & 0xFFFF);
    switch (e.Parity) {
    case SioEntryParity::Odd: cfg->SIOparity = 'o'; break;
    case SioEntryParity::Even: cfg->SIOparity = 'e'; break;
    case SioEntryParity::Space: cfg->SIOparity = '0'; break;
    case SioEntryParity::Mark: cfg->SIOparity = '1'; break;
    default: cfg->SIOparity = 'n'; break;
    }
    sio.SetSioEntry(1, e);
    d.SetSio(sio);
}

// The dialog edits the low five bits of Ctrl2 together with the ESPA values, carried in `m_flags`.
CEspaKonfig CKestrelDoc::EspaCopyForDialog()
{
    DatenInterface& d = m_Daten;
    CEspaKonfig copy = d.GetEspa();
    copy.m_flags |= d.GetConfigRecord()->Ctrl2 & 0x1F;
    return copy;
}

// ESPA values and Ctrl2 bits are compared and stored separately, and each marks the document
// modified only when it changed.
void CKestrelDoc::ApplyEspaResult(const CEspaKonfig& edited)
{
    DatenInterface& d = m_Daten;
    if (!edited.SameValues(d.GetEspa())) {
        d.SetEspa(edited);
        SetModifiedFlag(true);
    }
    ConfigRecord* cfg = d.GetConfigRecordForUpdate();
    const uint8_t flags = static_cast<uint8_t>(edited.m_flags & 0x1F);
    if (cfg->Ctrl2 != flags) {
        cfg->Ctrl2 = flags;
        SetModifiedFlag(true);
    }
}

// With exactly one panel address, its system address is used; otherwise the general one. Only the
// low 8 bits are stored, so 300 becomes 44. Null items are skipped.
void CKestrelDoc::AssignSystemAddressToTexts()
{
    DatenInterface& d = m_Daten;
    CSystemOnyx* onyx = d.GetSystemOnyxPtr();
    if (!onyx->GetAssignAddressToTexts())
        return;
    const int32_t address = onyx->GetPanelAddressCount() == 1 ? onyx->GetPanelAddress(0).systemAddress
                                                              : onyx->GetSystemAddress();
    const uint32_t count = d.GetTextCount();
    for (uint32_t i = 0; i < count; ++i) {
        TextItem* item = d.GetTextItemPtr(i);
        if (item == nullptr)
            continue;
        const uint8_t value = static_cast<uint8_t>(address);
        if (item->SystemAddress != value) {
            item->SystemAddress = value;
            SetModifiedFlag(true);
        }
    }
}
