#pragma once
// Page "FBF serial" of the System Onyx sheet: how the fire brigade operating
// panel attached to the adapter behaves, as FBF option bits of the section,
// and whether the transmitter feedback input is used.

#include "editors/OnyxPage.h"
#include "editors/model/FbfOptionModel.h"

#include <vector>

class wxCheckBox;
class wxCommandEvent;
class wxRadioButton;

class COnyxFbfOption2Dlg : public OnyxPage {
public:
    enum {
        IdUsePanelSignals = 1152,
        IdNote = 1222,
        IdLedsGnd = 1202,
        IdLedsUb = 1203,
        IdTransmitterOffNoc = 1204,
        IdTransmitterOffNcc = 1205,
        IdAudibleOffNoc = 1206,
        IdAudibleOffNcc = 1207,
        IdTransmitterTestNoc = 1208,
        IdTransmitterTestNcc = 1209,
        IdResetNoc = 1210,
        IdResetNcc = 1211,
        IdFireControlsOffNoc = 1212,
        IdFireControlsOffNcc = 1213,
        IdBehavesLikeSwitch = 1214,
        IdBehavesLikePushbutton = 1215,
        IdKeyLedNo = 1216,
        IdKeyLedYes = 1217,
        IdFeedbackNo = 1220,
        IdFeedbackYes = 1221,
    };
    // First and second button of each radio group, in the model's group order.
    // clang-format off
    static constexpr int kRadioIds[FbfOptionModel::GroupCount][2] = {
        {IdLedsGnd, IdLedsUb},
        {IdTransmitterOffNoc, IdTransmitterOffNcc},
        {IdAudibleOffNoc, IdAudibleOffNcc},
        {IdTransmitterTestNoc, IdTransmitterTestNcc},
        {IdResetNoc, IdResetNcc},
        {IdFireControlsOffNoc, IdFireControlsOffNcc},
        {IdBehavesLikeSwitch, IdBehavesLikePushbutton},
        {IdKeyLedYes, IdKeyLedNo}};
    // clang-format on

    COnyxFbfOption2Dlg(wxWindow* parent, CKestrelDoc& doc);

    // Enables everything but the always-enabled set by the check "Use
    // signals from fire panels parallel FBP interface".
    void UpdateEnabling();
    const FbfOptionModel& GetModel() const { return m_model; }

protected:
    void OnInitPage() override;
    bool ApplyModel(DatenInterface& data) override;

private:
    void CreateControls();
    void EnableTree(wxWindow* parent, bool on);
    void OnLinkClicked(wxCommandEvent& event);

    FbfOptionModel m_model;
    wxCheckBox* m_usePanel = nullptr;
    // The check, the group of the key audible alarm device off and what it
    // holds: enabled whatever the check says.
    std::vector<wxWindow*> m_alwaysEnabled;
};
