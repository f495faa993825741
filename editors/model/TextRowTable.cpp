/*
 * Keeps the text table editor's rows. Each row holds its list cells, the TextItem built from it,
 * and a copy of the record and cells it was loaded with. Cells are addressed by key (a descriptor
 * column, TypeKey or SystemAddressKey), which the constructor maps to list positions. RecordToRow
 * spreads an entry's record into cells, while BuildRecordFromRow and RowToRecord rebuild the
 * record and keep the bytes of parts left unchanged. LoadBatch and SaveStep move rows to and from
 * the document in batches of BatchSize, and the edit methods set m_edited.
 */
#include "editors/model/TextRowTable.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "contract/IExportImport.h"
#include "model/AddressText.h"
#include "model/Code.h"
#include "model/DatenInterface.h"
#include "model/TextLineChars.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "transfer/KdfRecords.h"

namespace {

std::string FieldText(const char* bytes, size_t size)
{
    size_t n = 0;
    // Reads up to size bytes and stops at the first NUL, for fields that may be full without a
    // terminator.
    while (n < size && bytes[n] != '\0')
        ++n;
    return std::string(bytes, n);
}

void CopyField(char* dst, size_t size, const std::string& text)
{
    std::memset(dst, 0, size);
    std::memcpy(dst, text.data(), std::min(size, text.size()));
}

std::string TrimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// A decimal text as a system address: 0..255.
unsigned SystemAddressValue(const std::string& text)
{
    // A non-numeric text gives 0, and the value is clamped, so "300" becomes 255 and "-4" becomes
    // 0.
    long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<unsigned>(std::clamp(value, 0L, 255L));
}

std::string Decimal(long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}

// The kind "general" stands for.
constexpr uint8_t kGeneralKind = 0xFE;

// Whether a message kind has a name other than "general".
bool HasOwnName(uint8_t kind)
{
    // A kind has its own name when it survives the round trip through its index text unchanged;
    // "general" is excluded.
    return IndexToMessageKind(MessageKindToIndex(kind)) == kind && kind != kGeneralKind;
}

// A kind written as its number: decimal digits, 0..255.
std::optional<uint8_t> KindNumber(const std::string& text)
{
    // The text may hold only one to three digits, so "042" gives 42 while "256", "1a", "-1" and "
    // 5" give nothing.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::atoi(text.c_str());
    if (value > 255)
        return std::nullopt;
    return static_cast<uint8_t>(value);
}

}  // namespace

TextRowTable::TextRowTable(const DlgInfo& info, DatenInterface& data, IExportImport* exportImport)
    : m_info(info), m_data(data), m_exportImport(exportImport)
{
    // The column count is kept within 1..TitleCount, and a code column beyond it falls back to
    // column 0.
    m_columns = std::clamp<int>(m_info.ColumnCount, 1, DlgInfo::TitleCount);
    if (m_info.CodeColumn >= m_columns)
        m_info.CodeColumn = 0;
    const int start = std::clamp<int>(m_info.Line1TextStart, 1, 21);
    m_addressPartLength = start - 1;
    m_line1TextLength = 21 - start;
    m_line1Mode = m_info.Line1TextStart;

    // Code column first, then Type and Sys.Adr., then the other columns.
    m_keyOfColumn.push_back(m_info.CodeColumn);
    m_keyOfColumn.push_back(TypeKey);
    m_keyOfColumn.push_back(SystemAddressKey);
    for (int c = 0; c < m_columns; ++c)
        if (c != m_info.CodeColumn)
            m_keyOfColumn.push_back(c);
    for (size_t i = 0; i < m_keyOfColumn.size(); ++i)
        m_columnMap[m_keyOfColumn[i]] = static_cast<int>(i);

    // clang-format off
    static const struct {
        StrId id;
        uint16_t code;
    } kTypes[] = {{StrId::Zone43000, TextEntryZone}, {StrId::Output, TextEntryOutput},
                  {StrId::External, TextEntryExternal}, {StrId::Ae43003, TextEntryAE},
                  {StrId::Input43004, TextEntryInput}};
    // clang-format on
    for (const auto& t : kTypes) {
        // The type names come from resources, so both maps follow the loaded language. An unknown
        // name gives type 0, and an unknown code gives an empty name.
        std::string name = LoadResString(t.id);
        m_typeCodes[name] = t.code;
        m_typeNames[t.code] = name;
    }
}

