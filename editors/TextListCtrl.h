#pragma once
// The text table editor's list: a virtual report list that shows the rows
// of the table without copying them.

#include <wx/listctrl.h>

#include "editors/model/TextRowTable.h"
#include "ui/WxText.h"

class TextListCtrl : public wxListCtrl {
public:
    TextListCtrl(wxWindow* parent, wxWindowID id)
        : wxListCtrl(parent, id, wxDefaultPosition, wxSize(640, 260), wxLC_REPORT | wxLC_VIRTUAL)
    {
    }
    TextRowTable* table = nullptr;

protected:
    wxString OnGetItemText(long item, long column) const override
    {
        if (table == nullptr || item < 0 || item >= table->RowCount() || column < 0 ||
            column >= table->ListColumnCount())
            return wxString();
        return FromCp1252(table->Cell(static_cast<int>(item), static_cast<int>(column)));
    }
};
