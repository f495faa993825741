/*
 * Maps entry 0 of the serial section to six list selections and back. The lists are built once
 * from the device and port name tables, the shared baud names and the system settings' parity,
 * data bit and stop bit items. Load finds the index of each stored value, falling back to the
 * default index. Apply builds the entry from the selected values, writes it and keeps the GSM
 * module flag in step with the chosen device. ProtocolChanged reads the current device selection,
 * so it has to run after Select has set the new one.
 */
#include "editors/model/SioPageModel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/Config.h"
#include "model/DatenInterface.h"

const char* const EspaDeviceTypes[] = {"ESPA", "Zebu (ZetaCPU)",    "VUD uvuvu", "Wibond Display",
                                       "LPT",  "Praeniteo Display", ""};
const char* const SioPortNames[] = {"SIO3", "SIO1", "SIO2", "Tessel-SIO", ""};

namespace {

// The values of the device names, in the same order; the empty end marker of the names gets no
// value.
constexpr int kDeviceKinds[] = {1, 2, 3, 4, 5, 7};
// The port values in name order: the first name stores 0, the second 2, the third 1 and the fourth
// 3.
constexpr int kPortValues[] = {0, 2, 1, 3};
// The default index per list, in List order, equal to the initial values of m_selection.
constexpr int kDefaults[SioPageModel::ListCount] = {0, 0, 2, 2, 0, 1};

std::vector<SioPageModel::Item> Build(SioPageModel::List list)
{
    std::vector<SioPageModel::Item> items;
    switch (list) {
    case SioPageModel::Protocol:
        // Each loop stops at the "" entry, so the value table needs at least as many entries as
        // there are names.
        for (int i = 0; *EspaDeviceTypes[i]; ++i)
            items.push_back({EspaDeviceTypes[i], kDeviceKinds[i]});
        break;
    case SioPageModel::Port:
        for (int i = 0; *SioPortNames[i]; ++i)
            items.push_back({SioPortNames[i], kPortValues[i]});
        break;
    case SioPageModel::Baud:
        // Baud items take their index as value; Load and BuildEntry read the rate from the item
        // text instead.
        for (int i = 0; *BaudRateList[i]; ++i)
            items.push_back({BaudRateList[i], i});
        break;
    case SioPageModel::Parity:
        items = SystemSettingsModel::ParityItems();
        // Parity is sorted by its resource text, so its indices need not follow ParityItems order;
        // lookups therefore go by value.
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a.text < b.text; });
        break;
    case SioPageModel::DataBits: items = SystemSettingsModel::DataBitItems(); break;
    case SioPageModel::StopBits: items = SystemSettingsModel::StopBitItems(); break;
    default: break;
    }
    return items;
}

int IndexOfValue(const std::vector<SioPageModel::Item>& items, int value, int fallback)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].value == value)
            return static_cast<int>(i);
    return fallback;
}

// Returns the first baud item whose text begins with the prefix, or -1 when there is none.
int BaudIndexStartingWith(const char* prefix)
{
    const auto& items = SioPageModel::Items(SioPageModel::Baud);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].text.compare(0, std::strlen(prefix), prefix) == 0)
            return static_cast<int>(i);
    return -1;
}

}

const std::vector<SioPageModel::Item>& SioPageModel::Items(List list)
{
    // clang-format off
    static const std::vector<Item> lists[ListCount] = {Build(Protocol), Build(Port),
                                                        Build(Baud),     Build(Parity),
                                                        Build(DataBits), Build(StopBits)};
    // clang-format on
    return lists[list];
}

int SioPageModel::DefaultIndex(List list)
{
    return kDefaults[list];
}

void SioPageModel::Load(DatenInterface& data)
{
    Load(data.GetSio().GetSioEntry(0));
}

