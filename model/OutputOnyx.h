#pragma once
// The outputs section "[OUTPUT_ONYX]": the relay and the two switchable
// outputs of the FAT.

#include <cstdint>

#include "model/DataPool.h"
#include "model/StaticArray.h"

struct OutputEntry {
    uint8_t OutputLogic = 0;   // 1 OR, 2 AND
    uint32_t OutputValue = 0;  // function bits 0 to 19
    bool operator==(const OutputEntry&) const = default;
};

class COutputOnyx : public CDataPool {
public:
    static constexpr size_t OutputCount = 3;

    COutputOnyx() = default;
    COutputOnyx(const COutputOnyx&) = default;
    COutputOnyx& operator=(const COutputOnyx&) = default;
    bool operator==(const COutputOnyx& other) const { return m_outputs == other.m_outputs; }

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override;

    // Outputs 0 (relay), 1 and 2; other indexes throw std::out_of_range.
    OutputEntry GetOutput(size_t index) const { return m_outputs[index]; }
    void SetOutput(size_t index, const OutputEntry& entry) { m_outputs[index] = entry; }
    void ResetOutputs() { m_outputs = static_array<OutputEntry, OutputCount>(); }

private:
    static_array<OutputEntry, OutputCount> m_outputs;
};
