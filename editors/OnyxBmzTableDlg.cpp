/*
 * A property page that edits a SystemAddressModel: the adapter's own address, a list of panel id
 * and system address pairs, and the assign flag. Validators tie the edits and the checkbox to the
 * page's int and bool members. The list is created in OnInitPage in place of a placeholder panel,
 * and it holds the rows between calls: SyncRows copies it into the model before the model computes
 * or stores anything. RefreshAssignment runs after each change of the adapter address, after each
 * add and after each remove. It sets the computed panel address, the check and the enabling of the
 * assignment group from the model's Refresh.
 */
#include "editors/OnyxBmzTableDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "document/KestrelDoc.h"
#include "res/ResString.h"
#include "ui/IntValidator.h"
#include "ui/WxText.h"

// Column 0 shows the panel id and column 1 the system address; any other column is empty.
wxString BmzWrapper::GetText(int column) const
{
    switch (column) {
    case 0: return wxString::Format("%d", m_panelId);
    case 1: return wxString::Format("%d", m_systemAddress);
    default: return wxString();
    }
}

// The sign of the difference gives the order. Another kind of object, or an unknown column, always
// compares as less.
int BmzWrapper::Compare(const ListObject* other, int column) const
{
    const auto* o = dynamic_cast<const BmzWrapper*>(other);
    if (o == nullptr)
        return -1;
    switch (column) {
    case 0: return m_panelId - o->m_panelId;
    case 1: return m_systemAddress - o->m_systemAddress;
    default: return -1;
    }
}

wxString BmzWrapper::GetColumnTitle(int column) const
{
    switch (column) {
    case 0: return FromCp1252(LoadResString(StrId::Panel44101));
    case 1: return FromCp1252(LoadResString(StrId::SystemAdr));
    default: return FromCp1252(LoadResString(StrId::Unknown));
    }
}

// Column widths in pixels; -1 for any other column.
int BmzWrapper::GetColumnWidth(int column) const
{
    switch (column) {
    case 0: return 60;
    case 1: return 90;
    default: return -1;
    }
}

COnyxBmzTableDlg::COnyxBmzTableDlg(wxWindow* parent, CKestrelDoc& doc) : OnyxPage(parent, doc)
{
    CreateControls();
}

COnyxBmzTableDlg::~COnyxBmzTableDlg() = default;

