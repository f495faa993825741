/*
 * Keeps the "[TEXT]" table in two forms: the 48-byte records read from the file with their
 * type/address pairs, and the 104-byte items that are edited. ReadSection fills the records and
 * moves the idle-display record into the two idle lines. ApplyDescriptor then builds the items
 * from the records and sorts them. WriteSection and GetDeviceImage each append a temporary idle
 * item built from the idle lines, emit every item, and then remove that item again. SetDescriptor
 * must run before a save, because the hexadecimal flags it sets decide how the address bytes are
 * written.
 */
#include "model/FatText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/AddressText.h"
#include "model/SectionFormat.h"
#include "model/TextLine.h"
#include "platform/Prompt.h"
#include "res/ResString.h"

namespace {

const char kName[] = "[TEXT]";

// Gives the text only up to its first NUL, or the whole text when it has no NUL.
std::string_view UpToNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// The struct is packed, so all 104 bytes are summed with no padding. Subtracting the check byte
// makes the result independent of the stored check byte.
uint8_t ItemCheckByte(const TextItem& item)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&item);
    unsigned sum = 0;
    for (size_t i = 0; i < sizeof item; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum - item.CheckByte);  // the check byte counts as 0
}

int CompareBytes(const void* a, const void* b, size_t n)
{
    return std::memcmp(a, b, n);  // memcmp compares as unsigned bytes
}

// Returns -1, 0 or 1 using only operator<, as the comparison chain below expects.
template <typename T>
int Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// Index byte 0 is not tested. Only address bytes 0,0,0,0,FF identify the idle-display record.
bool DeviceTextRecord::IsIdleRecord() const
{
    return AddressBytes[0] == 0 && AddressBytes[1] == 0 && AddressBytes[2] == 0 && AddressBytes[3] == 0 &&
           AddressBytes[4] == 0xFF;
}

DeviceTextRecord DefaultTextRecord()
{
    DeviceTextRecord r;
    std::memset(&r, 0, sizeof r);
    r.IndexByte = 0xFF;
    r.Line1Mode = 0xFF;
    r.Line2Flag = 0xFF;
    return r;
}

TextItem BuildTextItem(const DeviceTextRecord& record, const DlgInfo& info)
{
    TextItem item;
    std::memset(&item, 0, sizeof item);
    item.Tag = 'T';
    item.IndexByte = record.IndexByte;
    for (int i = 0; i < DlgInfo::ParamCount; ++i) {
        const DlgInfo::AddressParam& param = info.AddressParams[i];
        // The first usable parameter on the detector column supplies the element number. If no
        // parameter matches, the element number stays 0 from the memset.
        if (param.Column == info.DetectorColumn && IsAddressParamUsable(info, i)) {
            item.ElementNumber = static_cast<uint16_t>(AddressPartValue(record, param));
            break;
        }
    }
    item.GroupNumber = AddressGroupNumber(info, record);

    // The entry type is chosen in this order: the idle record gives 200. A byte 3 above 166 is
    // taken as the type itself, so 226 gives TextEntryExternal. Protocol 0 with byte 5 equal to 4
    // gives 242. Anything else gives 199.
    if (record.IsIdleRecord())
        item.EntryType = TextEntryIdle;
    else if (record.Byte(3) > 166)
        item.EntryType = record.Byte(3);
    else if (info.ProtocolNumber == 0 && record.Byte(5) == 4)
        item.EntryType = TextEntryAE;
    else
        item.EntryType = TextEntryZone;
    // The system address is always 0 here. SortTextItems replaces it with the value read from the
    // file.
    item.SystemAddress = 0;
    item.Line1Mode = record.Line1Mode;
    item.Line2Flag = record.Line2Flag;
    std::memcpy(item.Line1, record.Line1, sizeof item.Line1);
    std::memcpy(item.Line2, record.Line2, sizeof item.Line2);
    item.Record = record;
    // The check byte is computed last, so it covers the final contents of every other field,
    // including the embedded record.
    item.CheckByte = ItemCheckByte(item);
    return item;
}

// Compares the fields one after another and returns at the first difference. GroupNumber is
// compared as signed, so negative groups sort before 0. Text and record bytes are compared as
// unsigned bytes.
int CompareTextItems(const TextItem& a, const TextItem& b)
{
    if (int c = Compare<uint16_t>(a.EntryType, b.EntryType))
        return c;
    if (int c = Compare<uint8_t>(a.SystemAddress, b.SystemAddress))
        return c;
    if (int c = Compare<int32_t>(a.GroupNumber, b.GroupNumber))
        return c;
    if (int c = Compare<uint16_t>(a.ElementNumber, b.ElementNumber))
        return c;
    if (int c = Compare<uint8_t>(a.IndexByte, b.IndexByte))
        return c;
    if (int c = Compare<uint8_t>(a.Line1Mode, b.Line1Mode))
        return c;
    if (int c = Compare<uint8_t>(a.Line2Flag, b.Line2Flag))
        return c;
    if (int c = CompareBytes(a.Line1, b.Line1, sizeof a.Line1))
        return c;
    if (int c = CompareBytes(a.Line2, b.Line2, sizeof a.Line2))
        return c;
    return CompareBytes(&a.Record, &b.Record, sizeof a.Record);
}

