#pragma once
// The text table editor's working copy of the project's text table: one row
// per text entry, each row holding its column texts and the entry rebuilt
// from them. The row texts are the truth; the entry follows them after every
// edit. Loading from and saving to the document run in batches, so that the
// editor can drive them from a timer. No window code here.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contract/DlgInfo.h"
#include "editors/model/TextDlgInterface.h"
#include "model/FatText.h"
#include "platform/Prompt.h"

class DatenInterface;
class IExportImport;

class TextRowTable : public TextDlgInterface {
public:
    // Keys of the two list columns that have no descriptor column.
    static constexpr int TypeKey = 100;
    static constexpr int SystemAddressKey = 101;
    // Entries handled per load or save step.
    static constexpr uint32_t BatchSize = 100;
    // The older device takes no more texts than this.
    static constexpr uint32_t TextLimit = 4010;

    // `data` is the document's configuration data; `exportImport` its
    // interpreter or null.
    TextRowTable(const DlgInfo& info, DatenInterface& data, IExportImport* exportImport);
    ~TextRowTable() override;

    // How the display preview splits line 1: characters of the zone/detector
    // part typed by hand (0 on the three-line display, where the device
    // always writes it) and characters of the text part.
    void SetDisplayGeometry(int addressPartLength, int line1TextLength);
    int AddressPartLength() const { return m_addressPartLength; }
    int Line1TextLength() const { return m_line1TextLength; }

    const DlgInfo& Info() const { return m_info; }
    int DescriptorColumns() const { return m_columns; }
    int ListColumnCount() const { return m_columns + 2; }
    // List column of a descriptor column or of TypeKey / SystemAddressKey;
    // -1 for any other key.
    int ListColumn(int key) const;
    // Descriptor column (or key) shown in list column `index`.
    int KeyOfListColumn(int index) const;

    // The five entry types: names by code and codes by name.
    std::string TypeName(uint16_t code) const;
    uint16_t TypeCode(const std::string& name) const;
    const std::map<std::string, uint16_t>& TypeCodes() const { return m_typeCodes; }

    // --- Rows ---
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const std::string& Text(int row, int key) const;
    void SetText(int row, int key, const std::string& text);
    const std::string& Cell(int row, int listColumn) const { return m_rows[row].cells[listColumn]; }
    const TextItem* Item(int row) const { return m_rows[row].item.get(); }
    // Inserts an empty row without an entry; index < 0 or beyond the end
    // appends. Returns its index.
    int InsertRow(int index);
    void DeleteRow(int row);
    // Sorts the rows by their entries.
    void SortRows();

    // Fills the row's texts from `item` and attaches it.
    void RecordToRow(int row, std::unique_ptr<TextItem> item);
    // Rebuilds (or creates) the row's entry from its texts.
    TextItem* RowToRecord(int row);
    DeviceTextRecord BuildRecordFromRow(int row);
    // Display line 1 of the row; sets the line-1 mode.
    std::string BuildLine1Text(int row);
    std::string AutoZoneDetText(int row) const;
    // The zone/detector part typed by hand as display line 1 holds it:
    // padded with blanks to its length when the operator typed it, text
    // follows it or it is empty, else as it was loaded or imported. Empty
    // while the part is automatic or the display writes it itself.
    std::string HandZoneDetText(int row) const;
    // The message kind the row's entry carries: that of its code text, or a
    // kind without a name of its own (shown as "general") that the row was
    // loaded or imported with, until the operator chooses a kind for it.
    uint8_t MessageKind(int row) const;
    // The code text of a kind: its name, or its number when it has no name
    // of its own ("general" stands for 254 alone). AddRow takes both back.
    static std::string MessageKindText(uint8_t kind);

    uint8_t Line1Mode() const { return m_line1Mode; }
    void SetLine1Mode(uint8_t mode) { m_line1Mode = mode; }

    // --- TextDlgInterface ---
    void DeleteAllRows() override;
    int AddRow(int index, const TextImportRow* row) override;

