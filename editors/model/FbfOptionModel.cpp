/*
 * Maps the FBF option bits to the page's check and radio values and back, and keeps the feedback
 * radio on bit 0 of the config record's Ctrl1 byte. Bindings ties each bit range to a radio index,
 * or to usePanelSignals when the group is -1, and gives the value that a set bit stands for. Load
 * reads through this table, Store writes through it, and Apply stores into a copy of the system
 * section and updates the config record in place.
 */
#include "editors/model/FbfOptionModel.h"

#include "model/Config.h"
#include "model/DatenInterface.h"
#include "model/SystemOnyx.h"

const std::array<FbfOptionModel::Binding, 9>& FbfOptionModel::Bindings()
{
    // clang-format off
    static const std::array<Binding, 9> table = {{
        {0, 0, -1, 1},                      // panel signals used
        {1, 9, Leds, 0},                    // "GND"
        {13, 13, KeyTransmitterOff, 0},     // "NOC"
        {14, 14, KeyAudibleOff, 0},
        {15, 15, KeyTransmitterTest, 0},
        {16, 16, KeyReset, 0},
        {17, 17, KeyFireControlsOff, 0},
        {20, 20, AudibleKeyBehaviour, 1},   // "a pushbutton"
        {21, 21, AudibleKeyLed, 0},         // "Yes"
    }};
    // clang-format on
    return table;
}

void FbfOptionModel::Load(const FBFOption& option, uint8_t configByte15)
{
    for (const Binding& b : Bindings()) {
        // In ascending bit order: of bits 1 to 9 the last one decides.
        for (int bit = b.firstBit; bit <= b.lastBit; ++bit) {
            const bool set = option[static_cast<size_t>(bit)];
            // A radio value is 0 or 1: a set bit gives valueWhenSet, a clear bit gives the other
            // value. AudibleKeyBehaviour is therefore 1 when bit 20 is set.
            const int value = set ? b.valueWhenSet : 1 - b.valueWhenSet;
            if (b.group < 0)
                usePanelSignals = value == 1;
            else
                radio[static_cast<size_t>(b.group)] = value;
        }
    }
    // Only bit 0 of the config byte decides the feedback radio.
    feedbackRadio = (configByte15 & 0x01) != 0 ? Set : Clear;
}

void FbfOptionModel::Load(DatenInterface& data)
{
    Load(data.GetSystemOnyxPtr()->GetFbfOption(), data.GetConfigRecord()->Ctrl1);
}

bool FbfOptionModel::Store(FBFOption& option) const
{
    bool modified = false;
    for (const Binding& b : Bindings()) {
        const int value = b.group < 0 ? (usePanelSignals ? 1 : 0) : radio[static_cast<size_t>(b.group)];
        // Every bit of a range gets the same state, so bits 1 to 9 come out all set or all clear.
        // A change to any one bit marks the page modified.
        const bool set = value == b.valueWhenSet;
        for (int bit = b.firstBit; bit <= b.lastBit; ++bit) {
            if (option[static_cast<size_t>(bit)] != set)
                modified = true;
            option[static_cast<size_t>(bit)] = set;
        }
    }
    return modified;
}

bool FbfOptionModel::Apply(DatenInterface& data) const
{
    CSystemOnyx onyx = data.GetSystemOnyx();
    FBFOption option = onyx.GetFbfOption();
    bool modified = Store(option);

    // The config record is changed through the pointer at once, while the system section is a copy
    // that is written back at the end.
    ConfigRecord* record = data.GetConfigRecordForUpdate();
    const uint8_t byte15 = static_cast<uint8_t>(feedbackRadio == Set ? record->Ctrl1 | 0x01
                                                                     : record->Ctrl1 & ~0x01);
    if (byte15 != record->Ctrl1)
        modified = true;
    record->Ctrl1 = byte15;

    onyx.SetFbfOption(option);
    data.SetSystemOnyx(onyx);
    return modified;
}
