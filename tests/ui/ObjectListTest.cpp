/*
 * Exercises ObjectList_T, a virtual wxListCtrl whose rows are owned objects that supply their own
 * cell texts, column titles, widths, comparisons and icons; Row is the row type used. The fixture
 * creates a panel, builds the list with Make, and adds rows through AddRow, which keeps raw
 * pointers to rows the list owns. The tests cover column creation and sizing, sorting with a
 * tracked selection, insertion and removal, and images from appended icons and registered icon
 * ids. They also cover taking over a placeholder control, the lifetimes of list and control, and
 * the ObjectAdapter row type.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <wx/panel.h>
#include <wx/sizer.h>

#include "gui/GuiTest.h"
#include "ui/IconResource.h"
#include "ui/ObjectAdapter.h"
#include "ui/ObjectList.h"

namespace {

// Plain 16 x 16 icons.
// clang-format off
#define ROWS16 "................", "................", "................", "................", "................", "................", "................", "................", "................", "................", "................", "................", "................", "................", "................", "................"
// clang-format on
const char* const kRedXpm[] = {"16 16 1 1", ". c #FF0000", ROWS16};
const char* const kBlueXpm[] = {"16 16 1 1", ". c #0000FF", ROWS16};
#undef ROWS16
const char* const kSmallXpm[] = {"2 2 1 1", ". c #00FF00", "..", ".."};

// Column 0 shows the key and column 1 the name. The alive count lets tests tell whether the list
// destroyed the rows it owned.
class Row : public ListObject {
public:
    Row(int key, wxString name, int columns = 2) : m_key(key), m_name(std::move(name)), m_columns(columns)
    {
        ++alive;
    }
    ~Row() override { --alive; }
    static inline int alive = 0;  // rows not yet destroyed

    wxString GetText(int column) const override
    {
        switch (column) {
        case 0: return wxString::Format("%d", m_key);
        case 1: return m_name;
        // Columns past the name give "c" plus the index, so column 3 gives "c3".
        default: return wxString::Format("c%d", column);
        }
    }
    int Compare(const ListObject* other, int column) const override
    {
        const auto* o = dynamic_cast<const Row*>(other);
        // A non-Row sorts first. Column 0 orders by key difference and every other column by name.
        if (o == nullptr)
            return -1;
        return column == 0 ? m_key - o->m_key : m_name.compare(o->m_name);
    }
    int GetColumnCount() const override { return m_columns; }
    wxString GetColumnTitle(int column) const override
    {
        static const char* titles[] = {"Nr", "Name", "Third", "Fourth"};
        return column < 4 ? titles[column] : "?";
    }
    // Returns -1 for every column except fixedColumn, which gets fixedWidth; the test expects that
    // width to hold over the measured text.
    int GetColumnWidth(int column) const override { return column == fixedColumn ? fixedWidth : -1; }
    // A row left at 0 shows no image in ImagesComeFromFixedIconsAndIconIds.
    unsigned GetIconId() const override { return iconId; }

    int m_key;
    wxString m_name;
    int m_columns;
    int fixedColumn = -1;
    int fixedWidth = 0;
    unsigned iconId = 0;
};

class ObjectListTest : public testing::Test {
protected:
    void SetUp() override
    {
        panel = new wxPanel(GuiTest::HiddenFrame(), wxID_ANY, wxPoint(0, 0), wxSize(500, 400));
    }
    void TearDown() override
    {
        // The list goes before the panel that its control is a child of.
        list.reset();
        panel->Destroy();
    }

    void Make(bool withImages)
    {
        // ColumnsAreMadeOnDemandFromTheRows checks id 1068 on the control. withImages decides
        // whether the list gets an image list.
        list = std::make_unique<ObjectList_T<Row>>(panel, 1068, withImages, wxPoint(0, 0), wxSize(480, 300));
    }
    Row* AddRow(int key, const char* name, int columns = 2)
    {
        auto row = std::make_unique<Row>(key, name, columns);
        // The list takes ownership, and the raw pointer stays valid while the row is in the list,
        // so tests can change a row after adding it.
        Row* added = row.get();
        list->Add(std::move(row));
        return added;
    }
    // A row with an icon id, added to the list.
    Row* AddIconRow(int key, const char* name, unsigned iconId)
    {
        auto row = std::make_unique<Row>(key, name);
        row->iconId = iconId;
        Row* added = row.get();
        list->Add(std::move(row));
        return added;
    }
    std::vector<int> Keys() const
    {
        std::vector<int> keys;
        // Row keys in list order, for checking sort and insert results.
        for (int i = 0; i < list->GetCount(); ++i)
            keys.push_back(list->GetAt(i)->m_key);
        return keys;
    }

    wxPanel* panel = nullptr;
    std::unique_ptr<ObjectList_T<Row>> list;
};

}

TEST_F(ObjectListTest, ColumnsAreMadeOnDemandFromTheRows)
{
    Make(false);
    wxListCtrl* ctrl = list->GetListCtrl();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->IsVirtual());
    EXPECT_EQ(ctrl->GetId(), 1068);

    // Columns appear only when a row brings them. Each starts at least as wide as its title at 8
    // per character plus 10, so "Nr" gives 26.
    AddRow(1, "", 2);
    ASSERT_EQ(ctrl->GetColumnCount(), 2);
    EXPECT_EQ(ctrl->GetColumnWidth(0), 2 * 8 + 10);  // "Nr", wider than its text
    wxListItem title;
    title.SetMask(wxLIST_MASK_TEXT);
    ctrl->GetColumn(1, title);
    EXPECT_EQ(title.GetText(), "Name");

    AddRow(2, "b", 4);
    ASSERT_EQ(ctrl->GetColumnCount(), 4);
    ctrl->GetColumn(3, title);
    EXPECT_EQ(title.GetText(), "Fourth");
    EXPECT_GE(ctrl->GetColumnWidth(3), 6 * 8 + 10);

    AddRow(3, "c", 1);  // fewer columns leave the others blank
    EXPECT_EQ(ctrl->GetColumnCount(), 4);
    EXPECT_EQ(ctrl->GetItemText(2, 0), "3");
    EXPECT_EQ(ctrl->GetItemText(2, 1), "");
    EXPECT_EQ(ctrl->GetItemText(1, 3), "c3");
}

TEST_F(ObjectListTest, WidthsGrowToTheTextsAndFixedWidthsHold)
{
    Make(false);
    Row* first = AddRow(1, "x");
    wxListCtrl* ctrl = list->GetListCtrl();
    // A column's width is the larger of its title minimum (42 for "Name") and the text extent plus
    // 12.
    const int narrow = ctrl->GetColumnWidth(1);
    const int measured = ctrl->GetTextExtent("x").x + 12;
    EXPECT_EQ(narrow, std::max(4 * 8 + 10, measured));

    first->m_name = "a much longer name than before";
    // In these calls the return value equals the row count. Here the call widens column 1 to fit
    // the longer name.
    EXPECT_EQ(list->AutoSizeColumns(0), 1);
    const int wide = ctrl->GetColumnWidth(1);
    EXPECT_EQ(wide, ctrl->GetTextExtent(first->m_name).x + 12);
    first->m_name = "x";
    list->AutoSizeColumns(-1);
    EXPECT_EQ(ctrl->GetColumnWidth(1), wide);  // widths only grow
    EXPECT_EQ(list->AutoSizeColumns(5), 1);    // beyond the rows: nothing

    Row* fixed = AddRow(2, "y");
    fixed->fixedColumn = 1;
    fixed->fixedWidth = 60;
    list->AutoSizeColumns(1);
    EXPECT_EQ(ctrl->GetColumnWidth(1), 60);  // a fixed width holds whatever the text
}

TEST_F(ObjectListTest, SortTogglesByColumnAndKeepsTheSelectionOnItsRow)
{
    Make(false);
    AddRow(2, "b");
    AddRow(3, "a");
    AddRow(1, "c");
    list->Select(1);  // row 3
    list->Sort(0);    // column 0 is current already: descending
    EXPECT_EQ(Keys(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list->GetSortDirection(), -1);
    EXPECT_EQ(list->GetSelected()->m_key, 3);

    // By name, a, b and c belong to keys 3, 2 and 1. A second Sort on the same column reverses
    // that order.
    list->Sort(1);  // another column: ascending
    EXPECT_EQ(Keys(), (std::vector<int>{3, 2, 1}));
    list->Sort(1);
    EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3}));
    list->Sort(0);  // from another column back to 0: ascending
    EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list->GetSortDirection(), 1);
    // The selection followed key 3 through every reorder. The control's text shows the new order:
    // row 0 is key 1, named c.
    EXPECT_EQ(list->GetSelected()->m_key, 3);
    EXPECT_EQ(list->GetListCtrl()->GetItemText(0, 1), "c");
}

TEST_F(ObjectListTest, RemoveAndSelectTheSameIndexTakesTheNextOrLastRow)
{
    Make(false);
    list->Select(0);  // empty list: nothing
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    for (int k = 1; k <= 4; ++k)
        AddRow(k, "r");
    list->Select(1);
    // Remove hands the row back to the caller and clears the selection, even though another row
    // now sits at index 1.
    std::unique_ptr<Row> removed = list->Remove(1);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->m_key, 2);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    list->Select(1);
    EXPECT_EQ(list->GetSelected()->m_key, 3);

    list->Select(2);
    list->Remove(2);
    list->Select(2);  // beyond the end now: the new last row
    EXPECT_EQ(list->GetSelected()->m_key, 3);
    EXPECT_EQ(list->GetCount(), 2);
    // Out-of-range indexes in either direction give nullptr from Remove and from GetAt.
    EXPECT_EQ(list->Remove(7), nullptr);
    EXPECT_EQ(list->Remove(-1), nullptr);
    EXPECT_EQ(list->GetAt(-1), nullptr);
    EXPECT_EQ(list->GetAt(2), nullptr);
}

TEST_F(ObjectListTest, InsertInTheMiddleKeepsTheSelectionOnItsRow)
{
    Make(false);
    AddRow(1, "a");
    AddRow(2, "b");
    list->Select(1);
    // Insert returns the index it used. The selected row, key 2, moves from index 1 to 2 and stays
    // selected.
    EXPECT_EQ(list->Insert(0, std::make_unique<Row>(9, "z")), 0);
    EXPECT_EQ(Keys(), (std::vector<int>{9, 1, 2}));
    EXPECT_EQ(list->GetSelected()->m_key, 2);
    EXPECT_EQ(list->Insert(0, nullptr), -1);
    EXPECT_EQ(list->Insert(99, std::make_unique<Row>(8, "y")), 3);  // clamped to the end
}

TEST_F(ObjectListTest, ImagesComeFromFixedIconsAndIconIds)
{
    // Icon id 179 is registered for this test and unregistered at its end, so other tests do not
    // see it.
    RegisterIconResource(179, kRedXpm);
    Make(true);
    ASSERT_NE(list->GetImageList(), nullptr);
    // Appended icons take image indexes 0 and 1 in order.
    EXPECT_EQ(list->AppendIcon(wxIcon(kBlueXpm)), 0);
    EXPECT_EQ(list->AppendIcon(wxIcon(kSmallXpm)), 1);  // scaled to the list's size

    AddRow(1, "a")->SetImageIndex(1);  // a row that names a fixed icon
    std::unique_ptr<Row> fixedOne = list->Remove(0);
    list->Add(std::move(fixedOne));
    EXPECT_EQ(list->CellImage(0), 1);

    AddRow(2, "b");  // no icon id: no image
    EXPECT_EQ(list->CellImage(1), -1);
    AddIconRow(3, "c", 179);
    Row* d = AddIconRow(4, "d", 179);
    // The first row with id 179 appends that icon as image 2 and the second row reuses it. The
    // image list holds 3 images, and the index is written back into the row.
    EXPECT_EQ(list->CellImage(2), 2);
    EXPECT_EQ(list->CellImage(3), 2);  // the same icon is added once
    EXPECT_EQ(list->GetImageList()->GetImageCount(), 3);
    EXPECT_EQ(d->GetImageIndex(), 2);

    AddIconRow(5, "e", 4711);  // no such icon
    EXPECT_EQ(list->CellImage(4), -1);
    RegisterIconResource(179, nullptr);
}

TEST_F(ObjectListTest, WithoutImagesNoRowShowsAnIcon)
{
    RegisterIconResource(179, kRedXpm);
    Make(false);
    // Without an image list, AppendIcon gives -1 and no cell shows an image, whatever index or
    // icon id the row carries.
    EXPECT_EQ(list->GetImageList(), nullptr);
    EXPECT_EQ(list->AppendIcon(wxIcon(kBlueXpm)), -1);
    AddRow(1, "a")->SetImageIndex(0);
    AddIconRow(2, "b", 179);
    list->Add(list->Remove(0));
    EXPECT_EQ(list->CellImage(0), -1);
    EXPECT_EQ(list->CellImage(1), -1);
    EXPECT_EQ(list->CellImage(2), -1);
    RegisterIconResource(179, nullptr);
}

TEST_F(ObjectListTest, TakesThePlaceOfAPlaceholderInItsSizer)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* placeholder = new wxListCtrl(panel, 1178, wxPoint(5, 6), wxSize(200, 100),
                                       wxLC_REPORT | wxLC_SINGLE_SEL);
    sizer->Add(placeholder, 1, wxEXPAND);
    panel->SetSizer(sizer);
    panel->Layout();
    const wxRect place = placeholder->GetRect();

    // Built from an existing control, the list makes its own wxListCtrl, which takes the
    // placeholder's id, rectangle, sizer slot and style flags.
    ObjectList_T<Row> fields(placeholder, false);
    wxListCtrl* ctrl = fields.GetListCtrl();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_NE(ctrl, placeholder);
    EXPECT_EQ(ctrl->GetId(), 1178);
    EXPECT_EQ(ctrl->GetRect(), place);
    EXPECT_EQ(ctrl->GetContainingSizer(), sizer);
    EXPECT_TRUE(ctrl->HasFlag(wxLC_SINGLE_SEL));
    // Once pending events have run, the id finds the new control and no longer the placeholder.
    GuiTest::Yield();
    EXPECT_EQ(panel->FindWindow(1178), ctrl);

    auto row = std::make_unique<Row>(1, "a");
    Row* r = row.get();
    fields.Add(std::move(row));
    EXPECT_EQ(fields.GetAt(0), r);
}

TEST_F(ObjectListTest, ControlOutlivesTheListAndTheListOutlivesTheControl)
{
    const int before = Row::alive;
    Make(true);
    AddRow(1, "a");
    wxListCtrl* ctrl = list->GetListCtrl();
    // Resetting the list leaves the control alive but empty and destroys every row the list held.
    list.reset();
    EXPECT_EQ(ctrl->GetItemCount(), 0);                          // no row is asked for after the list is gone
    EXPECT_EQ(Row::alive, before);                               // the list's rows went with it
    EXPECT_NE(ctrl->GetImageList(wxIMAGE_LIST_SMALL), nullptr);  // the control keeps its images

    Make(true);
    AddRow(2, "b");
    // Destroying the control first turns the list into an empty shell: getters return null, Add
    // returns -1 and destroys the row it was given, and Sort and Select do nothing.
    list->GetListCtrl()->Destroy();
    GuiTest::Yield();
    EXPECT_EQ(list->GetListCtrl(), nullptr);
    EXPECT_EQ(list->GetImageList(), nullptr);
    EXPECT_EQ(list->AppendIcon(wxIcon(kBlueXpm)), -1);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->Add(std::make_unique<Row>(3, "c")), -1);  // refused, and not leaked
    list->Sort(1);
    list->Select(0);
    list.reset();
    // The alive count is back at its start value, so no row leaked with either order of
    // destruction.
    EXPECT_EQ(Row::alive, before);
}

TEST_F(ObjectListTest, LongTablesFillSortAndEmptyThroughTheRows)
{
    Make(true);
    constexpr int kRows = 5000;
    for (int k = 0; k < kRows; ++k)
        AddRow((k * 7919) % kRows, "row");
    EXPECT_EQ(list->AutoSizeColumns(-1), kRows);
    EXPECT_EQ(list->GetListCtrl()->GetItemCount(), kRows);
    // Sorting by name first makes the later Sort(0) a change of column, which sorts ascending; all
    // the names are equal.
    list->Sort(1);
    list->Sort(0);  // from another column: ascending
    for (int i = 0; i < kRows; ++i)
        ASSERT_EQ(list->GetAt(i)->m_key, i);
    EXPECT_EQ(list->GetListCtrl()->GetItemText(4321, 0), "4321");

    // The dialog's way of emptying the list: remove row 0 at a time.
    list->Select(2500);
    // Each pass removes the smallest key, so the removed key equals the loop count. The selection
    // stays on key 2500 until that row itself goes.
    for (int removed = 0; list->GetCount() > 0; ++removed) {
        std::unique_ptr<Row> row = list->Remove(0);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->m_key, removed);
        if (list->GetCount() > 0 && removed < 2500) {
            ASSERT_EQ(list->GetSelected()->m_key, 2500);
        }
    }
    EXPECT_EQ(list->GetListCtrl()->GetItemCount(), 0);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
}

TEST(ObjectAdapter, PluginRows)
{
    // The first argument is 0-based, and column 0 shows it plus one.
    ObjectAdapter a(0, "Glean37.dll", "1.2.3.4");
    ObjectAdapter b(1, "Lexor37.dll", "1.0.0.0");
    EXPECT_EQ(a.GetColumnCount(), 3);
    EXPECT_EQ(a.GetText(0), "1");
    EXPECT_EQ(b.GetText(0), "2");
    EXPECT_EQ(a.GetText(1), "Glean37.dll");
    EXPECT_EQ(a.GetText(2), "1.2.3.4");
    EXPECT_EQ(a.GetText(3), "");
    EXPECT_EQ(a.GetColumnTitle(0), "Nr");
    EXPECT_EQ(a.GetColumnTitle(1), "DLL");
    EXPECT_EQ(a.GetColumnTitle(2), "Version");
    EXPECT_EQ(a.GetColumnTitle(3), "unbekannt!");
    EXPECT_LT(a.Compare(&b, 0), 0);
    EXPECT_LT(a.Compare(&b, 1), 0);
    EXPECT_GT(a.Compare(&b, 2), 0);
    EXPECT_EQ(a.Compare(&b, 3), 0);
    EXPECT_EQ(a.GetImageIndex(), -1);
}
