#pragma once
// One row of the About box's plug-in list: running number, file name and
// version text.

#include "ui/ListObject.h"

class ObjectAdapter : public ListObject {
public:
    ObjectAdapter(int number, const wxString& fileName, const wxString& version);

    wxString GetText(int column) const override;
    int Compare(const ListObject* other, int column) const override;
    int GetColumnCount() const override { return 3; }
    wxString GetColumnTitle(int column) const override;

    int GetNumber() const { return m_number; }
    const wxString& GetFileName() const { return m_fileName; }
    const wxString& GetVersion() const { return m_version; }

private:
    int m_number;  // from 0
    wxString m_fileName;
    wxString m_version;
};
