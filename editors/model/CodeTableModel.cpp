/*
 * Keeps the sixteen code entries as rows of column texts, the form the list shows, and turns them
 * back into entries. Load fills every row through RowFromEntry, the setters edit single columns of
 * a row, and Commit rebuilds each entry with EntryFromRow by matching the column texts against the
 * resource texts. Only these texts carry the edited values between Load and Commit. ResetRow frees
 * a row and moves the used rows that follow it up in front of it.
 */
#include "editors/model/CodeTableModel.h"

#include <cctype>
#include <cstdio>

#include "model/Code.h"
#include "model/DatenInterface.h"
#include "res/ResString.h"

namespace {

// Indexed by buzzer mode 0, 1 and 2, and by the three ESPA column states. The values are the flag
// bits those states stand for in CodeFlags.
constexpr int kBuzzerFlags[3] = {0x00, 0x10, 0x20};
constexpr int kEspaFlags[3] = {0x00, 0x40, 0xC0};

int BuzzerModeOfFlags(int32_t flags)
{
    // Bits 4 and 5 of the flags hold the buzzer mode; both set gives -1, and RowFromEntry then
    // leaves the buzzer column empty.
    switch (flags & 0x30) {
    case 0x00: return 0;
    case 0x10: return 1;
    case 0x20: return 2;
    default: return -1;  // no text for bits 4-5 = 3
    }
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

std::string ReplaceNonHex(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        // Lower case is raised first so that "a" counts as a digit; any other character becomes
        // '0', e.g. "1g" gives "10".
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));  // the edits take upper case
        if (!IsHexDigit(c))
            c = '0';
    }
    return out;
}

}

std::string CodeTableModel::HexText(int32_t value, int digits)
{
    char buf[16];
    // The precision sets a minimum digit count: 0x1A with 4 digits gives "001A", and a value wider
    // than `digits` keeps all its digits.
    std::snprintf(buf, sizeof buf, "%.*X", digits, static_cast<unsigned>(value));
    return buf;
}

int32_t CodeTableModel::ParseHex(const std::string& text)
{
    unsigned value = 0;
    // A text with no leading hexadecimal digit reads as 0, so a cleared column stores code 0.
    if (std::sscanf(text.c_str(), "%x", &value) != 1)
        return 0;
    return static_cast<int32_t>(value);
}

CodeTableModel::Row CodeTableModel::RowFromEntry(const CodeEntry& e)
{
    Row row;
    row.text[PanelCode] = HexText(e.PanelCode, 4);
    row.text[InternalCode] = HexText(e.InternalCode, 2);
    const int buzzer = BuzzerModeOfFlags(e.CodeFlags);
    row.text[Buzzer] = buzzer >= 0 ? BuzzerModeText(buzzer) : std::string();
    row.text[Relay] = RelayText(e.CodeFlags & 0x01);
    // The meaning text comes from the low byte of the internal code, not from the stored meaning
    // column.
    row.text[Meaning] = EventTypeName(static_cast<unsigned>(e.InternalCode) & 0xFF);
    row.text[Espa] = EspaModeText(e.CodeFlags);
    row.ledNumber = e.LedNumber;
    row.extra = e.CodeExtra;
    return row;
}

CodeEntry CodeTableModel::EntryFromRow(const Row& row)
{
    int32_t flags = 0;
    // The buzzer match assigns flags rather than ORing into them, so it has to run before the
    // relay and ESPA bits are added. A text that matches no mode leaves bits 4 and 5 clear.
    for (int mode = 0; mode < 3; ++mode)
        if (row.text[Buzzer] == BuzzerModeText(mode))
            flags = kBuzzerFlags[mode];
    if (row.text[Relay] == RelayText(1))
        flags |= 0x01;
    // A text that matches none of the three ESPA texts leaves bits 6 and 7 clear as well. The
    // meaning column is never read back; only the internal code decides it.
    if (row.text[Espa] == EspaModeText(0x00))
        flags &= ~0xC0;
    else if (row.text[Espa] == EspaModeText(0x40))
        flags |= 0x40;
    else if (row.text[Espa] == EspaModeText(0xC0))
        flags |= 0xC0;
    CodeEntry entry;
    entry.PanelCode = ParseHex(row.text[PanelCode]);
    entry.InternalCode = ParseHex(row.text[InternalCode]);
    entry.CodeFlags = flags;
    entry.LedNumber = row.ledNumber;
    entry.CodeExtra = row.extra;
    return entry;
}

