#pragma once
// A bare display of the document's data: it keeps a copy of the project's
// configuration and shows an empty list. Only a command without a menu entry
// opens it.

#include <memory>

#include "ui/KestrelDialog.h"

class CDaten;
class wxListCtrl;

class CDocDatenDlg : public KestrelDialog {
public:
    CDocDatenDlg(const CDaten& data, wxWindow* parent);
    ~CDocDatenDlg() override;

    const CDaten& GetData() const { return *m_data; }

private:
    std::unique_ptr<CDaten> m_data;
};
