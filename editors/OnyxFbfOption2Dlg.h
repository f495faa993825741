#pragma once
// Page "FBF serial" of the System Onyx sheet: how the fire brigade operating
// panel attached to the adapter behaves, as FBF option bits of the section,
// and whether the transmitter feedback input is used.

#include "editors/OnyxPage.h"
#include "editors/model/FbfOptionModel.h"

class wxCheckBox;
class wxCommandEvent;
class wxRadioButton;

class COnyxFbfOption2Dlg : public OnyxPage {
public:
    enum {
        IDC_USE_PANEL_SIGNALS = 1152,
        IDC_NOTE = 1222,
        IDC_GROUP_AUDIBLE_KEY = 1268,
        IDC_LABEL_BEHAVES = 1269,
        IDC_LABEL_KEY_LED = 1270,
        IDC_FEEDBACK_YES = 1221,
        IDC_FEEDBACK_NO = 1220,
    };
    // First and second button of each radio group, in the model's group order.
    // clang-format off
    static constexpr int kRadioIds[FbfOptionModel::GroupCount][2] = {
        {1202, 1203}, {1204, 1205}, {1206, 1207}, {1208, 1209},
        {1210, 1211}, {1212, 1213}, {1214, 1215}, {1217, 1216}};
    // clang-format on

    COnyxFbfOption2Dlg(wxWindow* parent, CKestrelDoc& doc);

    void OnOK() override;
    bool TransferDataFromWindow() override;
    // Enables everything but the always-enabled set by check 1152.
    void UpdateEnabling();
    const FbfOptionModel& GetModel() const { return m_model; }

protected:
    void OnInitPage() override;

private:
    void CreateControls();
    void ShowControls();
    void ReadControls();
    void OnLinkClicked(wxCommandEvent& event);

    FbfOptionModel m_model;
    wxCheckBox* m_usePanel = nullptr;
    wxRadioButton* m_radios[FbfOptionModel::GroupCount][2] = {};
    wxRadioButton* m_feedback[2] = {};
};