void COnyxBmzTableDlg::CreateControls()
{
    auto* all = new wxBoxSizer(wxVERTICAL);

    auto* own = new wxStaticBoxSizer(wxVERTICAL, this, "Identification of the Tessel");
    wxWindow* ownBox = own->GetStaticBox();
    auto* ownText = new wxStaticText(ownBox, wxID_ANY,
                                     "Assign a system address for the Tessel itself. Events which are "
                                     "originated by the Tessel will be signaled using this address. "
                                     "Please note that system addresses should be unique.");
    ownText->Wrap(480);
    own->Add(ownText, 0, wxALL | wxEXPAND, 3);
    // The spin has no id of its own and the range is 0..SystemAddressModel::kMaxAddress.
    m_adapterEdit = AddSpinEdit(ownBox, own, "System address :", IdAdapterAddress, wxID_ANY, 0,
                                SystemAddressModel::kMaxAddress);
    all->Add(own, 0, wxALL | wxEXPAND, 4);

    auto* map = new wxStaticBoxSizer(wxVERTICAL, this, "Fire panel id mapping");
    wxWindow* mapBox = map->GetStaticBox();
    auto* mapText = new wxStaticText(mapBox, wxID_ANY,
                                     "Register all fire panels (maybe multiple panels connected "
                                     "through their own network) which are logically located behind "
                                     "the Tessel/FAT. System addresses used for display may not "
                                     "overlap with system addresses in other Tessels in System Onyx!");
    mapText->Wrap(480);
    map->Add(mapText, 0, wxALL | wxEXPAND, 3);
    auto* pairRow = new wxBoxSizer(wxHORIZONTAL);
    auto* edits = new wxBoxSizer(wxVERTICAL);
    m_panelIdEdit = AddSpinEdit(mapBox, edits, "Panel id :", IdPanelId, wxID_ANY, 0,
                                SystemAddressModel::kMaxAddress);
    m_pairEdit = AddSpinEdit(mapBox, edits, "System address:", IdPairAddress, wxID_ANY, 0,
                             SystemAddressModel::kMaxAddress);
    edits->Add(new wxButton(mapBox, IdAdd, "Add"), 0, wxALL, 3);
    m_remove = new wxButton(mapBox, IdRemove, "Remove");
    edits->Add(m_remove, 0, wxALL, 3);
    pairRow->Add(edits, 0);
    // The list takes the place of this holder when the page is first shown.
    m_listPlaceholder = new wxPanel(mapBox, IdList, wxDefaultPosition, wxSize(180, 120));
    pairRow->Add(m_listPlaceholder, 1, wxALL | wxEXPAND, 3);
    map->Add(pairRow, 1, wxEXPAND);
    all->Add(map, 1, wxALL | wxEXPAND, 4);

    auto* assign = new wxStaticBoxSizer(wxVERTICAL, this, "System address assignment");
    m_assignGroup = assign->GetStaticBox();
    auto* addressRow = new wxBoxSizer(wxHORIZONTAL);
    m_panelAddressLabel = new wxStaticText(m_assignGroup, wxID_ANY, "Panel system address:");
    // Read-only: the validator only shows the computed m_panelSystemAddress.
    m_panelAddressEdit = new wxTextCtrl(m_assignGroup, IdPanelAddress, wxEmptyString, wxDefaultPosition,
                                        wxSize(60, -1), wxTE_READONLY);
    m_panelAddressEdit->SetValidator(IntValidator(&m_panelSystemAddress));
    addressRow->Add(m_panelAddressLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    addressRow->Add(m_panelAddressEdit, 0);
    assign->Add(addressRow, 0, wxALL, 3);
    m_assign = new wxCheckBox(m_assignGroup, IdAssign,
                              "This resulting panel system address shall be assigned to each "
                              "customer text entry.");
    m_assign->SetValidator(wxGenericValidator(&m_assignChecked));
    assign->Add(m_assign, 0, wxALL, 3);
    all->Add(assign, 0, wxALL | wxEXPAND, 4);
    SetSizer(all);

    // The three typed addresses are range-checked to 0..kMaxAddress by their validators; the
    // computed address edit has no range.
    for (auto [edit, value] : {std::pair{m_adapterEdit, &m_adapterAddress},
                               std::pair{m_panelIdEdit, &m_panelId}, std::pair{m_pairEdit, &m_pairAddress}}) {
        edit->SetValidator(IntValidator(value, 0, SystemAddressModel::kMaxAddress));
    }

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { AddPair(); }, IdAdd);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelected(); }, IdRemove);
    // The click is read into m_assignChecked at once and kept as the model's stored flag, so later
    // refreshes start from the user's choice.
    m_assign->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_assign->GetValidator()->TransferFromWindow();
        m_model.SetStoredAssignFlag(m_assignChecked);
    });
    // Any change of the adapter address recomputes the assignment; Skip lets the edit handle the
    // event as well.
    m_adapterEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        e.Skip();
        RefreshAssignment();
    });
}

// TransferDataToWindow sends a text event from the adapter edit, but RefreshAssignment ignores it
// until m_initialisedRefresh is set below. The next pair to add starts at 1 and 1.
void COnyxBmzTableDlg::OnInitPage()
{
    m_model.Load(m_doc.Data());
    m_adapterAddress = m_model.AdapterAddress();
    m_panelId = 1;
    m_pairAddress = 1;
    m_assignChecked = m_model.StoredAssignFlag();
    TransferDataToWindow();

    m_list = std::make_unique<ObjectList_T<BmzWrapper>>(m_listPlaceholder, true);
    m_listPlaceholder = nullptr;  // gone: the list took its place
    m_list->SetFullRowSelect();
    // Each list row keeps the model's index for its pair.
    for (const auto& r : m_model.Rows())
        m_list->Add(std::make_unique<BmzWrapper>(r.index, r.panelId, r.systemAddress));
    // Selection changes update the Remove button; Skip keeps the list's own handling.
    if (wxListCtrl* ctrl = m_list->GetListCtrl()) {
        ctrl->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
            e.Skip();
            UpdateRemoveButton();
        });
        ctrl->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& e) {
            e.Skip();
            UpdateRemoveButton();
        });
    }
    Layout();
    UpdateRemoveButton();
    // Set only now that the list and the controls exist, so this first RefreshAssignment is the
    // first that does any work.
    m_initialisedRefresh = true;
    RefreshAssignment();
}

