/*
 * Holds the adapter address, the assign flag and the panel pairs read from the System Onyx
 * section, and writes them back on Apply. AddPair and RemoveRow edit the pairs in place. Refresh
 * derives what the assignment group shows from how many pairs there are.
 */
#include "editors/model/SystemAddressModel.h"

#include "model/DatenInterface.h"
#include "model/SystemOnyx.h"

void SystemAddressModel::Load(DatenInterface& data)
{
    const CSystemOnyx onyx = data.GetSystemOnyx();
    m_adapterAddress = onyx.GetSystemAddress();
    m_storedAssign = onyx.GetAssignAddressToTexts();
    m_rows.clear();
    for (size_t i = 0; i < onyx.GetPanelAddressCount(); ++i) {
        const PanelAddress p = onyx.GetPanelAddress(i);
        // A row's index is its position at load time.
        m_rows.push_back({static_cast<int32_t>(i), p.firePanelId, p.systemAddress});
    }
}

bool SystemAddressModel::AddPair(int32_t panelId, int32_t systemAddress)
{
    for (const Row& r : m_rows)
        if (r.panelId == panelId || r.systemAddress == systemAddress)
            return false;
    // The new index is the current row count; RemoveRow does not renumber the rows left.
    m_rows.push_back({static_cast<int32_t>(m_rows.size()), panelId, systemAddress});
    return true;
}

int SystemAddressModel::RemoveRow(size_t index)
{
    if (index >= m_rows.size())
        return -1;
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_rows.empty())
        return -1;
    // For example, removing index 2 of 3 rows returns 1, the new last row, and removing index 0
    // returns 0.
    return static_cast<int>(index < m_rows.size() ? index : m_rows.size() - 1);
}

SystemAddressModel::Assignment SystemAddressModel::Refresh() const
{
    Assignment a;
    if (m_rows.empty()) {
        a.panelSystemAddress = m_adapterAddress;
        a.check = m_storedAssign;
    } else if (m_rows.size() == 1) {
        a.panelSystemAddress = m_rows.front().systemAddress;
        a.check = m_storedAssign;
    } else {
        // Several panels have no one address the texts could take.
        a.panelSystemAddress = 0;
        a.check = false;
        a.enabled = false;
    }
    return a;
}

bool SystemAddressModel::Apply(DatenInterface& data, bool check) const
{
    CSystemOnyx onyx = data.GetSystemOnyx();
    // The pairs are compared in order before the section is cleared, so reordering the rows alone
    // counts as a change.
    bool modified = onyx.GetSystemAddress() != m_adapterAddress || onyx.GetAssignAddressToTexts() != check ||
                    onyx.GetPanelAddressCount() != m_rows.size();
    for (size_t i = 0; !modified && i < m_rows.size(); ++i) {
        const PanelAddress p = onyx.GetPanelAddress(i);
        modified = p.firePanelId != m_rows[i].panelId || p.systemAddress != m_rows[i].systemAddress;
    }
    onyx.ClearPanelAddresses();
    for (const Row& r : m_rows)
        onyx.AddPanelAddress(r.panelId, r.systemAddress);
    onyx.SetSystemAddress(m_adapterAddress);
    // The panel count is always written as 0 and is not compared.
    onyx.SetPanelCount(0);
    onyx.SetAssignAddressToTexts(check);
    data.SetSystemOnyx(onyx);
    return modified;
}
