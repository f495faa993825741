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
class wxStaticBox;

class CCodeTabDialog : public KestrelDialog {
public:
    // The controls the tests address.
    enum {
        IdList = 1068,
        IdReset = 1007,
        IdPanelCode = 1070,
        IdIntCode = 1071,
        IdIntSpin = 1001,
        IdBuzzerStatic = 1005,
        IdBuzzerPulsed = 1006,
        IdEspaComing = 1009,
        IdEspaGoing = 1010,
        IdRelay = 1062,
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
    // The edit group shows the row.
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
    // The selected row as the edit group shows it: each control's validator
    // takes its value into it as it changes, and the row of the model follows.
    CodeTableModel::RowState m_row;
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
    // For the resize manager: OK, Cancel, Reset and Help; the frames of the
    // edit group and of its buzzer and ESPA groups; the labels and the spins.
    wxWindow* m_buttons[4] = {};
    wxStaticBox* m_editBox = nullptr;
    wxStaticBox* m_buzzerBox = nullptr;
    wxStaticBox* m_espaBox = nullptr;
    wxWindow* m_labels[3] = {};
};

// The "Code table" command: runs the editor on the document.
int RunCodeTableDialog(CKestrelDoc& doc, wxWindow* parent);