TextRowTable::~TextRowTable() = default;

void TextRowTable::SetDisplayGeometry(int addressPartLength, int line1TextLength)
{
    m_addressPartLength = std::clamp(addressPartLength, 0, 20);
    m_line1TextLength = std::clamp(line1TextLength, 0, 20);
}

int TextRowTable::ListColumn(int key) const
{
    auto it = m_columnMap.find(key);
    return it == m_columnMap.end() ? -1 : it->second;
}

int TextRowTable::KeyOfListColumn(int index) const
{
    return index >= 0 && index < static_cast<int>(m_keyOfColumn.size()) ? m_keyOfColumn[index] : -1;
}

std::string TextRowTable::TypeName(uint16_t code) const
{
    auto it = m_typeNames.find(code);
    return it == m_typeNames.end() ? std::string() : it->second;
}

uint16_t TextRowTable::TypeCode(const std::string& name) const
{
    auto it = m_typeCodes.find(name);
    return it == m_typeCodes.end() ? 0 : it->second;
}

const std::string& TextRowTable::Text(int row, int key) const
{
    int column = ListColumn(key);
    // A row out of range, or a key without a list column, gives a shared empty string instead of
    // failing.
    if (row < 0 || row >= RowCount() || column < 0)
        return m_empty;
    return m_rows[row].cells[column];
}

void TextRowTable::SetText(int row, int key, const std::string& text)
{
    int column = ListColumn(key);
    if (row >= 0 && row < RowCount() && column >= 0)
        m_rows[row].cells[column] = text;
}

int TextRowTable::InsertRow(int index)
{
    // Any index outside 0..RowCount appends the row.
    if (index < 0 || index > RowCount())
        index = RowCount();
    Row row;
    row.cells.resize(ListColumnCount());
    m_rows.insert(m_rows.begin() + index, std::move(row));
    return index;
}

void TextRowTable::DeleteRow(int row)
{
    if (row >= 0 && row < RowCount())
        m_rows.erase(m_rows.begin() + row);
}

void TextRowTable::SortRows()
{
    // Rows with an entry come first, in CompareTextItems order. Rows without one go last, and the
    // stable sort keeps their order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        if (!a.item || !b.item)
            return a.item && !b.item;
        return CompareTextItems(*a.item, *b.item) < 0;
    });
}

int TextRowTable::ParamOfColumn(int column) const
{
    // A parameter with FirstByte 0 is unused; the first used parameter shown in this column wins.
    for (int p = 0; p < DlgInfo::ParamCount; ++p)
        if (m_info.AddressParams[p].FirstByte != 0 && m_info.AddressParams[p].Column == column)
            return p;
    return -1;
}

bool TextRowTable::ParamHasColumn(int p) const
{
    const DlgInfo::AddressParam& param = m_info.AddressParams[p];
    return param.FirstByte != 0 && param.Column >= 1 && param.Column < m_columns;
}

int TextRowTable::ParamRadix(int p) const
{
    return p >= 0 && p < DlgInfo::ParamCount && m_info.SpinRanges[p].Radix == 16 ? 16 : 10;
}

std::string TextRowTable::FormatParamValue(uint64_t value, int radix)
{
    char text[32];
    if (radix != 16)
        std::snprintf(text, sizeof text, "%" PRIu64, value);
    else if (value == 0)
        std::snprintf(text, sizeof text, "0000");  // no prefix for zero
    else
        std::snprintf(text, sizeof text, "0x%04" PRIx64, value);
    return text;
}

uint64_t TextRowTable::ParseParamValue(const std::string& text, int radix)
{
    const char* p = text.c_str();
    while (*p == ' ')
        ++p;
    // A negative text gives 0 instead of wrapping through strtoull. In base 16, a leading "0x" is
    // accepted.
    if (*p == '-')
        return 0;
    return std::strtoull(p, nullptr, radix == 16 ? 16 : 10);
}

