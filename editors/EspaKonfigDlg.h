#pragma once
// The ESPA dialog: which parts of an event go out over ESPA, supervision,
// the station addresses and the timings, on a copy of the ESPA section.

#include "editors/model/EspaModel.h"
#include "ui/KestrelDialog.h"

class CKestrelDoc;
class wxTextCtrl;

class CEspaKonfigDlg : public KestrelDialog {
public:
    enum {
        IdActive = 1180,
        IdHideGroup = 1181,
        IdHideCode = 1182,
        IdSample = 1183,
        IdOwnAddress = 1224,
        IdRemote = 6004,
        IdMaxWait = 1226,
        IdMinDelay = 6002,
    };

    CEspaKonfigDlg(const CEspaKonfig& konfig, wxWindow* parent);

    // The edited section copy.
    CEspaKonfig GetKonfig() const { return m_model.GetKonfig(); }
    const EspaModel& GetModel() const { return m_model; }

    bool TransferDataToWindow() override;
    // Takes the fields into the copy. Every field was read as a number
    // first (Validate); a number outside its range is refused here, and the
    // copy keeps its section values until all fields are in range.
    bool TransferDataFromWindow() override;

private:
    void CreateControls();
    void OnCheck(wxCommandEvent& event);
    void ShowSample();

    EspaModel m_model;
    wxTextCtrl* m_sample = nullptr;
    // Own address, remote station, maximum wait, minimum delay.
    wxTextCtrl* m_numbers[4] = {};
};

// The "ESPA" command: runs the dialog on the document's copy of the section
// and hands the result to the document.
int RunEspaDialog(CKestrelDoc& doc, wxWindow* parent);
