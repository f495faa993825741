/*
 * Backs a virtual report control with a vector of owned rows: the control asks for cells through
 * OnGetItemText and OnGetItemImage, which forward by index to CellText and CellImage. Insert and
 * Remove keep the vector and the control's item count in step and carry the selection to the rows'
 * new positions, while Sort reorders the vector and reselects rows by pointer. Icons reach the
 * small image list through ImageIndexOf and AddIcon, which are cached by resource id and by shared
 * icon data, so each distinct icon takes one slot. m_ctrl is a weak reference, so members check it
 * because the dialog may destroy the control first.
 */
#include "ui/ObjectList.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "ui/IconResource.h"

// ---------------------------------------------------------------------------
// Control

ObjectListCtrl::ObjectListCtrl(ObjectList* owner, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxListView(parent, id, pos, size, style | wxLC_REPORT | wxLC_VIRTUAL), m_owner(owner)
{
}

wxString ObjectListCtrl::OnGetItemText(long item, long column) const
{
    // m_owner is cleared by Detach when the list goes away, so a later repaint shows empty cells
    // instead of reaching a destroyed object.
    return m_owner ? m_owner->CellText(item, column) : wxString();
}

int ObjectListCtrl::OnGetItemImage(long item) const
{
    return m_owner ? m_owner->CellImage(item) : -1;
}

// ---------------------------------------------------------------------------
// List

namespace {

// Every bit that chooses the view mode or virtual behaviour; these are stripped from inherited or
// given styles, so ObjectListCtrl's forced report and virtual flags decide the mode.
constexpr long kModeBits = wxLC_ICON | wxLC_SMALL_ICON | wxLC_LIST | wxLC_REPORT | wxLC_VIRTUAL;

}

ObjectList::ObjectList(wxWindow* placeholder, bool withImages)
{
    if (placeholder == nullptr || placeholder->GetParent() == nullptr)
        return;
    long style = wxLC_SINGLE_SEL;
    if (auto* list = dynamic_cast<wxListCtrl*>(placeholder))
        style = list->GetWindowStyleFlag() & ~kModeBits;
    auto* ctrl = new ObjectListCtrl(this, placeholder->GetParent(), placeholder->GetId(),
                                    placeholder->GetPosition(), placeholder->GetSize(), style);
    // Placed after the placeholder in the tab order while the placeholder still exists, so the
    // control takes over its tab position.
    ctrl->MoveAfterInTabOrder(placeholder);
    if (wxSizer* sizer = placeholder->GetContainingSizer())
        sizer->Replace(placeholder, ctrl, true);
    ctrl->Show(placeholder->IsShown());
    // The placeholder is destroyed only after the sizer holds the new control.
    placeholder->Destroy();
    m_ctrl = ctrl;
    Init(withImages);
}

ObjectList::ObjectList(wxWindow* parent, wxWindowID controlId, bool withImages, const wxPoint& pos,
                       const wxSize& size, long style)
{
    if (parent == nullptr)
        return;
    m_ctrl = new ObjectListCtrl(this, parent, controlId, pos, size, style & ~kModeBits);
    Init(withImages);
}

void ObjectList::Init(bool withImages)
{
    // The image list is assigned rather than set, so the control deletes it.
    if (withImages && m_ctrl)
        m_ctrl->AssignImageList(new wxImageList(16, 16, true, 0), wxIMAGE_LIST_SMALL);
}

wxImageList* ObjectList::GetImageList() const
{
    return m_ctrl ? m_ctrl->GetImageList(wxIMAGE_LIST_SMALL) : nullptr;
}

ObjectList::~ObjectList()
{
    if (ObjectListCtrl* ctrl = m_ctrl.get()) {
        // Detach comes first, so cell callbacks triggered by SetItemCount(0) or Refresh no longer
        // reach this object while its members are torn down.
        ctrl->Detach();
        ctrl->SetItemCount(0);
        ctrl->Refresh();
    }
}

int ObjectList::GetCount() const
{
    // Without a control the count is 0, even when rows are still held.
    return m_ctrl ? static_cast<int>(m_items.size()) : 0;
}

int ObjectList::Add(std::unique_ptr<ListObject> row)
{
    if (!m_ctrl)
        return -1;
    return Insert(GetCount(), std::move(row));
}

void ObjectList::AddColumnsFor(const ListObject* row)
{
    ObjectListCtrl* ctrl = m_ctrl.get();
    // Columns are only ever appended: a row with more columns adds the missing ones, and a row
    // with fewer leaves them. The width is 8 pixels per title character plus 10, so "Version"
    // gives 66.
    for (int c = ctrl->GetColumnCount(); c < row->GetColumnCount(); ++c) {
        const wxString title = row->GetColumnTitle(c);
        ctrl->AppendColumn(title, wxLIST_FORMAT_LEFT, static_cast<int>(title.length()) * 8 + 10);
    }
}

int ObjectList::Insert(int index, std::unique_ptr<ListObject> row)
{
    ObjectListCtrl* ctrl = m_ctrl.get();
    // On this early return the unique_ptr destroys the row.
    if (ctrl == nullptr || row == nullptr)
        return -1;
    AddColumnsFor(row.get());
    const int image = ImageIndexOf(row.get());
    const int count = GetCount();
    // With 5 rows, -3 becomes 0 and 99 becomes 5, which appends.
    index = std::clamp(index, 0, count);

    if (index == count) {
        // Appending moves no row, so the selection stays as it is.
        m_items.push_back({std::move(row), image});
        ctrl->SetItemCount(static_cast<long>(m_items.size()));
    } else {
        // The control keeps selection by position: move it with the rows.
        std::vector<long> selected;
        // The selection is read before SetItemCount, while the positions still match the old rows.
        if (ctrl->GetSelectedItemCount() > 0)
            for (long i = ctrl->GetFirstSelected(); i != -1; i = ctrl->GetNextSelected(i))
                selected.push_back(i);
        const long focused = ctrl->GetFocusedItem();
        for (long i : selected)
            ctrl->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        m_items.insert(m_items.begin() + index, Item{std::move(row), image});
        ctrl->SetItemCount(static_cast<long>(m_items.size()));
        for (long i : selected)
            ctrl->SetItemState(i >= index ? i + 1 : i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // A focus of -1 (none) is never at or above the clamped index, so no focus is set then.
        if (focused >= index)
            ctrl->SetItemState(focused + 1, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    }
    // Widths are measured from the new row only; the repaint covers it and every row after it,
    // because those rows shifted.
    AutoSizeColumns(index);
    ctrl->RefreshItems(index, static_cast<long>(m_items.size()) - 1);
    return index;
}

ListObject* ObjectList::GetAt(int index) const
{
    if (!m_ctrl || index < 0 || index >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(index)].row.get();
}

int ObjectList::GetSelectedIndex() const
{
    if (!m_ctrl)
        return -1;
    return static_cast<int>(m_ctrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

ListObject* ObjectList::GetSelected() const
{
    return GetAt(GetSelectedIndex());
}

std::unique_ptr<ListObject> ObjectList::Remove(int index)
{
    ObjectListCtrl* ctrl = m_ctrl.get();
    // GetAt checks both the control and the range, so ctrl is non-null past this point.
    if (GetAt(index) == nullptr)
        return nullptr;
    // The control drops the item's selection and moves the later ones up,
    // as it does for any deleted item; it may still ask for the row's texts
    // while doing so, so the row leaves the vector afterwards.
    ctrl->DeleteItem(index);
    std::unique_ptr<ListObject> row = std::move(m_items[static_cast<size_t>(index)].row);
    m_items.erase(m_items.begin() + index);
    return row;
}

std::vector<const ListObject*> ObjectList::SelectedRows() const
{
    std::vector<const ListObject*> rows;
    ObjectListCtrl* ctrl = m_ctrl.get();
    if (ctrl == nullptr || ctrl->GetSelectedItemCount() == 0)
        return rows;
    for (long i = ctrl->GetFirstSelected(); i != -1; i = ctrl->GetNextSelected(i)) {
        if (const ListObject* row = GetAt(static_cast<int>(i)))
            rows.push_back(row);
    }
    return rows;
}

void ObjectList::Reselect(const std::vector<const ListObject*>& rows, const ListObject* focused)
{
    ObjectListCtrl* ctrl = m_ctrl.get();
    if (ctrl == nullptr)
        return;
    if (ctrl->GetSelectedItemCount() > 0)
        for (long i = ctrl->GetFirstSelected(); i != -1; i = ctrl->GetNextSelected(i))
            ctrl->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    // With nothing to restore, the selection stays cleared.
    if (rows.empty() && focused == nullptr)
        return;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const ListObject* row = m_items[i].row.get();
        // A linear search per row, so the cost is the number of rows times the number of selected
        // rows.
        if (std::find(rows.begin(), rows.end(), row) != rows.end())
            ctrl->SetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        if (row == focused)
            ctrl->SetItemState(static_cast<long>(i), wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    }
}

void ObjectList::Select(int index)
{
    ObjectListCtrl* ctrl = m_ctrl.get();
    const int count = GetCount();
    if (ctrl == nullptr || count == 0 || index < 0)
        return;
    // An index past the end selects the last row: 9 with 4 rows selects 3.
    const int target = index >= count ? count - 1 : index;
    ctrl->SetFocus();
    ctrl->SetItemState(target, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void ObjectList::SetFullRowSelect()
{
    // Report rows of a wx list are always selected across the whole row;
    // nothing to switch.
}

int ObjectList::CompareRows(const ListObject* a, const ListObject* b) const
{
    // The direction is 1 or -1, so a descending sort is the ascending comparison negated.
    return a->Compare(b, m_sortColumn) * m_sortDirection;
}

void ObjectList::Sort(int column)
{
    ObjectListCtrl* ctrl = m_ctrl.get();
    if (ctrl == nullptr)
        return;
    // Sorting by column 2 twice gives direction -1; sorting by column 0 next resets it to 1.
    m_sortDirection = column == m_sortColumn ? -m_sortDirection : 1;
    m_sortColumn = column;
    // Selection and focus are captured as row pointers before sorting, because positions change.
    const auto selected = SelectedRows();
    const ListObject* focused = GetAt(static_cast<int>(ctrl->GetFocusedItem()));
    // stable_sort keeps equal rows in their previous order, so ties under the new column keep the
    // order from the earlier sort.
    std::stable_sort(m_items.begin(), m_items.end(), [this](const Item& a, const Item& b) {
        return CompareRows(a.row.get(), b.row.get()) < 0;
    });
    Reselect(selected, focused);
    ctrl->Refresh();
}

int ObjectList::AutoSizeColumns(int row)
{
    ObjectListCtrl* ctrl = m_ctrl.get();
    if (ctrl == nullptr)
        return 0;
    const int count = GetCount();
    int first = 0;
    // -1 measures every row; any other out-of-range row measures nothing and only returns the
    // count.
    int last = count;  // exclusive
    if (row != -1) {
        if (row < 0 || row >= count)
            return count;
        first = row;
        last = row + 1;
    }
    const int columns = ctrl->GetColumnCount();
    if (columns == 0 || first >= last)
        return count;

    // One measuring context for the whole run; the widest text per column wins.
    wxClientDC dc(ctrl);
    dc.SetFont(ctrl->GetFont());
    const int iconWidth = GetImageList() != nullptr ? 16 : 0;
    // -2 marks a column that no measured row reached; such a column keeps its width.
    std::vector<int> width(static_cast<size_t>(columns), -2);  // -2: not touched
    std::vector<bool> fixed(static_cast<size_t>(columns), false);
    for (int i = first; i < last; ++i) {
        const ListObject* obj = m_items[static_cast<size_t>(i)].row.get();
        const int n = std::min(obj->GetColumnCount(), columns);
        for (int c = 0; c < n; ++c) {
            const size_t k = static_cast<size_t>(c);
            int w = obj->GetColumnWidth(c);
            if (w == -1) {
                const int text = dc.GetTextExtent(obj->GetText(c)).x;
                // Column 0 also leaves room for the icon: a text 50 wide with images gives 50 + 16
                // + 17 = 83; other columns add 12.
                w = c == 0 ? text + iconWidth + 17 : text + 12;
                fixed[k] = false;
                width[k] = std::max(width[k], w);
            } else {
                // A fixed width holds whatever the text; the last row decides.
                fixed[k] = true;
                width[k] = w;
            }
        }
    }
    for (int c = 0; c < columns; ++c) {
        const size_t k = static_cast<size_t>(c);
        if (width[k] == -2)
            continue;
        int w = width[k];
        const int current = ctrl->GetColumnWidth(c);
        // Measured widths only widen a column; a fixed width may also narrow it.
        if (!fixed[k])
            w = std::max(w, current);
        w = static_cast<int>(static_cast<uint16_t>(w));
        if (w != current)
            ctrl->SetColumnWidth(c, w);
    }
    return count;
}

namespace {

// Adds the icon at the list's size: icons of another size are scaled, as the
// platform's image lists do, instead of being refused.
int AddSized(wxImageList& images, const wxIcon& icon)
{
    int w = 0, h = 0;
    images.GetSize(0, w, h);
    // An icon already at the list's size goes in unchanged; any other is converted to an image and
    // rescaled first.
    if (icon.GetWidth() == w && icon.GetHeight() == h)
        return images.Add(icon);
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk())
        return -1;
    image.Rescale(w, h, wxIMAGE_QUALITY_HIGH);
    return images.Add(wxBitmap(image));
}

}

int ObjectList::AddIcon(const wxIcon& icon)
{
    wxImageList* images = GetImageList();
    if (images == nullptr || !icon.IsOk())
        return -1;
    // Copies of one wxIcon share their ref data, so any copy finds the same slot; an identical
    // icon loaded separately gets a slot of its own.
    const wxObjectRefData* key = icon.GetRefData();
    const auto it = m_imageOfIcon.find(key);
    if (it != m_imageOfIcon.end())
        return it->second;
    const int index = AddSized(*images, icon);
    if (index != -1) {
        m_imageOfIcon[key] = index;
        m_keptIcons.push_back(icon);
    }
    return index;
}

int ObjectList::AppendIcon(const wxIcon& icon)
{
    wxImageList* images = GetImageList();
    if (images == nullptr || !icon.IsOk())
        return -1;
    // Not cached, so adding the same icon twice takes two slots.
    return AddSized(*images, icon);
}

int ObjectList::ImageIndexOf(ListObject* row)
{
    const int cached = row->GetImageIndex();
    // A row that already carries an index skips every lookup.
    if (cached != -1)
        return cached;
    wxIcon icon = row->GetIcon();
    if (!icon.IsOk()) {
        const unsigned id = row->GetIconId();
        // Id 0 stands for no icon.
        if (id == 0)
            return -1;
        auto it = m_iconsById.find(id);
        if (it == m_iconsById.end()) {
            icon = LoadIconResource(id);
            if (!icon.IsOk())
                return -1;
            // Each id is loaded once; a failed load is not stored, so the next row with that id
            // tries to load it again.
            m_iconsById.emplace(id, icon);
        } else {
            icon = it->second;
        }
    }
    const int index = AddIcon(icon);
    if (index != -1)
        row->SetImageIndex(index);
    return index;
}

wxString ObjectList::CellText(long item, long column) const
{
    if (item < 0 || item >= static_cast<long>(m_items.size()))
        return wxString();
    const ListObject* row = m_items[static_cast<size_t>(item)].row.get();
    // Columns beyond this row's own count show empty, since the control's columns come from the
    // row with the most columns.
    if (column < 0 || column >= row->GetColumnCount())
        return wxString();
    return row->GetText(static_cast<int>(column));
}

int ObjectList::CellImage(long item) const
{
    if (GetImageList() == nullptr || item < 0 || item >= static_cast<long>(m_items.size()))
        return -1;
    // This is the image index taken when the row was inserted; a change made on the row afterwards
    // is not seen here.
    return m_items[static_cast<size_t>(item)].image;
}