// The descriptor starts as all zeros, so until SetDescriptor or ApplyDescriptor is called, items
// are built with no usable address parameter.
CFatText::CFatText() : m_defaultRecord(DefaultTextRecord())
{
    std::memset(&m_descriptor, 0, sizeof m_descriptor);
    m_items.reserve(ReservedItems);
}

// Delegating to the default constructor first sets the default record and the reservation, which
// assignment does not copy.
CFatText::CFatText(const CFatText& other) : CFatText()
{
    *this = other;
}

CFatText& CFatText::operator=(const CFatText& other)
{
    if (this == &other)
        return *this;
    m_items = other.m_items;
    m_count = other.m_count;
    m_idleLine1 = other.m_idleLine1;
    m_idleLine2 = other.m_idleLine2;
    m_descriptor = other.m_descriptor;
    return *this;
}

std::string CFatText::GetSectionName() const
{
    return kName;
}

TextItem CFatText::GetTextItem(uint32_t index) const
{
    if (index < m_items.size())
        return m_items[index];
    // An out-of-range index gives an item built from the default record. Its address bytes are all
    // 0, so it is not the idle record and gets type 199.
    return BuildTextItem(m_defaultRecord, m_descriptor);
}

TextItem* CFatText::GetTextItemPtr(uint32_t index)
{
    return index < m_items.size() ? &m_items[index] : nullptr;
}

void CFatText::SetTextItem(uint32_t index, TextItem item)
{
    // Any index at or past the end appends, so with three items an index of 10 lands at index 3.
    if (index < m_items.size())
        m_items[index] = item;
    else
        m_items.push_back(item);
    RefreshCount();
}

bool CFatText::RemoveLastTextItem()
{
    if (m_items.empty())
        return false;
    m_items.pop_back();
    RefreshCount();
    return true;
}

void CFatText::GetDefaultTextRecord(DeviceTextRecord* record) const
{
    if (record)
        *record = m_defaultRecord;
}

void CFatText::ResetTexts()
{
    // The idle lines and the descriptor are kept.
    m_records.clear();
    m_recordTypes.clear();
    m_items.clear();
    m_count = 0;
}

void CFatText::SetIdleLine1(std::string text)
{
    // Longer text is cut to its first 20 characters, the width of a record line.
    m_idleLine1 = text.substr(0, 20);
}

void CFatText::SetIdleLine2(std::string text)
{
    m_idleLine2 = text.substr(0, 20);
}

void CFatText::SetDescriptor(const DlgInfo* info)
{
    if (!info)
        return;
    m_descriptor = *info;
    // For each address byte 1 to 5, the first usable parameter whose byte range covers it decides
    // the format. HexPairs of 1 means hexadecimal. A byte no parameter covers is written in
    // decimal. For example, a parameter on bytes 2 to 3 with HexPairs 1 makes both of those bytes
    // hexadecimal.
    for (int b = 1; b <= 5; ++b) {
        m_hexFlags[b - 1] = false;
        for (const DlgInfo::AddressParam& param : m_descriptor.AddressParams) {
            if (IsAddressParamUsable(param) && param.FirstByte <= b && b <= param.LastByte) {
                m_hexFlags[b - 1] = param.HexPairs == 1;
                break;
            }
        }
    }
}

bool CFatText::ApplyDescriptor(const DlgInfo* info)
{
    if (info) {
        // Items are built with the new descriptor before it replaces the stored one.
        SortTextItems(*info);
        m_descriptor = *info;
    }
    return true;
}

void CFatText::SortTextItems(const DlgInfo& info)
{
    // Items built from the records are appended to the items already present.
    for (size_t i = 0; i < m_records.size(); ++i) {
        TextItem item = BuildTextItem(m_records[i], info);
        // The entry type and system address read from the file replace those chosen by
        // BuildTextItem.
        if (i < m_recordTypes.size()) {
            item.EntryType = static_cast<uint16_t>(m_recordTypes[i].entryType);
            item.SystemAddress = static_cast<uint8_t>(m_recordTypes[i].systemAddress);
        }
        m_items.push_back(item);
    }
    // stable_sort keeps entries that compare equal in their file order.
    auto less = [](const TextItem& a, const TextItem& b) { return CompareTextItems(a, b) < 0; };
    // A file this program wrote holds its entries in order already.
    if (!std::is_sorted(m_items.begin(), m_items.end(), less))
        std::stable_sort(m_items.begin(), m_items.end(), less);
    RefreshCount();
}