std::string TextRowTable::AutoZoneDetText(int row) const
{
    std::string zone;
    // The zone is made of columns ZoneFirstColumn up to ZoneEndColumn, and a one-digit decimal
    // part gets a leading 0. The zone is right-aligned in five places, followed by "/" and the
    // detector. Parts "1" and "23" with detector "5" give " 0123/5  ".
    for (int k = m_info.ZoneFirstColumn; k < m_info.ZoneEndColumn && k < m_columns; ++k) {
        std::string part = Text(row, k);
        int p = ParamOfColumn(k);
        // Without a parameter for the column, the spin range at index k-1 decides the radix.
        if (part.size() == 1 && ParamRadix(p >= 0 ? p : k - 1) == 10)
            part = "0" + part;
        zone += part;
    }
    std::string text;
    if (zone.size() < 5)
        text.assign(5 - zone.size(), ' ');
    text += zone;
    text += '/';
    std::string detector = Text(row, m_info.ZoneEndColumn);
    text += detector;
    // A one- or two-digit detector is padded to three; an empty one is not.
    if (detector.size() == 1 || detector.size() == 2)
        text.append(3 - detector.size(), ' ');
    return text;
}

void TextRowTable::RecordToRow(int row, std::unique_ptr<TextItem> item)
{
    if (row < 0 || row >= RowCount() || !item)
        return;
    // The record is copied here because item is moved into the row at the end.
    const DeviceTextRecord r = item->Record;
    SetText(row, m_info.CodeColumn, MessageKindToIndex(r.IndexByte));
    // A kind without a name of its own is remembered apart, since the code cell can hold only a
    // name. A general or named kind clears it.
    if (!HasOwnName(r.IndexByte) && r.IndexByte != kGeneralKind)
        m_rows[row].unnamedKind = r.IndexByte;
    else
        m_rows[row].unnamedKind.reset();
    m_rows[row].zoneDetTyped = false;
    SetText(row, TypeKey, TypeName(item->EntryType));
    SetText(row, SystemAddressKey, Decimal(item->SystemAddress));
    // Parameters are shown only while p <= m_columns - 5, so 8 columns show parameters 0..3.
    for (int p = 0; p < DlgInfo::ParamCount && p <= m_columns - 5; ++p) {
        if (!ParamHasColumn(p))
            continue;
        const DlgInfo::AddressParam& param = m_info.AddressParams[p];
        std::string value;
        // A parameter without an EditId leaves its cell empty.
        if (param.EditId != 0)
            value = FormatParamValue(AddressPartValue(r, param), ParamRadix(p));
        SetText(row, param.Column, value);
    }
    if (r.Line1Mode != 1)
        SetText(row, m_info.ZoneDetColumn, AutoZoneDetText(row));

    const std::string line1 = FieldText(r.Line1, sizeof r.Line1);
    if (r.Line1Mode == 0) {
        SetText(row, m_info.Text1Column, std::string());
    } else if (r.Line1Mode == 1) {
        const size_t n = static_cast<size_t>(m_addressPartLength);
        if (n == 0) {
            SetText(row, m_info.ZoneDetColumn, AutoZoneDetText(row));
            SetText(row, m_info.Text1Column, line1);
        } else {
            SetText(row, m_info.ZoneDetColumn, line1.substr(0, std::min(n, line1.size())));
            SetText(row, m_info.Text1Column, line1.size() > n ? line1.substr(n) : std::string());
        }
    } else {
        item->Line1Mode = m_info.Line1TextStart;
        item->Record.Line1Mode = m_info.Line1TextStart;
        SetText(row, m_info.Text1Column, line1.substr(0, std::min<size_t>(m_line1TextLength, line1.size())));
    }
    SetText(row, m_info.Text2Column, TrimRight(FieldText(r.Line2, sizeof r.Line2)));
    Row& filled = m_rows[row];
    filled.item = std::move(item);
    // The source keeps the record and the cells as they were filled; SameAsLoaded compares against
    // this copy.
    filled.source = Source{r, filled.cells};
}

