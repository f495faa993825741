#pragma once
// Page "Outputs" of the System Onyx sheet: the adapter's outputs and inputs
// either serve a redundant transmission unit (and how the adapter reaches
// it), or are free; free outputs are set on one tab per output in a nested
// sheet.

#include <wx/dynarray.h>

#include "editors/OnyxPage.h"
#include "editors/model/OutputsModel.h"
#include "res/StrId.h"

class CChildPropertyPage;
class wxCheckListBox;
class wxChoice;
class wxRadioButton;
class wxStaticText;

// One tab of the nested sheet: the logic and the functions of one output.
class COnyxOutputDlg : public OnyxPage {
public:
    COnyxOutputDlg(wxWindow* parent, CKestrelDoc& doc, size_t outputIndex, StrId caption, StrId description);

    wxCheckListBox* GetFunctions() const { return m_functions; }
    wxChoice* GetLogic() const { return m_logic; }
    const OutputTabModel& GetModel() const { return m_model; }

protected:
    void OnInitPage() override;
    bool ApplyModel(DatenInterface& data) override;

private:
    OutputTabModel m_model;
    StrId m_description;
    // What the controls show: the logic item ("OR", "AND") and the checked
    // items of the offered functions.
    int m_logicItem = 0;
    wxArrayInt m_checkedFunctions;
    wxChoice* m_logic = nullptr;
    wxCheckListBox* m_functions = nullptr;
    wxStaticText* m_descriptionText = nullptr;
};

class COnyxOutputsConfigDlg : public OnyxPage {
public:
    enum { IdFreeUsage = 1242, IdConnection = 1245 };
    static constexpr StrId kTabCaptions[3] = {StrId::Relay42101, StrId::Output1, StrId::Output2};
    static constexpr StrId kTabDescriptions[3] = {StrId::OutputRelayOnFatOrTessel,
                                                  StrId::OutputRelayOnTesselFbfOutput1,
                                                  StrId::OutputRelayOnTesselFbfOutput2};

    // Reads byte 28 of the settings record.
    COnyxOutputsConfigDlg(wxWindow* parent, CKestrelDoc& doc);

    // Radio clicked / combo changed, also for tests.
    void UpdateEnabling();
    void UpdateDescription();
    CChildPropertyPage* GetChildPage() const { return m_child; }
    COnyxOutputDlg* GetTab(int index) const;
    int GetRadio() const;
    int GetCombo() const;

protected:
    void OnInitPage() override;
    // The tabs write the outputs section first, then the page byte 28.
    bool ApplyModel(DatenInterface& data) override;

private:
    OutputsConfigModel m_model;
    // What the controls show: the radio (OutputsConfigModel::Radio) and the
    // connection item.
    int m_radio = OutputsConfigModel::FreeUsage;
    int m_combo = -1;
    CChildPropertyPage* m_child = nullptr;
    wxRadioButton* m_useForRt = nullptr;
    wxRadioButton* m_free = nullptr;
    wxChoice* m_connection = nullptr;
    wxStaticText* m_connectionText = nullptr;
};
