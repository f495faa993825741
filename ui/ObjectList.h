#pragma once
// A report-style list of row objects (ListObject). The list creates its
// columns on demand from the rows, keeps an image list of the rows' icons,
// sorts by any column with a direction toggle and widens columns to their
// texts.
//
// The control is a virtual wxListCtrl: it asks the list for each visible cell,
// so tables of many thousand rows (the event history) stay fast. The rows
// live in the list's own vector in display order; the list owns them.

#include <map>
#include <memory>
#include <vector>

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/weakref.h>

#include "ui/ListObject.h"

class ObjectList;

// The list control of an ObjectList. Dialogs use it like any wxListCtrl for
// events, columns and sizing; rows go through the ObjectList.
class ObjectListCtrl : public wxListView {
public:
    ObjectListCtrl(ObjectList* owner, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style);

    ObjectList* GetOwner() const { return m_owner; }
    void Detach() { m_owner = nullptr; }

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;

private:
    ObjectList* m_owner;
};

class ObjectList {
public:
    // Creates the list control in the place of `placeholder`, a window laid
    // out by the dialog: with its parent, id, position and size, also in its
    // sizer; the placeholder is destroyed. A list control as placeholder
    // hands on its style but its mode. With images, a 16 x 16 image list
    // becomes the control's small-image list.
    ObjectList(wxWindow* placeholder, bool withImages);
    // Creates the list control at an explicit place; `style` is added to the
    // report style.
    ObjectList(wxWindow* parent, wxWindowID controlId, bool withImages, const wxPoint& pos,
               const wxSize& size, long style = wxLC_SINGLE_SEL);
    // The control window stays with the dialog; it shows no rows afterwards.
    virtual ~ObjectList();

    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    // The control; none once the dialog destroyed it.
    wxListCtrl* GetListCtrl() const { return m_ctrl.get(); }
    int GetCount() const;
    // Appends the row; -1 without control or row (the row is then dropped).
    int Add(std::unique_ptr<ListObject> row);
    // Inserts the row at `index` (clamped to the item count); returns its
    // index, or -1 without control or row (the row is then dropped).
    int Insert(int index, std::unique_ptr<ListObject> row);
    // None for an index out of range or without control.
    ListObject* GetAt(int index) const;
    int GetSelectedIndex() const;
    ListObject* GetSelected() const;
    // Takes the row out of the list and hands it back; none for an index
    // out of range or without control.
    std::unique_ptr<ListObject> Remove(int index);
    // Selects and focuses the row, or the last row when `index` is beyond it.
    void Select(int index);
    void SetFullRowSelect();
    // Sorts by `column`: again by the current column reverses the direction,
    // another column sorts ascending.
    void Sort(int column);
    // Widens the columns to the texts of one row, or of all rows for -1.
    // Returns the item count.
    int AutoSizeColumns(int row = -1);
    // Image index of an icon, adding it to the image list the first time.
    int AddIcon(const wxIcon& icon);
    // Appends the icon without remembering it (fixed icons at 0, 1, ...).
    int AppendIcon(const wxIcon& icon);

    int GetSortColumn() const { return m_sortColumn; }
    int GetSortDirection() const { return m_sortDirection; }
    // The control's small-image list (the control owns it); none without
    // images or once the control is gone.
    wxImageList* GetImageList() const;

    // The row order of a sort: Compare of a with b by the current column,
    // times the direction.
    int CompareRows(const ListObject* a, const ListObject* b) const;

    // For the control's cell callbacks.
    wxString CellText(long item, long column) const;
    int CellImage(long item) const;

protected:
    int ImageIndexOf(ListObject* row);

private:
    void Init(bool withImages);
    // Re-selects rows by identity after the row order changed.
    std::vector<const ListObject*> SelectedRows() const;
    void Reselect(const std::vector<const ListObject*>& rows, const ListObject* focused);
    void AddColumnsFor(const ListObject* row);

    struct Item {
        std::unique_ptr<ListObject> row;
        int image;  // image index given when the row was inserted
    };

    wxWeakRef<ObjectListCtrl> m_ctrl;
    int m_sortDirection = 1;
    int m_sortColumn = 0;
    std::map<unsigned, wxIcon> m_iconsById;
    std::map<const wxObjectRefData*, int> m_imageOfIcon;  // keyed by the icon's shared data
    std::vector<wxIcon> m_keptIcons;                      // keep that data alive, so no key is reused
    std::vector<Item> m_items;
};

// A typed view of ObjectList for one row class: only the row type of the
// operations that return rows differs.
template <class T>
class ObjectList_T : public ObjectList {
public:
    using ObjectList::ObjectList;

    T* GetAt(int index) const { return static_cast<T*>(ObjectList::GetAt(index)); }
    T* GetSelected() const { return static_cast<T*>(ObjectList::GetSelected()); }
    int Add(std::unique_ptr<T> row) { return ObjectList::Add(std::move(row)); }
    int Insert(int index, std::unique_ptr<T> row) { return ObjectList::Insert(index, std::move(row)); }
    std::unique_ptr<T> Remove(int index)
    {
        return std::unique_ptr<T>(static_cast<T*>(ObjectList::Remove(index).release()));
    }
};