std::string TextRowTable::BuildLine1Text(int row)
{
    const std::string& text1 = Text(row, m_info.Text1Column);
    // Sets m_line1Mode as a side effect, and BuildRecordFromRow then stores that mode.
    if (m_addressPartLength == 0) {
        m_line1Mode = text1.empty() ? 0 : 1;
        return text1;
    }
    // A Zone/Det cell that differs from the automatic text means mode 1, with the hand part placed
    // in front of text 1. Otherwise the mode is 0 for no text, or Line1TextStart.
    if (Text(row, m_info.ZoneDetColumn) != AutoZoneDetText(row))
        m_line1Mode = 1;
    else
        m_line1Mode = text1.empty() ? 0 : m_info.Line1TextStart;
    if (m_line1Mode != 1)
        return text1;
    return HandZoneDetText(row) + text1;
}

std::string TextRowTable::HandZoneDetText(int row) const
{
    if (m_addressPartLength == 0 || row < 0 || row >= RowCount())
        return std::string();
    std::string zoneDet = Text(row, m_info.ZoneDetColumn);
    // The automatic part is left to the display, so nothing is prepended.
    if (zoneDet == AutoZoneDetText(row))
        return std::string();
    // A part loaded or imported without text after it keeps its length, as
    // the project file or the CSV file holds it; so does a loaded line 1
    // whose texts are as they were (KeepUnchangedParts). An empty part is
    // blanks all the same: an empty CSV cell stands for the automatic part.
    const bool typed = m_rows[row].zoneDetTyped &&
                       !(SameAsLoaded(row, m_info.ZoneDetColumn) && SameAsLoaded(row, m_info.Text1Column));
    const size_t length = static_cast<size_t>(m_addressPartLength);
    // The part is padded to the address-part length. With length 9, hand part "A1" followed by
    // text becomes "A1" plus seven blanks, so text 1 starts at its place. An untyped, non-empty
    // part with no text after it keeps its own length.
    if (zoneDet.size() < length && (typed || zoneDet.empty() || !Text(row, m_info.Text1Column).empty()))
        zoneDet.append(length - zoneDet.size(), ' ');
    return zoneDet;
}

uint8_t TextRowTable::MessageKind(int row) const
{
    const uint8_t kind = IndexToMessageKind(Text(row, m_info.CodeColumn));
    // 0xFF means no kind was found for the cell text. Both 0xFF and general fall back to the row's
    // remembered unnamed kind, or to general.
    if (kind != 0xFF && kind != kGeneralKind)
        return kind;
    const Row& r = m_rows[row];
    return r.unnamedKind ? *r.unnamedKind : kGeneralKind;
}

std::string TextRowTable::MessageKindText(uint8_t kind)
{
    // An unnamed kind is written as a decimal number, which KindNumber in AddRow takes back.
    return HasOwnName(kind) || kind == kGeneralKind ? MessageKindToIndex(kind) : std::to_string(kind);
}

DeviceTextRecord TextRowTable::BuildRecordFromRow(int row)
{
    DeviceTextRecord r;
    // The document's default record supplies every byte that the row does not set.
    m_data.GetDefaultTextRecord(&r);
    r.IndexByte = MessageKind(row);

    // Each parameter is split starting from the same untouched copy of the default record.
    const DeviceTextRecord previous = r;
    for (int p = 0; p < DlgInfo::ParamCount; ++p) {
        if (!ParamHasColumn(p))
            continue;
        const DlgInfo::AddressParam& param = m_info.AddressParams[p];
        uint64_t value = param.EditId != 0 ? ParseParamValue(Text(row, param.Column), ParamRadix(p)) : 0;
        SplitAddressValue(value, previous, r, param);
    }

    std::string line1 = BuildLine1Text(row);
    // Both texts are cut to the 20 bytes of a display line.
    if (line1.size() > 20)
        line1.resize(20);
    r.Line1Mode = m_line1Mode;
    CopyField(r.Line1, sizeof r.Line1, line1);

    std::string line2 = Text(row, m_info.Text2Column);
    if (line2.size() > 20)
        line2.resize(20);
    r.Line2Flag = line2.empty() ? 0 : 1;
    CopyField(r.Line2, sizeof r.Line2, line2);

    // An empty line keeps the text that the row's own entry hid (line-1 mode
    // 0, line-2 flag 0); a new or imported row has no entry of its own.
    const Row& own = m_rows[row];
    if (own.source && line1.empty() && own.source->record.Line1Mode == 0)
        std::memcpy(r.Line1, own.source->record.Line1, sizeof r.Line1);
    if (own.source && line2.empty() && own.source->record.Line2Flag == 0)
        std::memcpy(r.Line2, own.source->record.Line2, sizeof r.Line2);
    // This runs last, so the unchanged parts override everything built above.
    KeepUnchangedParts(row, r);
    return r;
}