    // --- Edits of the editor ---
    // New: a row after `current` (appended when -1) with the address of the
    // current row, its detector + 1 when `nextDetector`. Returns its index.
    int NewRow(int current, bool nextDetector);
    // Deletes the rows (indices in any order).
    void DeleteRows(std::vector<int> rows);
    // Puts `text` into column `key` of the rows and rebuilds their entries.
    // A code text is the kind chosen for the rows, "general" too. A
    // zone/detector text is typed by hand. The system address is kept
    // within 0..255. A display text holding a
    // character its line cannot carry in the project file is refused: false,
    // and nothing changes.
    bool SetColumnOfRows(const std::vector<int>& rows, int key, const std::string& text);
    // The value text of address parameter `param` for what the operator
    // typed: read in the parameter's radix, below 1 gives 0, above Max gives
    // Max; printed as the list shows it.
    std::string ClampedParamText(int param, const std::string& typed) const;
    // Zone/Det of the rows: automatic, or `handText` cut to the hand-typed
    // length when `byHand`. Returns the last text set. A hand text that does
    // not fit line 1 is refused: the rows keep their texts.
    std::string RebuildZoneDet(const std::vector<int>& rows, bool byHand, const std::string& handText);

    // A parameter's value as the list shows it ("%d", or "0x%04x" style for
    // radix 16) and the value of such a text.
    static std::string FormatParamValue(uint64_t value, int radix);
    static uint64_t ParseParamValue(const std::string& text, int radix);

    // The single-text editor's result: the entry rebuilt by the interpreter
    // from the first 56 bytes of `edited`, shown in the row. False (nothing
    // changed) without an interpreter.
    bool ApplyImageRecord(int row, const TextItem& edited);
    bool HasInterpreter() const { return m_exportImport != nullptr; }

    // --- Loading and saving ---
    void BeginLoad();
    // Loads up to BatchSize entries; true when every entry is a row (the
    // rows are then sorted).
    bool LoadBatch();
    uint32_t LoadIndex() const { return m_loadIndex; }

    // Where the save steps stand: the rows are written into the document's
    // entries, then the entries beyond the last row are removed, then the
    // document is marked modified when anything changed.
    enum class SaveState { Idle, WritingRows, RemovingSurplus, MarkingModified, Done };
    void BeginSave();
    // Runs one step; returns the state reached. `setModified` is called in
    // the MarkingModified step when anything changed.
    SaveState SaveStep(const std::function<void()>& setModified);
    // After Done: the warning for the user when more than TextLimit
    // entries were saved (all of them are kept); none otherwise.
    std::optional<PromptMessage> FinishSave();
    uint32_t SaveIndex() const { return m_saveIndex; }
    bool Changed() const { return m_changed; }

    // The operator changed rows since the editor opened.
    bool Edited() const { return m_edited; }
    void SetEdited() { m_edited = true; }

private:
    // The record a row was filled from and the texts it showed then: what
    // the operator leaves as it was keeps its bytes.
    struct Source {
        DeviceTextRecord record;
        std::vector<std::string> cells;
    };
    struct Row {
        std::vector<std::string> cells;
        std::unique_ptr<TextItem> item;
        // None for a new or imported row.
        std::optional<Source> source;
        // A kind without a name of its own, shown as "general".
        std::optional<uint8_t> unnamedKind;
        // The zone/detector text was typed by the operator, not loaded
        // or imported.
        bool zoneDetTyped = false;
    };

    // Whether `text` may stand in column `key`: the zone/detector part and
    // "Text line 1" are display line 1, "Text line 2" is line 2.
    bool TextFits(int key, const std::string& text) const;
    // Whether column `key` of a loaded row shows what it was loaded with.
    bool SameAsLoaded(int row, int key) const;
    // Gives `r` the source's bytes for every part whose texts are unchanged.
    void KeepUnchangedParts(int row, DeviceTextRecord& r) const;

    // Index of the address parameter whose column is `column`; -1 when none.
    int ParamOfColumn(int column) const;
    // Parameters whose values the rows carry.
    bool ParamHasColumn(int p) const;
    int ParamRadix(int p) const;

    DlgInfo m_info;
    DatenInterface& m_data;
    IExportImport* m_exportImport;
    int m_columns;
    int m_addressPartLength;
    int m_line1TextLength;
    std::map<int, int> m_columnMap;
    std::vector<int> m_keyOfColumn;
    std::map<std::string, uint16_t> m_typeCodes;
    std::map<uint16_t, std::string> m_typeNames;
    std::vector<Row> m_rows;
    uint8_t m_line1Mode;
    bool m_changed = false;
    bool m_edited = false;
    uint32_t m_loadIndex = 0;
    SaveState m_saveState = SaveState::Idle;
    uint32_t m_saveIndex = 0;
    uint32_t m_saveCountAtStart = 0;
    std::string m_empty;
};
