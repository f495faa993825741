#pragma once
// Page "SIO" of the System Onyx sheet: the device or protocol on the
// adapter's second serial interface, its port and its line settings.

#include "editors/OnyxPage.h"
#include "editors/model/SioPageModel.h"

class wxChoice;

class CSioDlg : public OnyxPage {
public:
    enum {
        IDC_PROTOCOL = 6012,
        IDC_PORT = 1040,
        IDC_BAUD = 1038,
        IDC_PARITY = 1039,
        IDC_DATA_BITS = 1083,
        IDC_STOP_BITS = 1223,
    };

    CSioDlg(wxWindow* parent, CKestrelDoc& doc);

    void OnOK() override;
    // The protocol list's selection changed.
    void ProtocolChanged();
    wxChoice* GetList(SioPageModel::List list) const { return m_lists[list]; }

protected:
    void OnInitPage() override;

private:
    void ReadControls();
    void ShowControls();

    SioPageModel m_model;
    wxChoice* m_lists[SioPageModel::ListCount] = {};
};