void CodeTableModel::Load(DatenInterface& data)
{
    // Entries 0 to 15 are read in order, replacing every row, including its LED number and extra
    // byte.
    for (int j = 0; j < RowCount; ++j)
        m_rows[static_cast<size_t>(j)] = RowFromEntry(data.GetCodeEntry(static_cast<uint8_t>(j)));
}

CodeTableModel::Row* CodeTableModel::RowAt(int row)
{
    // The setters go through this null check, while GetRow and Text use at() and throw
    // std::out_of_range for a bad index.
    return row >= 0 && row < RowCount ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

CodeTableModel::RowState CodeTableModel::GetRowState(int row) const
{
    RowState state;
    const Row& r = GetRow(row);
    state.panelCode = r.text[PanelCode];
    state.internalCode = r.text[InternalCode];
    // Any buzzer text other than those of modes 1 and 2 reports mode 0.
    if (r.text[Buzzer] == BuzzerModeText(1))
        state.buzzerMode = 1;
    else if (r.text[Buzzer] == BuzzerModeText(2))
        state.buzzerMode = 2;
    state.relay = r.text[Relay] == RelayText(1);
    // espaFlags stays -1 unless the column text equals one of the three ESPA texts.
    for (int flags : kEspaFlags)
        if (r.text[Espa] == EspaModeText(flags))
            state.espaFlags = flags;
    return state;
}

void CodeTableModel::SetPanelCodeText(int row, const std::string& text)
{
    if (Row* r = RowAt(row))
        r->text[PanelCode] = text;
}

void CodeTableModel::SetInternalCodeText(int row, const std::string& text)
{
    if (Row* r = RowAt(row))
        r->text[InternalCode] = text;
}

void CodeTableModel::SetMeaningFromCode(int row, int code)
{
    if (Row* r = RowAt(row); r && code >= 0)
        r->text[Meaning] = EventTypeName(static_cast<unsigned>(code));
}

void CodeTableModel::SetBuzzerMode(int row, int mode)
{
    if (Row* r = RowAt(row))
        r->text[Buzzer] = BuzzerModeText(mode);
}

void CodeTableModel::SetRelay(int row, bool on)
{
    if (Row* r = RowAt(row))
        r->text[Relay] = RelayText(on ? 1 : 0);
}

void CodeTableModel::SetEspaFlags(int row, int flags)
{
    if (Row* r = RowAt(row))
        r->text[Espa] = EspaModeText(flags);
}

int CodeTableModel::ResetRow(int row)
{
    Row* r = RowAt(row);
    // An index outside the table changes nothing and comes back as it was.
    if (!r)
        return row;
    r->text[PanelCode] = "FFFF";
    r->text[Meaning] = EventTypeName(255);
    r->text[InternalCode] = "FF";
    r->text[Buzzer] = BuzzerModeText(0);
    r->text[Espa] = EspaModeText(0);
    // A freed entry keeps nothing of the code it had.
    r->ledNumber = 0;
    r->extra = 0;
    // Used rows that follow move up in front of the reset row, in order.
    int current = row;
    for (int k = row + 1; k < RowCount; ++k) {
        const Row& other = m_rows[static_cast<size_t>(k)];
        if (other.text[PanelCode] != "FFFF" || other.text[InternalCode] != "FF") {
            Row moved = other;
            for (int m = k; m > current; --m)
                m_rows[static_cast<size_t>(m)] = m_rows[static_cast<size_t>(m - 1)];
            m_rows[static_cast<size_t>(current)] = moved;
            ++current;
        }
    }
    return current;
}

bool CodeTableModel::Commit(DatenInterface& data) const
{
    bool changed = false;
    for (int c = 0; c < RowCount; ++c) {
        const CodeEntry entry = EntryFromRow(m_rows[static_cast<size_t>(c)]);
        const uint8_t index = static_cast<uint8_t>(c);
        // The stored entry is compared before it is overwritten; all sixteen entries are written
        // whether or not they changed.
        if (!(data.GetCodeEntry(index) == entry))
            changed = true;
        data.SetCodeEntry(index, entry);
    }
    return changed;
}

std::string CodeTableModel::NormalizePanelCode(const std::string& text)
{
    std::string out = ReplaceNonHex(text);
    // Pads to at least four characters and never cuts a longer text: "a" gives "000A".
    while (out.size() < 4)
        out.insert(out.begin(), '0');
    return out;
}

std::string CodeTableModel::NormalizeInternalCode(const std::string& text)
{
    std::string out = ReplaceNonHex(text);
    // Adds at most one zero: "7" gives "07", and a longer text is kept whole.
    if (out.size() < 2)
        out.insert(out.begin(), '0');
    return out;
}
