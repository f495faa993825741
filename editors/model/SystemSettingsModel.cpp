/*
 * Keeps a copy of the settings record and the panel interface line settings for the system
 * settings page. Load copies the record, derives the check fields from its option bits and calls
 * Refill, which picks the baud, parity, data bit and stop bit indices from the record and then
 * from the first serial entry of the panel interface kind. The setters edit the copy directly.
 * Commit folds the check fields back into OptionFlags1, copies the whole record when a compared
 * field differs, writes entry 1 as the panel interface and, when the GSM bit has just been set,
 * presets entry 0 for the module.
 */
#include "editors/model/SystemSettingsModel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/DatenInterface.h"
#include "res/ResString.h"

const char* const BaudRateList[] = {"300",   "600",   "1200",  "2400",  "4800",  "9600",
                                    "14400", "19200", "28800", "38400", "57600", ""};
const char* const DataBitList[] = {"7", "8", ""};
const char* const StopBitList[] = {"1", "2", ""};

namespace {

// The parity letters in ParityItems order; SelectParity and Refill map an index to a letter by
// position.
constexpr char kParityLetters[3] = {'e', 'o', 'n'};
// The stop codes of the "1" and "2" items.
constexpr int kStopBitCodes[2] = {0, 2};

int IndexOfValue(const std::vector<SystemSettingsModel::Item>& items, int value, int fallback)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].value == value)
            return static_cast<int>(i);
    return fallback;
}

int ValueAt(const std::vector<SystemSettingsModel::Item>& items, int index, int fallback)
{
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)].value
                                                                : fallback;
}

void SetBit(uint8_t& byte, int bit, bool on)
{
    if (on)
        byte = static_cast<uint8_t>(byte | (1u << bit));
    else
        byte = static_cast<uint8_t>(byte & ~(1u << bit));
}

}

std::vector<SystemSettingsModel::Item> SystemSettingsModel::BaudItems()
{
    std::vector<Item> items;
    for (int i = 0; *BaudRateList[i]; ++i)
        items.push_back({BaudRateList[i], std::atoi(BaudRateList[i]) & 0xFFFF});
    return items;
}

std::vector<SystemSettingsModel::Item> SystemSettingsModel::ParityItems()
{
    return {{LoadResString(StrId::Even), SioEntryParity::Even},
            {LoadResString(StrId::Odd), SioEntryParity::Odd},
            {LoadResString(StrId::None31500), SioEntryParity::None}};
}

std::vector<SystemSettingsModel::Item> SystemSettingsModel::DataBitItems()
{
    std::vector<Item> items;
    for (int i = 0; *DataBitList[i]; ++i)
        items.push_back({DataBitList[i], std::atoi(DataBitList[i])});
    return items;
}

std::vector<SystemSettingsModel::Item> SystemSettingsModel::StopBitItems()
{
    std::vector<Item> items;
    for (int i = 0; *StopBitList[i]; ++i)
        items.push_back({StopBitList[i], kStopBitCodes[i]});
    return items;
}

int SystemSettingsModel::StopBitsIndexOf(int code, int fallback)
{
    // Code 1 is read as 0, the "1" item; 0 and 2 match directly, and any other code gives the
    // fallback.
    return IndexOfValue(StopBitItems(), code == 1 ? 0 : code, fallback);
}

void SystemSettingsModel::Load(DatenInterface& data)
{
    std::memcpy(&m_record, data.GetConfigRecord(), sizeof m_record);
    m_extended = false;
    // displayRows is 0 or 1 from bit 2; panelEvents and fatEvents stay false unless selective mode
    // is on.
    displayRows = (m_record.OptionFlags1 >> 2) & 1;
    longIdents = (m_record.OptionFlags1 & 0x08) != 0;
    selective = (m_record.ZetaCtrl & 0x40) != 0;
    panelEvents = selective && (m_record.OptionFlags1 & 0x01) != 0;
    // fatEvents is true when bit 1 is clear.
    fatEvents = selective && (m_record.OptionFlags1 & 0x02) == 0;
    Refill(data.GetSio());
}

void SystemSettingsModel::ExtendedDialogAccepted(const CSio& sio)
{
    m_extended = true;
    Refill(sio);
}

void SystemSettingsModel::Refill(const CSio& sio)
{
    // Starts from the record: the baud by SIObaud, the parity by its letter, 8 data bits and stop
    // code 0.
    m_baudIndex = IndexOfValue(BaudItems(), m_record.SIObaud, -1);
    m_parityIndex = -1;
    for (int i = 0; i < 3; ++i)
        if (m_record.SIOparity == kParityLetters[i])
            m_parityIndex = i;
    m_dataBitsIndex = IndexOfValue(DataBitItems(), 8, -1);
    m_stopBitsIndex = IndexOfValue(StopBitItems(), 0, -1);
    // The first panel interface entry replaces each index whose value it matches; a value with no
    // item keeps the index taken from the record.
    for (size_t i = 0; i < CSio::EntryCount; ++i) {
        const SioEntry e = sio.GetSioEntry(i);
        if (e.Kind != CSio::PanelInterfaceKind)
            continue;
        m_baudIndex = IndexOfValue(BaudItems(), static_cast<int>(e.Baud), m_baudIndex);
        m_parityIndex = IndexOfValue(ParityItems(), e.Parity, m_parityIndex);
        m_dataBitsIndex = IndexOfValue(DataBitItems(), e.DataBits, m_dataBitsIndex);
        m_stopBitsIndex = StopBitsIndexOf(e.StopBits, m_stopBitsIndex);
        break;
    }
}

