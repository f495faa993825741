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
        IDC_NO_TAKEOVER = 1262,
        IDC_SHOW_SYSTEM_ADDRESS = 1234,
        IDC_LEADING_ZEROS = 1248,
        IDC_DIGITS_SYSTEM = 1259,
        IDC_DIGITS_SYSTEM_SPIN = 1253,
        IDC_DIGITS_ZONE = 6002,
        IDC_DIGITS_ZONE_SPIN = 1254,
        IDC_DIGITS_DETECTOR = 1260,
        IDC_DIGITS_DETECTOR_SPIN = 1255,
        IDC_PREVIEW_1 = 6015,
        IDC_PREVIEW_2 = 6013,
        IDC_NOTE = 1261,
    };

    COnyxAnzeigeDlg(wxWindow* parent, CKestrelDoc& doc);

    void OnOK() override;
    bool TransferDataFromWindow() override;
    // Reads the controls, clamps the digits and redraws the preview.
    void RefreshPreview();
    const DisplayModel& GetModel() const { return m_model; }

protected:
    void OnInitPage() override;

private:
    void CreateControls();
    // Data exchange from the controls; false (nothing taken) when a digit
    // count is not a number.
    bool ReadControls(bool report);
    void ShowControls();

    DisplayModel m_model;
    bool m_ready = false;
    wxCheckBox* m_noTakeover = nullptr;
    wxCheckBox* m_show = nullptr;
    wxCheckBox* m_zeros = nullptr;
    wxTextCtrl* m_digits[3] = {};
    wxTextCtrl* m_preview1 = nullptr;
    wxTextCtrl* m_preview2 = nullptr;
};
