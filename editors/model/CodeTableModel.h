#pragma once
// The working copy of the code table editor: one row of six column texts per
// code entry, as the list shows them. The rows are the edited values; they
// are read once from the project data and turned back into entries on OK.

#include <array>
#include <cstdint>
#include <string>

class DatenInterface;
struct CodeEntry;

class CodeTableModel {
public:
    static constexpr int RowCount = 16;
    static constexpr int ColumnCount = 6;
    enum Column { PanelCode = 0, InternalCode, Buzzer, Relay, Meaning, Espa };

    struct Row {
        std::array<std::string, ColumnCount> text;
        // Not shown: the LED number and the extra byte of the entry, kept with
        // their row so that OK does not wipe what an import filled in.
        int32_t ledNumber = 0;
        int32_t extra = 0;
    };

    // What the edit group shows for a row.
    struct RowState {
        std::string panelCode;
        std::string internalCode;
        int buzzerMode = 0;  // 0 off, 1 static on, 2 pulsed on
        bool relay = false;
        int espaFlags = -1;  // 0x00, 0x40, 0xC0; -1 when the column has no known text
    };

    void Load(DatenInterface& data);
    static Row RowFromEntry(const CodeEntry& entry);
    static CodeEntry EntryFromRow(const Row& row);

    const Row& GetRow(int row) const { return m_rows.at(static_cast<size_t>(row)); }
    const std::string& Text(int row, int column) const
    {
        return GetRow(row).text.at(static_cast<size_t>(column));
    }
    RowState GetRowState(int row) const;

    // Column edits of one row; an index outside 0..15 is ignored.
    void SetPanelCodeText(int row, const std::string& text);
    void SetInternalCodeText(int row, const std::string& text);
    // The meaning column follows the internal code (a negative code leaves it).
    void SetMeaningFromCode(int row, int code);
    void SetBuzzerMode(int row, int mode);
    void SetRelay(int row, bool on);
    void SetEspaFlags(int row, int flags);

    // Frees the row and moves it down below the used rows that follow it.
    // Returns the row's new index.
    int ResetRow(int row);

    // Writes all 16 entries; true when one of them differs from the stored one.
    bool Commit(DatenInterface& data) const;

    // The filters applied when an edit loses the focus: characters other than
    // hexadecimal digits become '0', then the text is padded with leading zeros.
    static std::string NormalizePanelCode(const std::string& text);
    static std::string NormalizeInternalCode(const std::string& text);
    // Reads like "%x": leading hexadecimal digits, 0 when there are none.
    static int32_t ParseHex(const std::string& text);
    static std::string HexText(int32_t value, int digits);

private:
    Row* RowAt(int row);
    std::array<Row, RowCount> m_rows;
};
