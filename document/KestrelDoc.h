#pragma once
// The program's one document: the open project's data, the link's port
// settings, the program settings, the protocol and language plug-ins and the
// copy of the protocol descriptor. It carries the project commands and
// decides which commands are enabled. It holds no window: everything it needs
// from the interface goes through IDocumentHost and the prompt it is given.

#include <cstdint>
#include <optional>
#include <string>

#include "contract/DlgInfo.h"
#include "document/ProgramSettings.h"
#include "link/IHex.h"
#include "model/Daten.h"
#include "platform/DynamicLibrary.h"
#include "platform/IniFile.h"
#include "platform/UserStore.h"

class IDocumentHost;
class IPrompt;
class OpenFileTracker;
class IExportImport;
class ITextCatalog;

class CKestrelDoc {
public:
    // `exeDir` is the program's folder with a trailing slash: plug-ins, the
    // settings file and the help file are found there. Messages and
    // questions go through `prompt`, which outlives the document.
    explicit CKestrelDoc(IPrompt& prompt, std::string exeDir = DefaultExeDir(),
                         IDocumentHost* host = nullptr);
    ~CKestrelDoc();
    CKestrelDoc(const CKestrelDoc&) = delete;
    CKestrelDoc& operator=(const CKestrelDoc&) = delete;

    static std::string DefaultExeDir();
    void SetHost(IDocumentHost* host) { m_host = host; }
    // The prompt of whoever owns the window the document is shown in: the
    // editors opened on the document and the transfers it starts ask
    // through it.
    IPrompt& Prompt() { return m_prompt; }

    // --- Accessors for the dialogs ---
    DatenInterface& Data() { return m_Daten; }
    CDaten& GetDaten() { return m_Daten; }
    CIHex* GetLink() { return &m_IHex; }
    IExportImport* GetExportImport() { return m_pExportImport; }
    DlgInfo* GetDlgInfoCopy() { return &m_DlgInfo; }
    bool IsProtocolLoaded() const { return m_bProtocolLoaded; }
    bool IsReadOnly() const { return m_bReadOnly; }
    ProgramSettings& Settings() { return m_Settings; }
    const std::string& GetFilePath() const { return m_strFilePath; }
    const std::string& GetHelpPath() const { return m_strHelpPath; }
    const std::string& GetExeDir() const { return m_strExeDir; }
    const std::string& GetTitle() const { return m_strTitle; }
    const std::string& GetPathName() const { return m_strPathName; }
    const std::string& GetLastPathKonfig() const { return m_strLastPathKonfig; }
    const std::string& GetLastPathFirmware() const { return m_strLastPathFirmware; }
    int GetActivePort() const { return m_nPort; }
    int GetActiveBaud() const { return m_nBaud; }
    char GetActiveParity() const { return m_cParity; }
    void SetActiveSerial(int port, int baud, char parity);
    const std::string& GetPortName() const { return m_strPortName; }
    void SetPortName(const std::string& name) { m_strPortName = name; }

    // --- Opening ---
    // The open itself, used for every open. False when the file was refused.
    bool OnOpenDocument(const std::string& path);
    // Every open from outside (Open command, recent list, drop, command line,
    // read-back): a refused file leaves the document without a project, so
    // that no later Save can write reset data over the previous project.
    bool OpenPath(const std::string& path);
    // Reads all sections of the open project file (the progress dialog's
    // work); a read error is shown through the prompt.
    bool ReadData();
    // The project file being read: its path, read position and length; false
    // outside an open.
    bool GetOpenFileState(std::string& path, uint64_t& position, uint64_t& length) const;

    // --- Commands ---
    void OnFileOpen();
    // A recent-file entry or a dropped file: save prompt, then the open.
    bool OpenWithPrompt(const std::string& path, bool fromRecentList);
    bool OnFileSave();
    bool ShowSaveAsDialog();
    void OnFileClose();
    void CloseFile() { OnFileClose(); }
    bool SaveModified();
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    bool IsModified() const { return m_bModified; }

    // The enabling table; a handler re-checks IsCommandEnabled before it acts.
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    // Title marking, run with the enabling of Save.
    void UpdateTitleMark();

    // Makes the serial interface section name the panel interface.
    void MigrateSioPort();