uint32_t CFatText::AppendIdleRecord()
{
    // The idle lines are padded to 20 blanks in place, so after a save or an image they keep that
    // padding.
    if (m_idleLine1.size() < 20)
        m_idleLine1.resize(20, ' ');
    if (m_idleLine2.size() < 20)
        m_idleLine2.resize(20, ' ');
    DeviceTextRecord record = m_defaultRecord;
    // Index 254 and address 0,0,0,0,FF are the values IsIdleRecord tests for.
    record.IndexByte = 254;
    std::memset(record.AddressBytes, 0, 4);
    record.AddressBytes[4] = 0xFF;
    record.Line1Mode = 1;
    record.Line2Flag = 1;
    CopyPadded(record.Line1, sizeof record.Line1, m_idleLine1);
    CopyPadded(record.Line2, sizeof record.Line2, m_idleLine2);
    TextItem item = BuildTextItem(record, m_descriptor);
    item.EntryType = TextEntryIdle;
    m_items.push_back(item);
    RefreshCount();
    // The new item is last, so its index is the count minus one.
    return m_count - 1;
}

bool CFatText::WriteSection(CFile& file)
{
    // Resetting the failure first means a successful save clears any failure reported by an
    // earlier one.
    AppendIdleRecord();
    m_writeFailure.reset();
    bool ok = true;
    try {
        // Each line is what "%.3d\t", then per address byte "%#.2x\t" (when
        // hexadecimal) or "%3u\t", then
        // "%4u\t%4u\t@%.20s@%-20.20s  \t\t#%3u,%u\r\n" give; formatted by hand,
        // as printf would take most of a save.
        constexpr size_t MaxLine = 128;
        SectionText text("[TEXT]\t\r\n", m_items.size() * MaxLine + 2);
        char* p = text.End();
        for (const TextItem& item : m_items) {
            const DeviceTextRecord& r = item.Record;
            p = PutDecimal(p, r.IndexByte, 0, 3);
            *p++ = '\t';
            for (int k = 1; k <= 5; ++k) {
                // Hexadecimal bytes use the alternate "0x" form and decimal bytes a width of 3, as
                // the format in the comment above shows.
                p = m_hexFlags[k - 1] ? PutAltHex(p, r.Byte(k), 2) : PutDecimal(p, r.Byte(k), 3);
                *p++ = '\t';
            }
            p = PutDecimal(p, r.Line1Mode, 4);
            *p++ = '\t';
            p = PutDecimal(p, r.Line2Flag, 4);
            p = PutText(p, "\t@");
            p = PutText(p, std::string_view(r.Line1, strnlen(r.Line1, sizeof r.Line1)));
            *p++ = '@';
            const size_t line2 = strnlen(r.Line2, sizeof r.Line2);
            p = PutText(p, std::string_view(r.Line2, line2));
            for (size_t i = line2; i < sizeof r.Line2; ++i)
                *p++ = ' ';
            p = PutText(p, "  \t\t#");
            p = PutDecimal(p, item.EntryType, 3);
            *p++ = ',';
            p = PutDecimal(p, item.SystemAddress, 0);
            p = PutText(p, "\r\n");
        }
        p = PutText(p, "\r\n");
        text.SetEnd(p);
        text.WriteTo(file);
    } catch (const FileException& e) {
        // The error code from the file exception and a resource text are kept as the message, and
        // the method returns false.
        m_writeFailure = {FormatNewString("Error: %d!\n", e.Cause()) +
                              LoadResString(StrId::ErrorWritingTextData),
                          Box::Ok | Box::IconError};
        ok = false;
    }
    // The temporary idle item is removed whether or not the write failed.
    m_items.pop_back();
    RefreshCount();
    return ok;
}

