#pragma once
// A row object of an ObjectList: it supplies its column count, titles, cell
// texts, widths, icon and comparison. The dialog that fills a list creates
// the rows and deletes them after removing them; the list never does.

#include <cstdint>

#include <wx/icon.h>
#include <wx/string.h>

class ListObject {
public:
    virtual ~ListObject() = default;

    // The text of one cell.
    virtual wxString GetText(int column) const = 0;
    // Negative / 0 / positive when this row sorts before / with / after
    // `other` by `column`. `other` may be a row of another class.
    virtual int Compare(const ListObject* other, int column) const = 0;
    virtual int GetColumnCount() const { return 0; }
    virtual wxString GetColumnTitle(int /*column*/) const { return wxString(); }
    // Pixels; -1 fits the column to its texts.
    virtual int GetColumnWidth(int /*column*/) const { return -1; }
    // The row's icon; an invalid icon when it has none.
    virtual wxIcon GetIcon() const { return wxIcon(); }
    virtual void SetImageIndex(int index) { m_imageIndex = index; }
    // -1 while no image was assigned.
    virtual int GetImageIndex() const { return m_imageIndex; }
    // Icon resource id; 0 = none.
    virtual unsigned GetIconId() const { return 0; }

protected:
    int32_t m_imageIndex = -1;
};
