// Conversion of one text entry between its project form (TextItem) and its
// image form (the 56-byte text record).

#include <cstring>

#include "contract/DlgInfo.h"
#include "model/DatenInterface.h"
#include "model/FatText.h"
#include "plugins/interpreter/ExportImportInterpreter.h"
#include "transfer/KdfRecords.h"

// Converts one text entry between its project form and its 56-byte image form. ToKdfTextRecord
// starts from a byte copy of the item's first 56 bytes and then overwrites the fields that come
// from the item's device record. FromKdfTextRecord goes the other way: it builds a device record
// on top of the project defaults, turns it into an item, and then lays the record's bytes over the
// item's start. The assertion pins the layout that both copies rely on: the item begins with those
// 56 bytes, and its device record follows right after them.
static_assert(sizeof(TKDTextBytes) == 56 && offsetof(TextItem, Record) == 56,
              "a text item starts with a text record");

TKDTextBytes* ExportImportInterpreter::ToKdfTextRecord(TKDTextBytes* record, const TextItem* item,
                                                       DatenInterface* data)
{
    std::memcpy(static_cast<void*>(record), item, sizeof(TKDTextBytes));
    const DeviceTextRecord& r = item->Record;
    record->indexByte = r.IndexByte;
    // The first three address bytes are packed high byte first, so bytes 01 02 03 give 0x010203.
    record->addressValue = (uint32_t(r.AddressBytes[0]) << 16) | (uint32_t(r.AddressBytes[1]) << 8) |
                           r.AddressBytes[2];
    const uint8_t byte4 = r.AddressBytes[3];
    // Byte 4 up to 166 is a sub-number. A larger value, such as 198, becomes the entry type, and
    // the sub-number is then 0.
    if (byte4 <= 166) {
        record->subNumber = byte4;
    } else {
        record->subNumber = 0;
        record->entryType = byte4;
    }
    record->line1Mode = r.Line1Mode;
    record->line2Flag = r.Line2Flag;
    std::memcpy(record->line1, r.Line1, 20);
    std::memcpy(record->line2, r.Line2, 20);
    return record;
}

TextItem* ExportImportInterpreter::FromKdfTextRecord(TextItem* item, const TKDTextBytes* record,
                                                     DatenInterface* data)
{
    DeviceTextRecord r;
    data->GetDefaultTextRecord(&r);
    r.IndexByte = record->indexByte;
    const uint32_t address = record->addressValue;
    r.AddressBytes[0] = uint8_t(address >> 16);
    r.AddressBytes[1] = uint8_t(address >> 8);
    r.AddressBytes[2] = uint8_t(address);
    const uint16_t type = record->entryType;
    const bool standard = IsStandardEntryType(type);
    // Reverses the split above: a non-standard entry type travels back in address byte 4, and a
    // standard one gives its sub-number.
    r.AddressBytes[3] = standard ? uint8_t(uint16_t(record->subNumber)) : uint8_t(type);
    r.Line1Mode = record->line1Mode;
    r.Line2Flag = record->line2Flag;
    std::memcpy(r.Line1, record->line1, 20);
    std::memcpy(r.Line2, record->line2, 20);

    // Stands in when there is no descriptor, so BuildTextItem always receives a value.
    DlgInfo none{};
    const DlgInfo* info = data->GetDescriptor();
    *item = BuildTextItem(r, info != nullptr ? *info : none);
    // Runs after the assignment so that the record's own 56 bytes replace whatever BuildTextItem
    // put there. Swapping the two lines would lose them.
    std::memcpy(static_cast<void*>(item), record, sizeof(TKDTextBytes));
    // A non-standard type is kept as a zone entry; its real type is in address byte 4.
    item->EntryType = standard ? type : uint16_t(TextEntryZone);
    return item;
}
