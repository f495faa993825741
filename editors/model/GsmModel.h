#pragma once
// The edited copy behind the GSM dialog: for 16 destinations the three event
// codes chosen in their lists and the telephone number, the SIM PIN and the
// SMS service-centre number.

#include <array>
#include <string>
#include <vector>

class DatenInterface;

class GsmModel {
public:
    static constexpr int RowCount = 16;
    static constexpr int CodesPerRow = 3;
    // Characters of a number that are kept: the 24-byte field keeps a
    // terminating NUL, so that the number reads back from the project file.
    static constexpr size_t MaxNumberLength = 23;

    struct Item {
        std::string text;
        int code;
    };
    struct Row {
        std::array<int, CodesPerRow> codes{255, 255, 255};  // -1: no list selection
        std::string number;
    };

    // "------    " (code 255) first, then every named event type in code order.
    static const std::vector<Item>& EventItems();
    // Index of `code` in EventItems(), or -1.
    static int ItemIndexOfCode(int code);

    void Load(DatenInterface& data);
    // Writes all rows, the PIN and the service-centre number; true when the
    // document is to be marked modified.
    bool Commit(DatenInterface& data) const;

    std::array<Row, RowCount> rows;
    std::string pin;
    std::string smsCentre;
};