bool TextRowTable::SameAsLoaded(int row, int key) const
{
    const Row& data = m_rows[row];
    const int column = ListColumn(key);
    // A row without a source (new or imported) never counts as unchanged.
    return data.source && column >= 0 && data.cells[column] == data.source->cells[column];
}

void TextRowTable::KeepUnchangedParts(int row, DeviceTextRecord& r) const
{
    // The texts are rebuilt into bytes their own way (NUL padding, the
    // zone/detector part padded to its length), while a project file keeps
    // line 2 blank-padded and line 1 as it was typed. A part the operator
    // did not change keeps the bytes it was read with, so that looking at a
    // table changes no entry. The message kind needs no such care: the row
    // keeps a kind without a name until the operator chooses one.
    const Row& data = m_rows[row];
    if (!data.source)
        return;
    auto same = [&](int key) { return SameAsLoaded(row, key); };
    const DeviceTextRecord& source = data.source->record;
    bool address = true;
    for (int p = 0; p < DlgInfo::ParamCount; ++p)
        if (ParamHasColumn(p) && !same(m_info.AddressParams[p].Column))
            address = false;
    // The address bytes are kept only when every shown parameter cell is unchanged; a single
    // edited parameter rebuilds all of them.
    if (address)
        std::memcpy(r.AddressBytes, source.AddressBytes, sizeof r.AddressBytes);
    if (same(m_info.ZoneDetColumn) && same(m_info.Text1Column)) {
        r.Line1Mode = source.Line1Mode;
        std::memcpy(r.Line1, source.Line1, sizeof r.Line1);
    }
    if (same(m_info.Text2Column)) {
        r.Line2Flag = source.Line2Flag;
        std::memcpy(r.Line2, source.Line2, sizeof r.Line2);
    }
}

TextItem* TextRowTable::RowToRecord(int row)
{
    if (row < 0 || row >= RowCount())
        return nullptr;
    DeviceTextRecord r = BuildRecordFromRow(row);
    std::unique_ptr<TextItem>& item = m_rows[row].item;
    // A type without a name shows an empty Type text; such an entry keeps
    // its type instead of losing it on the next save.
    const bool hadItem = item != nullptr;
    const uint16_t previousType = hadItem ? item->EntryType : 0;
    // A new row gets an entry built from the record first, so the steps below have an item to
    // write into.
    if (!item)
        item = std::make_unique<TextItem>(BuildTextItem(r, m_info));
    // With the export/import interface, the record goes through ToKdfTextRecord and the resulting
    // bytes overwrite the start of the item. Without it, the item is rebuilt from the record.
    if (m_exportImport != nullptr) {
        item->Record = r;
        TKDTextBytes kdf;
        m_exportImport->ToKdfTextRecord(&kdf, item.get(), &m_data);
        std::memcpy(static_cast<void*>(item.get()), &kdf, sizeof kdf);
    } else {
        *item = BuildTextItem(r, m_info);
    }
    const std::string& typeText = Text(row, TypeKey);
    uint16_t type = TypeCode(typeText);
    if (type == 0 && typeText.empty() && hadItem && TypeName(previousType).empty())
        type = previousType;
    // Type and system address are taken from the list cells after the rebuild, so the rebuild
    // cannot overwrite them.
    item->EntryType = type;
    item->SystemAddress = static_cast<uint8_t>(SystemAddressValue(Text(row, SystemAddressKey)));
    return item.get();
}