    // The ESPA command after its dialog ended with OK: `edited` holds the
    // dialog's values. The System Onyx command after its sheet ended with OK.
    void ApplyEspaResult(const CEspaKonfig& edited);
    void AssignSystemAddressToTexts();
    // The ESPA dialog's starting copy: the section with the record's flags.
    CEspaKonfig EspaCopyForDialog();

    // --- Plug-ins and language texts ---
    bool OpenProtocolPlugins(uint8_t protocol);
    void UnloadProtocolPlugin();
    void UnloadExportImport();
    bool LoadTextDll(const std::string& code);
    // Loads the text module of the language `code` from the program folder
    // into `module`; false for a code that names no module there.
    bool LoadTextModule(DynamicLibrary& module, const std::string& code) const;
    ITextCatalog* GetTextInterface();
    std::string CodeText(unsigned number);
    std::string CodeTextAlt(unsigned code);
    std::string CodeTextPlain(unsigned number);
    int GetLanguageNumber() const { return m_nLanguage; }
    const std::string& GetLanguageCode() const { return m_strLanguageCode; }
    // A language command: takes the language, and says so when its text
    // module is not in the program folder.
    void SetLanguage(int id, const std::string& code, int number);
    // Before a configuration download: true when the texts of the language
    // are at hand, or when the user, asked, goes on without them.
    bool ConfirmDownloadWithoutTexts();
    void UpdateLanguageNumber();
    // Whether the text module of the language `code` is in the program
    // folder and loads.
    bool HasTextModule(const std::string& code) const;
    // The file name of that module ("LexorFR.so").
    static std::string TextModuleName(const std::string& code);
    bool IsTextDllLoaded() const { return m_hTextDll.IsLoaded(); }
    bool IsExportImportLoaded() const { return m_hExportImportDll.IsLoaded(); }
    // The eight language commands: command id, language code, number.
    struct LanguageEntry {
        int id;
        const char* code;
        int number;
    };
    static const LanguageEntry kLanguages[8];
    // File name of a plug-in in the program folder ("Kanta37.so").
    std::string PluginPath(const char* stem, const std::string& code) const;
    // Its file name ("Kanta37.so").
    static std::string PluginName(const char* stem, const std::string& code);

    // --- Settings ---
    void LoadSettingsOfProtocol();
    void SaveSettings();
    // At start-up: says so when the settings file names a language whose
    // text module is missing.
    void ReportMissingTextModule();
    void SetLastConfigPath(const std::string& path);
    void SetLastFirmwarePath(const std::string& path);
    void ApplyCommSettings();
    const std::string& GetSettingsFilePath() const { return m_IniFile.GetPath(); }

    // The name a save of `path` really writes: the project file's ".fat"
    // name, after a temporary or backup name became a ".cfg" name.
    static std::string FinalProjectName(const std::string& path);

private:
    void ReadSettings();
    void EnterNoProject();
    void SetTitle(const std::string& title);
    void SetPathName(const std::string& path, bool addToRecent);
    void UpdateAllViews();

    CDaten m_Daten;
    std::string m_strFilePath;
    bool m_bReadOnly = false;
    // What ReadData gave during the current open; none when it did not run.
    std::optional<bool> m_readResult;
    CIHex m_IHex;
    int m_nPort = 1;
    int m_nBaud = 57600;
    char m_cParity = 'n';
    std::string m_strPortName;
    int m_nLanguage = 1;
    std::string m_strLanguageCode;
    DynamicLibrary m_hTextDll;
    std::string m_strExeDir;
    std::string m_strHelpPath;
    ProgramSettings m_Settings;
    CIniFile m_IniFile;
    DynamicLibrary m_hProtocolDll;
    DlgInfo m_DlgInfo;
    bool m_bProtocolLoaded = false;
    DynamicLibrary m_hExportImportDll;
    IExportImport* m_pExportImport = nullptr;
    UserStore m_hRegKey;
    std::string m_strLastPathKonfig;
    std::string m_strLastPathFirmware;

    // The framework document's own state.
    bool m_bModified = false;
    std::string m_strTitle;
    std::string m_strPathName;
    IDocumentHost* m_host = nullptr;
    IPrompt& m_prompt;
    OpenFileTracker* m_openTracker = nullptr;  // set while a project file is read
};
