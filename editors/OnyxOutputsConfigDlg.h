#pragma once
// Page "Outputs" of the System Onyx sheet: the adapter's outputs and inputs
// either serve a redundant transmission unit (and how the adapter reaches
// it), or are free; free outputs are set on one tab per output in a nested
// sheet.

#include "editors/OnyxPage.h"
#include "editors/model/OutputsModel.h"

class CChildPropertyPage;
class wxCheckListBox;
class wxChoice;
class wxRadioButton;
class wxStaticText;

// One tab of the nested sheet: the logic and the functions of one output.
class COnyxOutputDlg : public OnyxPage {
public:
    enum { IDC_LOGIC = 1174, IDC_FUNCTIONS = 1173, IDC_DESCRIPTION = 1175 };

    COnyxOutputDlg(wxWindow* parent, CKestrelDoc& doc, size_t outputIndex, unsigned captionId,
                   unsigned descriptionId);

    void OnOK() override;
    wxCheckListBox* GetFunctions() const { return m_functions; }
    wxChoice* GetLogic() const { return m_logic; }
    const OutputTabModel& GetModel() const { return m_model; }

protected:
    void OnInitPage() override;

private:
    OutputTabModel m_model;
    unsigned m_descriptionId;
    wxChoice* m_logic = nullptr;
    wxCheckListBox* m_functions = nullptr;
    wxStaticText* m_description = nullptr;
};

class COnyxOutputsConfigDlg : public OnyxPage {
public:
    enum {
        IDC_USE_FOR_RT = 1237,
        IDC_FREE_USAGE = 1242,
        IDC_CONNECTION = 1245,
        IDC_CONNECTION_TEXT = 1247,
        IDC_FRAME = 1241,
    };
    static constexpr unsigned kChildTemplate = 181;
    static constexpr unsigned kTabCaptions[3] = {42101, 42102, 42103};
    static constexpr unsigned kTabDescriptions[3] = {42200, 42201, 42202};

    // Reads byte 28 of the settings record.
    COnyxOutputsConfigDlg(wxWindow* parent, CKestrelDoc& doc);

    void OnOK() override;
    bool Validate() override;
    bool TransferDataFromWindow() override;
    void OnCancel() override;

    // Radio clicked / combo changed, also for tests.
    void UpdateEnabling();
    void UpdateDescription();
    CChildPropertyPage* GetChildPage() const { return m_child; }
    COnyxOutputDlg* GetTab(int index) const;
    int GetRadio() const;
    int GetCombo() const;

protected:
    void OnInitPage() override;

private:
    OutputsConfigModel m_model;
    CChildPropertyPage* m_child = nullptr;
    wxRadioButton* m_useForRt = nullptr;
    wxRadioButton* m_free = nullptr;
    wxChoice* m_connection = nullptr;
    wxStaticText* m_connectionText = nullptr;
};