void TextRowTable::DeleteAllRows()
{
    m_rows.clear();
    // The table counts as edited even when it was already empty.
    m_edited = true;
}

int TextRowTable::AddRow(int index, const TextImportRow* imported)
{
    if (imported == nullptr)
        return -1;
    // A kind without a name of its own comes as its number; a code that is
    // neither names no kind, and the row is not taken.
    const std::string code = m_info.CodeColumn < TextImportRow::ColumnCount
                                 ? imported->Columns[m_info.CodeColumn]
                                 : std::string();
    // The code must be a kind name, a decimal number or empty. "abc", for example, returns -1 and
    // adds no row.
    if (!code.empty() && IndexToMessageKind(code) == 0xFF && !KindNumber(code))
        return -1;
    int row = InsertRow(index);
    for (int c = 0; c < m_columns && c < TextImportRow::ColumnCount; ++c)
        SetText(row, c, imported->Columns[c]);
    // A numeric code becomes the kind's index text; an empty code shows MeaningText(0).
    if (IndexToMessageKind(code) == 0xFF) {
        const std::optional<uint8_t> number = KindNumber(code);
        SetText(row, m_info.CodeColumn, number ? MessageKindToIndex(*number) : MeaningText(0));
        if (number && !HasOwnName(*number) && *number != kGeneralKind)
            m_rows[row].unnamedKind = number;
    }
    // Unless the import keeps its zone/detector text, the automatic part replaces it.
    if (imported->KeepZoneDet == 0)
        SetText(row, m_info.ZoneDetColumn, AutoZoneDetText(row));
    // The entry is built from the cells as they stand now. Type and address are then set on the
    // entry and mirrored in the cells.
    auto item = std::make_unique<TextItem>(BuildTextItem(BuildRecordFromRow(row), m_info));
    item->EntryType = imported->Type;
    SetText(row, TypeKey, TypeName(imported->Type));
    // The list shows the address the entry gets.
    unsigned address = SystemAddressValue(imported->SystemAddress);
    item->SystemAddress = static_cast<uint8_t>(address);
    SetText(row, SystemAddressKey, Decimal(address));
    m_rows[row].item = std::move(item);
    m_edited = true;
    return row;
}

int TextRowTable::NewRow(int current, bool nextDetector)
{
    // A current row past the end is treated as none, so the new row is appended with default
    // values.
    if (current >= RowCount())
        current = -1;
    const bool copy = current >= 0;
    int row = InsertRow(copy ? current + 1 : -1);
    const int from = copy ? current : -1;  // indices below `row` are unchanged

    // Columns before Zone/Det are copied when nextDetector is set and the source cell has text;
    // otherwise they take the spin range's initial value. Without a copy, Text(-1, k) gives an
    // empty text, so the defaults apply.
    for (int k = 1; k < m_info.ZoneDetColumn && k < m_columns; ++k) {
        const std::string& text = Text(from, k);
        if (nextDetector && !text.empty()) {
            SetText(row, k, text);
        } else {
            int p = ParamOfColumn(k);
            int range = p >= 0 ? p : k - 1;
            // A range index past ParamCount gives an initial value of 0.
            int initial = range < DlgInfo::ParamCount ? m_info.SpinRanges[range].InitialValue : 0;
            SetText(row, k, Decimal(initial));
        }
    }
    SetText(row, TypeKey, copy ? Text(from, TypeKey) : TypeName(TextEntryZone));
    SetText(row, SystemAddressKey, copy ? Text(from, SystemAddressKey) : std::string("0"));
    if (nextDetector && copy) {
        SetText(row, m_info.Text1Column, Text(from, m_info.Text1Column));
        SetText(row, m_info.Text2Column, Text(from, m_info.Text2Column));
    }
    // A new row always starts with the general kind (0xFE), whatever kind the copied row had.
    SetText(row, m_info.CodeColumn, MessageKindToIndex(0xFE));
    if (nextDetector && copy) {
        const int column = m_info.DetectorColumn;
        int p = ParamOfColumn(column);
        // The detector is the source's value plus one, capped at MaxDetector. A MaxDetector of 0
        // or less caps it at 0.
        uint64_t detector = ParseParamValue(Text(from, column), ParamRadix(p)) + 1;
        uint64_t max = m_info.MaxDetector > 0 ? static_cast<uint64_t>(m_info.MaxDetector) : 0;
        SetText(row, column, FormatParamValue(std::min(detector, max), ParamRadix(p)));
    }
    SetText(row, m_info.ZoneDetColumn, AutoZoneDetText(row));
    // The entry is built at once, so the row has a TextItem before any save.
    RowToRecord(row);
    m_edited = true;
    return row;
}

