#pragma once
// What the text import hands to the text table editor: one row of imported
// texts, and the editor's interface that takes such rows.

#include <cstdint>
#include <string>

// One imported entry, as the import builds it from a reader's record.
struct TextImportRow {
    static constexpr int ColumnCount = 20;
    std::string Columns[ColumnCount];  // text of descriptor column i
    int KeepZoneDet = 0;               // 1: the imported "Zone/Det" text stays
    std::string SystemAddress;         // decimal text
    uint16_t Type = 0;                 // TextEntryType code
};

class TextDlgInterface {
public:
    virtual ~TextDlgInterface() = default;
    // Removes every row together with its entry.
    virtual void DeleteAllRows() = 0;
    // Inserts a row built from the imported texts; index < 0 appends.
    // Returns the index of the new row, or -1 when the row's code names no
    // message kind (no row is added).
    virtual int AddRow(int index, const TextImportRow* row) = 0;
};
