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
    // Takes the fields into the copy; Validate has refused a field that
    // holds no number in its range.
    bool TransferDataFromWindow() override;

private:
    void CreateControls();
    void OnCheck(wxCommandEvent& event);
    void ShowSample();

    EspaModel m_model;
    wxTextCtrl* m_sample = nullptr;
};

// The "ESPA" command: runs the dialog on the document's copy of the section
// and hands the result to the document.
int RunEspaDialog(CKestrelDoc& doc, wxWindow* parent);
