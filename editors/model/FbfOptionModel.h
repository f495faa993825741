#pragma once
// The edited copy behind the FBF serial page: the check and radio groups that
// show the FBF option bits of the System Onyx section, and the transmitter
// feedback choice of the settings record.

#include <array>
#include <cstdint>

class DatenInterface;
class FBFOption;

class FbfOptionModel {
public:
    // Radio groups of the page; index 0 is the group's first button.
    enum Group {
        Leds,
        KeyTransmitterOff,
        KeyAudibleOff,
        KeyTransmitterTest,
        KeyReset,
        KeyFireControlsOff,
        AudibleKeyBehaviour,
        AudibleKeyLed,
        GroupCount
    };
    enum { Set = 0, Clear = 1 };  // radio index of "Yes" for the feedback group

    // One row of the table that ties controls to option bits: the bits
    // first..last, shown by the panel signals check (group -1) or a radio
    // group, and the control value that stands for a set bit.
    struct Binding {
        int firstBit;
        int lastBit;
        int group;
        int valueWhenSet;
    };
    static const std::array<Binding, 9>& Bindings();

    bool usePanelSignals = false;  // the panel signals check, bit 0
    std::array<int, GroupCount> radio{};
    int feedbackRadio = Clear;  // 0 "Yes", 1 "No": byte 15 bit 0

    void Load(const FBFOption& option, uint8_t configByte15);
    void Load(DatenInterface& data);
    // Sets the table's bits of `option` from the controls; true when one
    // changed. Bits outside the table keep their values.
    bool Store(FBFOption& option) const;
    // Writes a fresh copy of the section and byte 15; true when something
    // the page compares changed.
    bool Apply(DatenInterface& data) const;
};
