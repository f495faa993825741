#pragma once
// The edited copies behind the outputs pages: the redundant-RT choice of the
// settings record (byte 28) and, per output tab, the logic and the function
// bits of one output of the outputs section.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "res/StrId.h"

class DatenInterface;

class OutputsConfigModel {
public:
    enum Radio { UseForRt = 0, FreeUsage = 1 };
    static constexpr StrId kComboTextIds[3] = {StrId::TesselConnectedToRtOverThe,
                                               StrId::TesselConnectedToRtOverVdS,
                                               StrId::TesselWithoutConnectionToRt};
    static constexpr StrId kDescriptionIds[3] = {StrId::TheTesselIsDirectlyConnectedTo,
                                                 StrId::TheTesselIsConnectedToRt,
                                                 StrId::TheTesselDoesntHaveAConnection};

    // Byte 28 as the page finds it when it is built.
    void Load(DatenInterface& data);
    uint8_t StoredByte() const { return m_stored; }

    // Initial radio and combo index for a stored byte.
    static int RadioOf(uint8_t byte28) { return (byte28 & 0x01) != 0 ? UseForRt : FreeUsage; }
    static int ComboOf(uint8_t byte28);
    // The byte written on OK: bit 0 for the RT radio, bits 2-3 from the combo.
    static uint8_t NewByte(int radio, int combo);

    // Writes byte 28; true when it changed.
    bool Apply(DatenInterface& data, int radio, int combo) const;

private:
    uint8_t m_stored = 0;
};

class OutputTabModel {
public:
    static constexpr int kFunctionBits = 20;
    static constexpr uint8_t kLogicOr = 1;
    static constexpr uint8_t kLogicAnd = 2;
    // The text of function bit 0; the texts of the bits follow it in order.
    static constexpr StrId kFirstFunctionText = StrId::Fire42300;

    struct Function {
        int bit;
        uint32_t mask;
        StrId textId;
    };
    // The 15 functions the tree offers, in bit order (bits 5 to 9 are not).
    static const std::vector<Function>& OfferedFunctions();

    explicit OutputTabModel(size_t outputIndex) : m_index(outputIndex) {}
    size_t Index() const { return m_index; }

    // Reads the output: its logic and function value.
    void Load(DatenInterface& data);
    uint8_t StoredLogic() const { return m_logic; }
    uint32_t StoredValue() const { return m_value; }
    // The logic item shown: the stored one, else "OR".
    uint8_t ShownLogic() const { return m_logic == kLogicAnd ? kLogicAnd : kLogicOr; }

    // Writes the output from the selected logic (0: none selected, keeps the
    // stored one) and the OR of the checked masks; true when either changed.
    bool Apply(DatenInterface& data, uint8_t selectedLogic, uint32_t checkedMask) const;

private:
    size_t m_index;
    uint8_t m_logic = 0;
    uint32_t m_value = 0;
};