// Rebuilds the model's rows in list order on each call. Without a list the model gets an empty set
// of rows.
void COnyxBmzTableDlg::SyncRows()
{
    std::vector<SystemAddressModel::Row> rows;
    for (int i = 0; m_list && i < m_list->GetCount(); ++i) {
        const BmzWrapper* w = m_list->GetAt(i);
        rows.push_back({w->m_index, w->m_panelId, w->m_systemAddress});
    }
    m_model.SetRows(std::move(rows));
}

// Does nothing before OnInitPage. The adapter address and the rows go into the model before
// Refresh computes from them.
void COnyxBmzTableDlg::RefreshAssignment()
{
    if (!m_initialisedRefresh)
        return;
    // Read while typing: a half-typed entry keeps the last good value and
    // is reported only when the page is saved.
    if (wxValidator* v = m_adapterEdit->GetValidator())
        v->TransferFromWindow();
    m_model.SetAdapterAddress(m_adapterAddress);
    SyncRows();
    const SystemAddressModel::Assignment a = m_model.Refresh();
    m_panelSystemAddress = a.panelSystemAddress;
    m_assignChecked = a.check;
    // The computed values reach the controls through their validators.
    m_panelAddressEdit->GetValidator()->TransferToWindow();
    m_assign->GetValidator()->TransferToWindow();
    // The group box, the label, the edit and the checkbox are all enabled or disabled together by
    // a.enabled.
    for (wxWindow* w : {static_cast<wxWindow*>(m_assignGroup), static_cast<wxWindow*>(m_panelAddressLabel),
                        static_cast<wxWindow*>(m_panelAddressEdit), static_cast<wxWindow*>(m_assign)})
        w->Enable(a.enabled);
}

// Needs an initialised page and controls that validate and transfer. The model may still refuse
// the pair, and then nothing changes. The rows are synced first, so the model sees removals made
// in the list.
void COnyxBmzTableDlg::AddPair()
{
    if (!IsInitialised() || !CPropertyPage::Validate() || !CPropertyPage::TransferDataFromWindow())
        return;
    SyncRows();
    if (!m_model.AddPair(m_panelId, m_pairAddress))
        return;
    // The accepted pair is the model's last row, and it is added to the list in that form.
    const auto& row = m_model.Rows().back();
    m_list->Add(std::make_unique<BmzWrapper>(row.index, row.panelId, row.systemAddress));
    // Both inputs move on to their next value and are shown again, ready for another pair.
    m_panelId = SystemAddressModel::NextValue(m_panelId);
    m_pairAddress = SystemAddressModel::NextValue(m_pairAddress);
    ShowNumber(m_panelIdEdit);
    ShowNumber(m_pairEdit);
    RefreshAssignment();
}

// After a removal the row that now holds the same index is selected, as long as any row is left.
void COnyxBmzTableDlg::RemoveSelected()
{
    if (!m_list)
        return;
    const int selected = m_list->GetSelectedIndex();
    if (selected < 0)
        return;
    m_list->Remove(selected);
    if (m_list->GetCount() > 0)
        m_list->Select(selected);
    UpdateRemoveButton();
    RefreshAssignment();
}

void COnyxBmzTableDlg::UpdateRemoveButton()
{
    // Remove is enabled only while a row is selected.
    m_remove->Enable(m_list && m_list->GetSelectedIndex() >= 0);
}

// Uses the adapter address last read from the edit and the current assign check.
bool COnyxBmzTableDlg::ApplyModel(DatenInterface& data)
{
    SyncRows();
    m_model.SetAdapterAddress(m_adapterAddress);
    return m_model.Apply(data, m_assignChecked);
}