void SystemSettingsModel::SetTestDuration(int value)
{
    // Values out of range are clamped, so 150 stores 99 and -3 stores 0.
    m_record.SelfChkLen = static_cast<uint8_t>(std::clamp(value, 0, 99));
}

void SystemSettingsModel::SetFapAddress(int value)
{
    m_record.ZetaAddress = static_cast<uint16_t>(std::clamp(value, 0, 255));
}

void SystemSettingsModel::SetNetworkAddress(int value)
{
    m_record.Norvikadr = static_cast<uint8_t>(std::clamp(value, 0, 255));
}

void SystemSettingsModel::SetDual485(bool on)
{
    SetBit(m_record.ZetaCtrl, 7, on);
}
void SystemSettingsModel::SetSelectiveMode(bool on)
{
    selective = on;
    SetBit(m_record.ZetaCtrl, 6, on);
}
void SystemSettingsModel::SetGsmModule(bool on)
{
    SetBit(m_record.lkgdisp, 0, on);
}

void SystemSettingsModel::SelectBaud(int index)
{
    m_baudIndex = index;
    const int baud = ValueAt(BaudItems(), index, -1);
    if (baud >= 0)
        m_record.SIObaud = static_cast<uint16_t>(baud);
}

void SystemSettingsModel::SelectParity(int index)
{
    m_parityIndex = index;
    // An index outside 0..2 is kept as the selection but leaves the stored letter unchanged.
    if (index >= 0 && index < 3)
        m_record.SIOparity = kParityLetters[index];
}

bool SystemSettingsModel::Commit(DatenInterface& data)
{
    bool modified = false;
    ConfigRecord* stored = data.GetConfigRecordForUpdate();
    const bool gsmBefore = (stored->lkgdisp & 0x01) != 0;

    uint8_t& opt = m_record.OptionFlags1;
    SetBit(opt, 2, displayRows == 1);
    // Bits 0 and 1 are rebuilt: without selective mode they are 00. Selective mode gives 10, panel
    // events make it 11, and fat events clear bit 1, so both together give 01, which Load reads
    // back the same way.
    opt = static_cast<uint8_t>(opt & ~0x03);
    if (selective) {
        opt |= 0x02;
        if (panelEvents)
            opt |= 0x03;
        if (fatEvents)
            opt = static_cast<uint8_t>(opt & ~0x02);
    }
    SetBit(opt, 3, longIdents);

    // m_extended forces a write after the extended dialog was accepted; only these fields are
    // compared, but a write copies the whole record.
    const bool changed = m_extended || stored->ZetaCtrl != m_record.ZetaCtrl ||
                         stored->lkgdisp != m_record.lkgdisp || stored->Norvikadr != m_record.Norvikadr ||
                         stored->ZetaAddress != m_record.ZetaAddress ||
                         stored->SelfChkLen != m_record.SelfChkLen || stored->SIObaud != m_record.SIObaud ||
                         stored->SIOparity != m_record.SIOparity ||
                         stored->OptionFlags1 != m_record.OptionFlags1;
    if (changed) {
        modified = true;
        std::memcpy(stored, &m_record, sizeof m_record);
    }

    CSio sio = data.GetSio();
    // Unset indices fall back to the record's baud, 8 data bits, parity None and stop code 0;
    // entry 1 is written only when it differs.
    SioEntry panel{};
    panel.Kind = CSio::PanelInterfaceKind;
    panel.Baud = static_cast<uint32_t>(ValueAt(BaudItems(), m_baudIndex, m_record.SIObaud));
    panel.DataBits = static_cast<uint8_t>(ValueAt(DataBitItems(), m_dataBitsIndex, 8));
    panel.Parity = static_cast<uint8_t>(ValueAt(ParityItems(), m_parityIndex, SioEntryParity::None));
    panel.StopBits = static_cast<uint8_t>(ValueAt(StopBitItems(), m_stopBitsIndex, 0));
    panel.SioReserved = 0;
    panel.Port = 0;
    panel.SioExtra = 0;
    if (!(sio.GetSioEntry(1) == panel)) {
        modified = true;
        sio.SetSioEntry(1, panel);
        data.SetSio(sio);
    }

    // gsmBefore was read before the record was copied, so the preset runs only when bit 0 goes
    // from clear to set.
    if ((m_record.lkgdisp & 0x01) && !gsmBefore) {
        SioEntry gsm = sio.GetSioEntry(0);
        const SioEntry old = gsm;
        gsm.Kind = CSio::GsmModuleKind;
        gsm.Baud = 9600;
        gsm.DataBits = 8;
        gsm.Parity = SioEntryParity::None;
        gsm.StopBits = 0;
        if (!(gsm == old)) {
            modified = true;
            sio.SetSioEntry(0, gsm);
            data.SetSio(sio);
        }
    }
    return modified;
}
