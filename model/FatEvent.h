#pragma once
// The detector table section "[EVENT]" ("Meldertabelle"): up to 4076 rows of
// twelve numbers, carried unchanged.

#include <cstdint>
#include <vector>

#include "model/DataPool.h"

struct DetectorRow {
    uint32_t Fields[12];
    // Fields 7 and 9 both 0xFFFF mark an empty row, which ends the table.
    bool IsEmpty() const { return Fields[7] == 0xFFFF && Fields[9] == 0xFFFF; }
    bool operator==(const DetectorRow&) const = default;
};

class CFatEvent : public CDataPool {
public:
    static constexpr uint16_t RowCount = 4076;
    static constexpr DetectorRow EmptyRow = {{0, 0, 0, 0, 0, 0, 0, 0xFFFF, 0, 0xFFFF, 0, 0}};

    CFatEvent();
    CFatEvent(const CFatEvent& other) = default;
    // Copies every row and the row count.
    CFatEvent& operator=(const CFatEvent& other);

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override;

    // Row indexes 0 to 4075; outside that range a get gives the empty row
    // and a set does nothing.
    DetectorRow GetDetectorRow(uint16_t index) const;
    void SetDetectorRow(uint16_t index, uint32_t f0, uint32_t f1, uint32_t f2, uint32_t f3, uint32_t f4,
                        uint32_t f5, uint32_t f6, uint32_t f7, uint32_t f8, uint32_t f9, uint32_t f10,
                        uint32_t f11);
    void SetDetectorRow(uint16_t index, const DetectorRow& row);
    // Index of the first empty row; 4076 when none is empty.
    uint16_t CountDetectorRows() const;
    void ClearDetectorRow(uint16_t index);
    void ResetDetectorTable();
    // The number of rows as last read or written.
    uint16_t GetRowCount() const { return m_rowCount; }

private:
    std::vector<DetectorRow> m_rows;
    uint16_t m_rowCount = 0;
};