void TextRowTable::DeleteRows(std::vector<int> rows)
{
    // Deleting from the highest index down keeps the lower indices valid. Duplicates are removed
    // because deleting the same index twice would remove its neighbour.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        DeleteRow(row);
    if (!rows.empty())
        m_edited = true;
}

bool TextRowTable::TextFits(int key, const std::string& text) const
{
    if (key == m_info.ZoneDetColumn || key == m_info.Text1Column)
        return FitsTextLine(text, DisplayLine::Line1);
    if (key == m_info.Text2Column)
        return FitsTextLine(text, DisplayLine::Line2);
    return true;
}

bool TextRowTable::SetColumnOfRows(const std::vector<int>& rows, int key, const std::string& text)
{
    // A text that the display line cannot carry is refused before any row changes.
    if (!TextFits(key, text))
        return false;
    std::string value = text;
    // The address is stored normalised, so "0300" becomes "255".
    if (key == SystemAddressKey)
        value = Decimal(SystemAddressValue(text));
    for (int row : rows) {
        if (row < 0 || row >= RowCount())
            continue;
        if (key == m_info.CodeColumn)
            m_rows[row].unnamedKind.reset();  // the kind chosen is the kind stored
        if (key == m_info.ZoneDetColumn)
            m_rows[row].zoneDetTyped = true;
        SetText(row, key, value);
        RowToRecord(row);
    }
    if (!rows.empty())
        m_edited = true;
    return true;
}

std::string TextRowTable::ClampedParamText(int param, const std::string& typed) const
{
    if (param < 0 || param >= DlgInfo::ParamCount)
        return std::string();
    const int radix = ParamRadix(param);
    long long value = std::strtoll(typed.c_str(), nullptr, radix);
    // Values below 1 become 0, and values above the range's Max become Max. In base 16, "ff" with
    // Max 100 gives "0x0064".
    if (value < 1)
        value = 0;
    if (value > m_info.SpinRanges[param].Max)
        value = m_info.SpinRanges[param].Max;
    return FormatParamValue(static_cast<uint64_t>(value < 0 ? 0 : value), radix);
}

std::string TextRowTable::RebuildZoneDet(const std::vector<int>& rows, bool byHand,
                                         const std::string& handText)
{
    // The hand text is cut to the address part, Line1TextStart - 1 characters, so a start of 10
    // allows 9.
    const size_t limit = static_cast<size_t>(std::clamp<int>(m_info.Line1TextStart - 1, 0, 20));
    if (byHand && !TextFits(m_info.ZoneDetColumn, handText))
        return rows.empty() ? std::string() : Text(rows.back(), m_info.ZoneDetColumn);
    std::string last;
    for (int row : rows) {
        if (row < 0 || row >= RowCount())
            continue;
        last = byHand ? handText.substr(0, std::min(limit, handText.size())) : AutoZoneDetText(row);
        // With byHand false, the rows go back to the automatic part and lose their typed mark.
        m_rows[row].zoneDetTyped = byHand;
        SetText(row, m_info.ZoneDetColumn, last);
        RowToRecord(row);
    }
    if (!rows.empty())
        m_edited = true;
    return last;
}

