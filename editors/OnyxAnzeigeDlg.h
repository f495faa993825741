#pragma once
// Page "Display" of the System Onyx sheet: how a FAT shows the address of an
// event, with a two-line preview from the language texts.

#include "editors/OnyxPage.h"
#include "editors/model/DisplayModel.h"

class wxCheckBox;
class wxTextCtrl;

class COnyxAnzeigeDlg : public OnyxPage {
public:
    enum {
        IdLeadingZeros = 1248,
        IdDigitsSystem = 1259,
        IdDigitsSystemSpin = 1253,
        IdDigitsZone = 6002,
        IdDigitsZoneSpin = 1254,
        IdDigitsDetector = 1260,
        IdDigitsDetectorSpin = 1255,
        IdPreview1 = 6015,
        IdPreview2 = 6013,
        IdNote = 1261,
    };

    COnyxAnzeigeDlg(wxWindow* parent, CKestrelDoc& doc);

    // Takes the controls' data, clamps the digits and redraws the preview.
    void RefreshPreview();
    const DisplayModel& GetModel() const { return m_model; }

protected:
    void OnInitPage() override;
    bool ApplyModel(DatenInterface& data) override;

private:
    void CreateControls();

    DisplayModel m_model;
    bool m_ready = false;
    wxCheckBox* m_noTakeover = nullptr;
    wxCheckBox* m_show = nullptr;
    wxCheckBox* m_zeros = nullptr;
    wxTextCtrl* m_digits[3] = {};
    wxTextCtrl* m_preview1 = nullptr;
    wxTextCtrl* m_preview2 = nullptr;
};
