/*
 * Moves byte 28 of the settings record, and one output entry per tab, between the document and the
 * outputs pages. OutputsConfigModel reads the byte on Load, splits it into a radio and a combo
 * index, and Apply rebuilds the byte and reports whether it differs from what Load read.
 * OutputTabModel keeps one output's logic and value and writes them back, masked to the offered
 * function bits.
 */
#include "editors/model/OutputsModel.h"

#include "model/Config.h"
#include "model/DatenInterface.h"
#include "model/OutputOnyx.h"
#include "res/ResString.h"

namespace {
constexpr size_t kByte28 = 11;  // in ConfigRecord::Sys

// The text of function bit `bit`: the texts of the bits stand in a row in
// the string table.
StrId FunctionText(int bit)
{
    return StrIdAt(OutputTabModel::kFirstFunctionText, bit);
}
}

void OutputsConfigModel::Load(DatenInterface& data)
{
    m_stored = data.GetConfigRecord()->Sys[kByte28];
}

// Later tests win: 0x0C gives 1, 0x05 gives 0, 0x01 alone gives 2, and none of these bits gives
// -1.
int OutputsConfigModel::ComboOf(uint8_t byte28)
{
    int combo = -1;
    if (byte28 & 0x01)
        combo = 2;
    if (byte28 & 0x04)
        combo = 0;
    if (byte28 & 0x08)
        combo = 1;
    return combo;
}

uint8_t OutputsConfigModel::NewByte(int radio, int combo)
{
    // A combo of 2 or -1 adds no bits, so only bit 0 from the radio remains.
    uint8_t byte = radio == UseForRt ? 0x01 : 0x00;
    if (combo == 0)
        byte |= 0x04;
    else if (combo == 1)
        byte |= 0x0C;
    return byte;
}

bool OutputsConfigModel::Apply(DatenInterface& data, int radio, int combo) const
{
    const uint8_t byte = NewByte(radio, combo);
    data.GetConfigRecordForUpdate()->Sys[kByte28] = byte;
    return byte != m_stored;
}

const std::vector<OutputTabModel::Function>& OutputTabModel::OfferedFunctions()
{
    // Built once: bits 0-4 and 10-19, each with mask 1 << bit and the text at that offset.
    static const std::vector<Function> functions = [] {
        std::vector<Function> f;
        for (int bit = 0; bit < kFunctionBits; ++bit)
            if (bit < 5 || bit > 9)
                f.push_back({bit, 1u << bit, FunctionText(bit)});
        return f;
    }();
    return functions;
}

void OutputTabModel::Load(DatenInterface& data)
{
    const OutputEntry entry = data.GetOutputs().GetOutput(m_index);
    m_logic = entry.OutputLogic;
    m_value = entry.OutputValue;
}

bool OutputTabModel::Apply(DatenInterface& data, uint8_t selectedLogic, uint32_t checkedMask) const
{
    COutputOnyx outputs = data.GetOutputs();
    OutputEntry entry = outputs.GetOutput(m_index);
    bool modified = false;
    // A zero logic leaves the stored logic and is not counted as a change.
    if (selectedLogic != 0) {
        modified = entry.OutputLogic != selectedLogic;
        entry.OutputLogic = selectedLogic;
    }
    // Only what the tree offers is kept: bits 5 to 9 go.
    uint32_t value = 0;
    for (const Function& f : OfferedFunctions())
        value |= checkedMask & f.mask;
    if (value != entry.OutputValue)
        modified = true;
    entry.OutputValue = value;
    outputs.SetOutput(m_index, entry);
    data.SetOutputs(outputs);
    return modified;
}
