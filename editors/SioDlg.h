#pragma once
// Page "SIO" of the System Onyx sheet: the device or protocol on the
// adapter's second serial interface, its port and its line settings.

#include "editors/OnyxPage.h"
#include "editors/model/SioPageModel.h"

class wxChoice;

class CSioDlg : public OnyxPage {
public:
    enum {
        IdProtocol = 6012,
        IdPort = 1040,
        IdBaud = 1038,
        IdParity = 1039,
        IdDataBits = 1083,
        IdStopBits = 1223,
    };

    CSioDlg(wxWindow* parent, CKestrelDoc& doc);

    // The protocol list's selection changed.
    void ProtocolChanged();
    wxChoice* GetList(SioPageModel::List list) const { return m_lists[list]; }

protected:
    void OnInitPage() override;
    bool ApplyModel(DatenInterface& data) override;

private:
    SioPageModel m_model;
    wxChoice* m_lists[SioPageModel::ListCount] = {};
};
