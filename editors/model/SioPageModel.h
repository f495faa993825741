#pragma once
// The edited copy behind the SIO page: entry 0 of the serial interface
// section as six list selections, the line presets of each device, and the
// GSM module flag that follows the device choice.

#include <cstdint>
#include <string>
#include <vector>

#include "editors/model/SystemSettingsModel.h"
#include "model/Sio.h"

class DatenInterface;

// Device types and port names of the second serial interface; each ends with "".
extern const char* const EspaDeviceTypes[];
extern const char* const SioPortNames[];

class SioPageModel {
public:
    using Item = SystemSettingsModel::Item;
    enum List { Protocol, Port, Baud, Parity, DataBits, StopBits, ListCount };

    // The items of each list in the order the page shows them.
    static const std::vector<Item>& Items(List list);
    static int DefaultIndex(List list);

    // Reads entry 0 and selects the matching items (defaults where none).
    void Load(DatenInterface& data);
    void Load(const SioEntry& entry);

    int Selection(List list) const { return m_selection[list]; }
    void Select(List list, int index) { m_selection[list] = index; }
    // The selection of `list`, for a control that edits it.
    int* SelectionOf(List list) { return &m_selection[list]; }
    // A new device choice sets the line settings that device uses.
    void ProtocolChanged();

    // The entry that OK writes: `stored` with the selected values.
    SioEntry BuildEntry(const SioEntry& stored) const;
    // Writes entry 0 and the GSM module flag (byte 50 bit 0); true when
    // either changed.
    bool Apply(DatenInterface& data) const;

private:
    int ValueOf(List list, int fallback) const;
    int m_selection[ListCount] = {0, 0, 2, 2, 0, 1};
};