bool CFatText::ReadSection(CFile& file)
{
    // Reading again must give the same data, not the records twice.
    m_records.clear();
    m_recordTypes.clear();
    std::string line;
    TextLineParts parts;
    while (ReadLine(file, line)) {
        // A line starting with '[' belongs to the next section and is handed back.
        if (line[0] == '[') {
            GiveBackLine(file, line);
            break;
        }
        // Lines that do not match the text line pattern are skipped without ending the section.
        if (!MatchTextLine(line, parts))
            continue;

        DeviceTextRecord record;
        std::memset(&record, 0, sizeof record);
        record.IndexByte = static_cast<uint8_t>(DigitsValue(parts.index, 10));
        // Each address byte is read in base 16 or 10, as its own text shows.
        for (int k = 0; k < 5; ++k)
            record.AddressBytes[k] = static_cast<uint8_t>(
                DigitsValue(parts.addressDigits[k], parts.addressHex[k] ? 16 : 10));
        record.Line1Mode = static_cast<uint8_t>(DigitsValue(parts.line1Mode, 10));
        record.Line2Flag = static_cast<uint8_t>(DigitsValue(parts.line2Flag, 10));
        // A text ends at its first NUL, where the writer ends it, and line 2
        // is blank-padded as the writer pads it: a project reads the same
        // before and after it is saved, and entries of one key keep their
        // order.
        CopyPadded(record.Line1, sizeof record.Line1, UpToNul(parts.line1));
        const std::string_view line2 = UpToNul(parts.line2);
        std::memset(record.Line2, ' ', sizeof record.Line2);
        std::memcpy(record.Line2, line2.data(), std::min(line2.size(), sizeof record.Line2));

        uint32_t entryType = 0;
        uint32_t systemAddress = 0;
        if (parts.hasTypeAndAddress) {
            entryType = static_cast<uint32_t>(DigitsValue(parts.entryType, 10));
            unsigned long a = DigitsValue(parts.systemAddress, 10);
            // System addresses above 255 are clamped, so "300" becomes 255.
            systemAddress = a > 255 ? 255 : static_cast<uint32_t>(a);
        }
        // A missing or zero type becomes 199.
        if (entryType == 0)
            entryType = TextEntryZone;

        // The idle record goes to the idle lines, not the records, so the idle item appended at
        // save time is not doubled.
        if (record.IsIdleRecord()) {
            m_idleLine1 = FieldText(record.Line1, sizeof record.Line1);
            m_idleLine2 = FieldText(record.Line2, sizeof record.Line2);
        } else {
            m_records.push_back(record);
            m_recordTypes.push_back({entryType, systemAddress});
        }
    }
    return true;
}

void CFatText::GetDeviceImage(uint8_t* buffer, uint32_t& length)
{
    // With no buffer the room is 0, so nothing is copied and the length comes back as 0.
    uint32_t room = buffer ? length : 0;
    AppendIdleRecord();
    uint32_t written = 0;
    uint32_t items = 0;
    for (const TextItem& item : m_items) {
        // Copying stops at 4010 items or when fewer than 48 bytes of room remain. For example, a
        // length of 480 holds 10 records. Because the idle item is last, it is the first to be
        // dropped when the buffer is full.
        if (items >= MaxImageItems || room - written < sizeof(DeviceTextRecord))
            break;
        const auto* src = reinterpret_cast<const uint8_t*>(&item.Record);
        uint8_t* dst = buffer + written;
        // The first 8 bytes (index, address, modes) are copied raw, and only the 40 text bytes are
        // converted with ToDeviceChar.
        std::memcpy(dst, src, 8);
        for (int i = 8; i < 48; ++i)
            dst[i] = ToDeviceChar(src[i]);
        written += sizeof(DeviceTextRecord);
        ++items;
    }
    m_items.pop_back();
    RefreshCount();
    length = written;
}

// Reads the buffer in 48-byte slots and appends them to the existing items. A partial tail is
// ignored, so a length of 100 reads two slots.
bool CFatText::SetDeviceImage(const uint8_t* buffer, uint32_t length)
{
    for (uint32_t pos = 0; buffer && length - pos >= sizeof(DeviceTextRecord) && pos < length;
         pos += sizeof(DeviceTextRecord)) {
        const uint8_t* src = buffer + pos;
        bool emptySlot = true;
        for (size_t i = 0; i < sizeof(DeviceTextRecord); ++i)
            if (src[i] != 0xFF) {
                emptySlot = false;
                break;
            }
        // A slot of 48 FF bytes is an empty device slot and is skipped.
        if (emptySlot)
            continue;
        DeviceTextRecord record;
        auto* dst = reinterpret_cast<uint8_t*>(&record);
        std::memcpy(dst, src, 8);
        for (int i = 8; i < 48; ++i)
            dst[i] = ToPcChar(src[i]);
        if (record.IsIdleRecord()) {
            m_idleLine1 = FieldText(record.Line1, sizeof record.Line1);
            m_idleLine2 = FieldText(record.Line2, sizeof record.Line2);
        } else {
            // Items are built with the descriptor held at the time of this call.
            m_items.push_back(BuildTextItem(record, m_descriptor));
        }
    }
    RefreshCount();
    return true;
}
