#pragma once
// The text table editor: the modal dialog in which the operator edits the
// customer texts of the project, one list row per text entry. It works on a
// copy (TextRowTable) that it loads in timer steps when it opens and writes
// back in timer steps after OK. What the list shows and how many address
// fields there are comes from the protocol descriptor.

#include <memory>
#include <vector>

#include <wx/font.h>
#include <wx/timer.h>

#include "contract/DlgInfo.h"
#include "editors/TextDisplayDlg.h"
#include "editors/model/TextDlgInterface.h"
#include "editors/model/TextImport.h"
#include "ui/KestrelDialog.h"
#include "ui/ResizeManager.h"

class CKestrelDoc;
class TextRowTable;
class TextListCtrl;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxSpinButton;
class wxSizer;
class wxSpinEvent;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

class CTextDialog : public KestrelDialog, public TextDlgInterface, public ITextDisplayHost {
public:
    // Ids of the controls the tests reach; the others take
    // wxID_ANY. Address parameter i has its edit at ParamEditId(i) and its
    // label at ParamLabelId(i).
    enum : int {
        IdCodeCombo = 6012,
        IdTypeCombo = 6017,
        IdSysAddr = 1227,
        IdCount = 1289,
        IdSelected = 1290,
        IdFirstParamEdit = 6001,
        IdFirstParamLabel = 1063,
    };
    static constexpr int ParamEditId(int param) { return IdFirstParamEdit + 2 * param; }
    static constexpr int ParamLabelId(int param) { return IdFirstParamLabel + param; }
    static constexpr int LoadTimerId = 1;
    static constexpr int SaveTimerId = 2;

    CTextDialog(CKestrelDoc& doc, wxWindow* parent);
    ~CTextDialog() override;

    // Must be called before the dialog runs.
    void SetDescriptor(const DlgInfo* info);

    // Opens laid out at full size, centred on the parent.
    int ShowModal() override;

    // Opening starts the load steps: the rows come from the document in
    // timer steps, the list and OK wait for them.
    bool TransferDataToWindow() override;
    // OK (after wx's own Validate): starts the save steps and keeps the
    // dialog open; the last step ends the run with OK.
    bool TransferDataFromWindow() override;

    // One step of loading (timer 1) and of saving (timer 2); public so that
    // a caller without a running event loop can drive them.
    void LoadStep();
    void SaveStep();
    bool IsLoading() const { return m_loadState != LoadState::Done; }
    bool IsSaving() const { return m_saveState != SaveState::Idle; }

    // --- Commands ---
    void OnNew();
    void OnDel();
    // The single-text editor on the current row (Ctrl + double-click).
    void OpenSingleTextEditor();
    // The list's activation of `row` (double-click, Enter), with or without
    // Ctrl held.
    void OnRowActivated(long row, bool ctrlDown);
    void ImportText();
    // Stores the column widths and starts the save steps (what OK does).
    void StartSave();

    // --- State, for the views and the tests ---
    TextRowTable& Table() { return *m_table; }
    ITextDisplayDlg* Display() { return m_display; }
    wxListCtrl* List() const;
    int CurrentRow() const { return m_currentRow; }
    std::vector<int> SelectedRows() const;
    // Selects exactly these rows; the first becomes the focused row.
    void SelectRows(const std::vector<int>& rows);
    void UpdateEditState();
    bool IsZoneDetByHand() const { return m_zoneDetByHand; }
    bool HasThreeLineDisplay() const { return m_threeLine; }
    const TextReaderSet& Readers() const { return m_readers; }

    // --- TextDlgInterface ---
    void DeleteAllRows() override;
    int AddRow(int index, const TextImportRow* row) override;

    // --- ITextDisplayHost ---
    void OnDisplayKeyDown(wxWindow* focus, wxWindow* zoneDetEdit, uint16_t key, uint32_t keyData) override;
    void OnLine1TextChange() override;
    void OnLine2Change() override;
    void OnAddressPartChange() override;
    void OnLine1TextKillFocus() override;
    void OnAddressPartSetFocus() override;
    void OnAddressEditToggle() override;

private:
    // Load: the first step reads the table's start, the following ones a
    // batch of entries each, until every entry is a row.
    enum class LoadState { NotStarted, Loading, Done };
    // Save: the first step locks the dialog, the following ones write a
    // batch of rows each through the table's own save steps.
    enum class SaveState { Idle, Started, Writing };