void SioPageModel::Load(const SioEntry& entry)
{
    m_selection[Protocol] = IndexOfValue(Items(Protocol), entry.Kind, kDefaults[Protocol]);
    m_selection[Port] = IndexOfValue(Items(Port), static_cast<int>(entry.Port), kDefaults[Port]);
    m_selection[Baud] = kDefaults[Baud];
    const auto& bauds = Items(Baud);
    // The stored rate is compared with each parsed text; the last match wins, and default index 2
    // stays when there is none.
    for (size_t i = 0; i < bauds.size(); ++i)
        if (std::strtoul(bauds[i].text.c_str(), nullptr, 10) == entry.Baud)
            m_selection[Baud] = static_cast<int>(i);
    m_selection[Parity] = IndexOfValue(Items(Parity), entry.Parity, kDefaults[Parity]);
    m_selection[DataBits] = IndexOfValue(Items(DataBits), entry.DataBits, kDefaults[DataBits]);
    // StopBitsIndexOf reads stored code 1 as code 0.
    m_selection[StopBits] = SystemSettingsModel::StopBitsIndexOf(entry.StopBits, kDefaults[StopBits]);
}

void SioPageModel::ProtocolChanged()
{
    // Kind 1 selects 1200 baud, parity value 2, 7 data bits and stop code 2. Kinds 2-5 and 7
    // select 9600 baud, parity 0, 8 data bits and stop code 0. Any other kind, or no selection,
    // leaves the line settings as they were. An item that is not found becomes -1, and BuildEntry
    // then uses its fallback.
    const int kind = ValueOf(Protocol, -1);
    if (kind == 1) {
        m_selection[Baud] = BaudIndexStartingWith("1200");
        m_selection[Parity] = IndexOfValue(Items(Parity), 2, -1);
        m_selection[DataBits] = IndexOfValue(Items(DataBits), 7, -1);
        m_selection[StopBits] = IndexOfValue(Items(StopBits), 2, -1);
    } else if (kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 7) {
        m_selection[Baud] = BaudIndexStartingWith("9600");
        m_selection[Parity] = IndexOfValue(Items(Parity), 0, -1);
        m_selection[DataBits] = IndexOfValue(Items(DataBits), 8, -1);
        m_selection[StopBits] = IndexOfValue(Items(StopBits), 0, -1);
    }
}

int SioPageModel::ValueOf(List list, int fallback) const
{
    const auto& items = Items(list);
    const int i = m_selection[list];
    // A -1 or out-of-range selection gives the fallback.
    return i >= 0 && static_cast<size_t>(i) < items.size() ? items[static_cast<size_t>(i)].value : fallback;
}

SioEntry SioPageModel::BuildEntry(const SioEntry& stored) const
{
    SioEntry e = stored;
    // The fallbacks are kind 1, 7 data bits, stop code 2, parity 2 and port 0, with baud 0 when no
    // rate is selected.
    e.Kind = static_cast<uint8_t>(ValueOf(Protocol, 1));
    const auto& bauds = Items(Baud);
    const int b = m_selection[Baud];
    e.Baud = b >= 0 && static_cast<size_t>(b) < bauds.size()
                 ? static_cast<uint32_t>(
                       std::strtoul(bauds[static_cast<size_t>(b)].text.c_str(), nullptr, 10))
                 : 0;
    e.DataBits = static_cast<uint8_t>(ValueOf(DataBits, 7));
    e.StopBits = static_cast<uint8_t>(ValueOf(StopBits, 2));
    e.Parity = static_cast<uint8_t>(ValueOf(Parity, 2));
    e.Port = static_cast<uint32_t>(ValueOf(Port, 0));
    return e;
}

bool SioPageModel::Apply(DatenInterface& data) const
{
    CSio sio = data.GetSio();
    const SioEntry stored = sio.GetSioEntry(0);
    const SioEntry entry = BuildEntry(stored);

    // The GSM module is present exactly when this interface drives it. The
    // flag is project data too, so its change counts as a change.
    ConfigRecord* record = data.GetConfigRecordForUpdate();
    const uint8_t flags = static_cast<uint8_t>(entry.Kind == CSio::GsmModuleKind ? record->lkgdisp | 0x01
                                                                                 : record->lkgdisp & ~0x01);
    // Only bit 0 of lkgdisp changes; the flag and the entry count as one modification.
    bool modified = flags != record->lkgdisp || !(entry == stored);
    record->lkgdisp = flags;

    sio.SetSioEntry(0, entry);
    data.SetSio(sio);
    return modified;
}
