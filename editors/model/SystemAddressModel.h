#pragma once
// The edited copy behind the system addresses page: the adapter's own system
// address, the fire-panel-id to system-address pairs in list order, and the
// flag that gives every text entry the resulting panel system address.

#include <cstddef>
#include <cstdint>
#include <vector>

class DatenInterface;

class SystemAddressModel {
public:
    static constexpr int32_t kMaxAddress = 254;

    struct Row {
        int32_t index = 0;
        int32_t panelId = 0;
        int32_t systemAddress = 0;
    };
    // What the assignment group shows.
    struct Assignment {
        int32_t panelSystemAddress = 0;
        bool check = false;
        bool enabled = true;
    };

    void Load(DatenInterface& data);

    int32_t AdapterAddress() const { return m_adapterAddress; }
    void SetAdapterAddress(int32_t address) { m_adapterAddress = address; }
    bool StoredAssignFlag() const { return m_storedAssign; }
    void SetStoredAssignFlag(bool assign) { m_storedAssign = assign; }

    const std::vector<Row>& Rows() const { return m_rows; }
    // The rows in the order the list shows them (it may have been sorted).
    void SetRows(std::vector<Row> rows) { m_rows = std::move(rows); }
    // Appends a pair; false (nothing added) when a row already has the panel
    // id or the system address.
    bool AddPair(int32_t panelId, int32_t systemAddress);
    // Removes the row; returns the row to select then (the same index, or
    // the last row), -1 when none is left or the index was not a row.
    int RemoveRow(size_t index);
    // The value an edit shows after a pair was added.
    static int32_t NextValue(int32_t value) { return value < kMaxAddress ? value + 1 : kMaxAddress; }

    Assignment Refresh() const;

    // Writes the page's fields into a fresh copy of the section, with the
    // assign flag as the check shows it. True when a compared field changed.
    bool Apply(DatenInterface& data, bool check) const;

private:
    int32_t m_adapterAddress = 0;
    bool m_storedAssign = false;
    std::vector<Row> m_rows;
};