    void CreateControls();
    void RegisterResizing();
    void OnSize(wxSizeEvent& event);
    void OnInitDialog(wxInitDialogEvent& event);
    // Builds the preview, the address fields and the columns, and gives the
    // dialog its full size centred on its parent: before it is shown, so
    // that it opens that way every time. Runs once.
    void PrepareLayout();
    void CreateDisplayDlg();
    void LayoutAddressFields();
    void SetupColumns();
    void ShowRowInEdits(int row);
    void SetAddressEditMode(bool on);
    void SetColumnOfSelected(int key, const std::string& text);
    void RefreshRows();
    void SetStatus(wxTextCtrl* edit, const std::string& text);
    void SetBusy(bool busy);
    // The preview's controls; null while there is no preview.
    wxTextCtrl* ZoneDetEdit() const;
    wxTextCtrl* Line1Edit() const;
    wxTextCtrl* Line2Edit() const;
    wxCheckBox* ZoneDetCheck() const;

    void OnTimer(wxTimerEvent& event);
    void OnCodeChange(wxCommandEvent& event);
    void OnTypeChange(wxCommandEvent& event);
    void OnSysAddrChange(wxCommandEvent& event);
    void OnParamChange(int param);
    void OnParamSpin(int param, wxSpinEvent& event);
    void OnListKey(wxListEvent& event);
    void OnListActivated(wxListEvent& event);
    // Ctrl+Enter in the list: the single-text editor for the focused row.
    void OnCharHook(wxKeyEvent& event);
    void OnListSelection(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);

    CKestrelDoc& m_doc;
    DlgInfo m_dlgInfo{};
    DlgInfo::AddressParam m_params[DlgInfo::ParamCount]{};
    DlgInfo::SpinRange m_spins[DlgInfo::ParamCount]{};
    uint8_t m_zoneFirstColumn = 0;
    uint8_t m_zoneEndColumn = 0;
    bool m_haveDescriptor = false;
    bool m_prepared = false;
    bool m_threeLine = false;

    std::unique_ptr<TextRowTable> m_table;
    TextReaderSet m_readers;
    TextDisplayDlgBase* m_display = nullptr;
    wxFont m_listFont;
    ResizeManager m_resize;

    TextListCtrl* m_list = nullptr;
    wxStaticBox* m_editGroup = nullptr;
    wxSizer* m_editFrame = nullptr;  // the group's place until the sizers go
    wxStaticText* m_codeLabel = nullptr;
    wxStaticText* m_typeLabel = nullptr;
    wxStaticText* m_sysAddrLabel = nullptr;
    wxStaticText* m_onyxNote = nullptr;
    wxChoice* m_codeCombo = nullptr;
    wxChoice* m_typeCombo = nullptr;
    wxTextCtrl* m_sysAddr = nullptr;
    wxSpinButton* m_sysAddrSpin = nullptr;
    wxTextCtrl* m_paramEdits[DlgInfo::ParamCount]{};
    wxSpinButton* m_paramSpins[DlgInfo::ParamCount]{};
    wxStaticText* m_paramLabels[DlgInfo::ParamCount]{};
    wxWindow* m_paramBoxes[DlgInfo::ParamCount]{};
    wxCheckBox* m_nextDetector = nullptr;
    wxTextCtrl* m_count = nullptr;
    wxTextCtrl* m_selected = nullptr;
    wxButton* m_newButton = nullptr;
    wxButton* m_delButton = nullptr;
    wxButton* m_importButton = nullptr;
    wxButton* m_exportButton = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
    wxWindow* m_frame = nullptr;

    wxTimer m_loadTimer;
    wxTimer m_saveTimer;
    LoadState m_loadState = LoadState::NotStarted;
    SaveState m_saveState = SaveState::Idle;
    bool m_busy = false;
    int m_currentRow = -1;
    bool m_nextDetectorFlag = true;
    bool m_zoneDetByHand = false;
    bool m_refreshQueued = false;
};

// The document's "&Text data" command (Cmd::TextData): runs the editor
// modally on the document with its protocol descriptor. Returns the
// dialog's result.
int RunTextDialog(CKestrelDoc& doc, wxWindow* parent);
