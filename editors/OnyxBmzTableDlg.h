#pragma once
// Page "System addresses" of the System Onyx sheet: the adapter's own system
// address, the list of fire panel ids with their system addresses, and
// whether the resulting panel system address goes into every text entry.

#include <memory>

#include "editors/OnyxPage.h"
#include "editors/model/SystemAddressModel.h"
#include "res/IconIds.h"
#include "ui/ListObject.h"
#include "ui/ObjectList.h"

class wxButton;
class wxCheckBox;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// One pair of the list.
class BmzWrapper : public ListObject {
public:
    BmzWrapper(int32_t index, int32_t panelId, int32_t systemAddress)
        : m_index(index), m_panelId(panelId), m_systemAddress(systemAddress)
    {
    }

    wxString GetText(int column) const override;
    int Compare(const ListObject* other, int column) const override;
    int GetColumnCount() const override { return 2; }
    wxString GetColumnTitle(int column) const override;
    int GetColumnWidth(int column) const override;
    unsigned GetIconId() const override { return IconId::SystemAddress; }

    int32_t m_index;
    int32_t m_panelId;
    int32_t m_systemAddress;
};

class COnyxBmzTableDlg : public OnyxPage {
public:
    enum {
        IdAdapterAddress = 1169,
        IdPanelId = 1227,
        IdPairAddress = 1230,
        IdAdd = 23002,
        IdRemove = 1233,
        IdList = 1068,
        IdPanelAddress = 1266,
        IdAssign = 1267,
    };

    COnyxBmzTableDlg(wxWindow* parent, CKestrelDoc& doc);
    ~COnyxBmzTableDlg() override;

    // The command handlers, also for tests.
    void AddPair();
    void RemoveSelected();
    void RefreshAssignment();
    ObjectList_T<BmzWrapper>* GetList() const { return m_list.get(); }
    const SystemAddressModel& GetModel() const { return m_model; }

protected:
    void OnInitPage() override;
    bool ApplyModel(DatenInterface& data) override;

private:
    void CreateControls();
    void SyncRows();
    void UpdateRemoveButton();

    SystemAddressModel m_model;
    bool m_initialisedRefresh = false;
    // What the controls show, beside the rows of the list.
    int m_adapterAddress = 0;
    int m_panelId = 1;
    int m_pairAddress = 1;
    int m_panelSystemAddress = 0;
    bool m_assignChecked = false;
    std::unique_ptr<ObjectList_T<BmzWrapper>> m_list;
    wxTextCtrl* m_adapterEdit = nullptr;
    wxTextCtrl* m_panelIdEdit = nullptr;
    wxTextCtrl* m_pairEdit = nullptr;
    wxTextCtrl* m_panelAddressEdit = nullptr;
    wxCheckBox* m_assign = nullptr;
    wxButton* m_remove = nullptr;
    wxStaticBox* m_assignGroup = nullptr;
    wxStaticText* m_panelAddressLabel = nullptr;
    // Laid out where the list goes; the list takes its place.
    wxWindow* m_listPlaceholder = nullptr;
};