bool TextRowTable::ApplyImageRecord(int row, const TextItem& edited)
{
    // Without the export/import interface the image bytes cannot be turned back into an entry, so
    // the edit is refused.
    if (m_exportImport == nullptr || row < 0 || row >= RowCount())
        return false;
    TKDTextBytes kdf;
    std::memcpy(static_cast<void*>(&kdf), &edited, sizeof kdf);
    auto item = std::make_unique<TextItem>(edited);
    // FromKdfTextRecord turns the bytes into the item, which RecordToRow then spreads into the
    // cells and keeps as the row's new source.
    m_exportImport->FromKdfTextRecord(item.get(), &kdf, &m_data);
    RecordToRow(row, std::move(item));
    m_edited = true;
    return true;
}

void TextRowTable::BeginLoad()
{
    m_loadIndex = 0;
}

bool TextRowTable::LoadBatch()
{
    const uint32_t count = m_data.GetTextCount();
    // Each call loads at most BatchSize entries, inserted at their document index. The call
    // returns true only once all entries are loaded, and the rows are sorted then.
    for (uint32_t n = 0; n < BatchSize && m_loadIndex < count; ++n, ++m_loadIndex) {
        auto item = std::make_unique<TextItem>(m_data.GetTextItem(m_loadIndex));
        int row = InsertRow(static_cast<int>(m_loadIndex));
        RecordToRow(row, std::move(item));
    }
    if (m_loadIndex < count)
        return false;
    SortRows();
    return true;
}

void TextRowTable::BeginSave()
{
    // The count at the start lets MarkingModified notice a change in the number of entries.
    m_saveCountAtStart = m_data.GetTextCount();
    m_saveIndex = 0;
    m_saveState = SaveState::WritingRows;
}

TextRowTable::SaveState TextRowTable::SaveStep(const std::function<void()>& setModified)
{
    // Each call does one batch of the current stage and returns the stage reached; the caller
    // repeats until Done. Rows are written only where they differ from the document, then entries
    // beyond the row count are removed, then setModified runs once if anything changed.
    switch (m_saveState) {
    case SaveState::WritingRows:
        for (uint32_t n = 0; n < BatchSize && m_saveIndex < static_cast<uint32_t>(RowCount());
             ++n, ++m_saveIndex) {
            const TextItem* item = RowToRecord(static_cast<int>(m_saveIndex));
            const TextItem* document = m_data.GetTextItemPtr(m_saveIndex);
            if (document == nullptr || CompareTextItems(*document, *item) != 0) {
                m_changed = true;
                m_data.SetTextItem(m_saveIndex, *item);
            }
        }
        if (m_saveIndex >= static_cast<uint32_t>(RowCount()))
            m_saveState = SaveState::RemovingSurplus;
        break;
    case SaveState::RemovingSurplus:
        // Surplus entries are removed from the end, at most BatchSize per call.
        for (uint32_t n = 0; n < BatchSize && m_data.GetTextCount() > m_saveIndex; ++n)
            m_data.RemoveLastTextItem();
        if (m_data.GetTextCount() <= m_saveIndex)
            m_saveState = SaveState::MarkingModified;
        break;
    case SaveState::MarkingModified:
        // A change in count alone also marks the document modified. Deleting the last row, for
        // example, writes nothing but removes one entry.
        if (m_saveCountAtStart != m_saveIndex)
            m_changed = true;
        if (m_changed && setModified)
            setModified();
        m_saveState = SaveState::Done;
        break;
    case SaveState::Idle:
    case SaveState::Done: break;
    }
    return m_saveState;
}

std::optional<PromptMessage> TextRowTable::FinishSave()
{
    // After the save, m_saveIndex is the number of rows written. More than TextLimit gives the
    // message with both numbers; the rows are already saved by then.
    if (m_saveIndex > TextLimit)
        return PromptMessage{FormatNewString(LoadResString(StrId::FatVelaTextLimitReached).c_str(),
                                             int(TextLimit), int(m_saveIndex)),
                             Box::Ok};
    return std::nullopt;
}
