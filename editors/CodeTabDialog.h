#pragma once
// The code table editor: the 16 code entries in a list, and an edit group
// for the selected row. The list rows are the edited copy; OK turns them back
// into entries.

#include "editors/model/CodeTableModel.h"
#include "ui/KestrelDialog.h"
#include "ui/ResizeManager.h"

class CKestrelDoc;
class wxListCtrl;
class wxTextCtrl;
class wxSpinButton;
class wxSpinEvent;
class wxRadioButton;
class wxCheckBox;
class wxButton;
class wxListEvent;

class CCodeTabDialog : public KestrelDialog {
public:
    enum {
        IDC_LIST = 1068,
        IDC_RESET = 1007,
        IDC_GROUP_EDIT = 1187,
        IDC_PANEL_CODE = 1070,
        IDC_PANEL_SPIN = 1082,
        IDC_INT_CODE = 1071,
        IDC_INT_SPIN = 1001,
        IDC_LABEL_PANEL = 1193,
        IDC_LABEL_INT = 1192,
        IDC_LABEL_ARROW = 1194,
        IDC_GROUP_BUZZER = 1195,
        IDC_BUZZER_OFF = 1004,
        IDC_BUZZER_STATIC = 1005,
        IDC_BUZZER_PULSED = 1006,
        IDC_GROUP_ESPA = 1196,
        IDC_ESPA_OFF = 1008,
        IDC_ESPA_COMING = 1009,
        IDC_ESPA_GOING = 1010,
        IDC_RELAY = 1062,
    };

    CCodeTabDialog(CKestrelDoc& doc, wxWindow* parent);

    int GetCurrentRow() const { return m_currentRow; }
    const CodeTableModel& GetModel() const { return m_model; }
    // The selection refresh: takes the list's selection and loads the row.
    void RefreshSelection();
    // The focus-lost filters of the two code edits.
    void NormalizePanelCode();
    void NormalizeInternalCode();

    // Fills the list with the project's code table; no row is selected.
    bool TransferDataToWindow() override;
    // Writes the rows back as the 16 entries.
    bool TransferDataFromWindow() override;

private:
    void CreateControls();
    void OnInitDialog(wxInitDialogEvent& event);
    void FillList();
    void ShowRow(int row);
    void LoadRowIntoEdits(int row);
    void EnableEditGroup(bool enable);
    void RegisterResizing();

    void OnListSelection(wxListEvent& event);
    void OnPanelCodeText(wxCommandEvent& event);
    void OnIntCodeText(wxCommandEvent& event);
    void OnPanelCodeKillFocus(wxFocusEvent& event);
    void OnIntCodeKillFocus(wxFocusEvent& event);
    void OnPanelSpin(wxSpinEvent& event);
    void OnIntSpin(wxSpinEvent& event);
    // `mode` and `index` say which of the three radio buttons sent the event.
    void OnBuzzer(int mode, wxCommandEvent& event);
    void OnEspa(int index, wxCommandEvent& event);
    void OnRelay(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    CKestrelDoc& m_doc;
    CodeTableModel m_model;
    int m_currentRow = -1;
    bool m_loading = false;
    ResizeManager m_resize;

    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_panelEdit = nullptr;
    wxTextCtrl* m_intEdit = nullptr;
    wxSpinButton* m_panelSpin = nullptr;
    wxSpinButton* m_intSpin = nullptr;
    wxCheckBox* m_relay = nullptr;
    wxButton* m_reset = nullptr;
    // Buzzer off, statically on, pulsating on; ESPA off, coming, coming + going.
    wxRadioButton* m_buzzer[3] = {};
    wxRadioButton* m_espa[3] = {};
};

// The "Code table" command: runs the editor on the document.
int RunCodeTableDialog(CKestrelDoc& doc, wxWindow* parent);
