#pragma once
// The text table section "[TEXT]": the customer texts of the addressed panel
// elements, with the two idle display lines. Texts are kept as the 48-byte
// records of the file and device, and as the 104-byte items that editors, the
// report and the interpreter work with.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contract/DlgInfo.h"
#include "model/DataPool.h"
#include "platform/Prompt.h"

#pragma pack(push, 1)
struct DeviceTextRecord {
    uint8_t IndexByte;        // 254 marks the idle-display record
    uint8_t AddressBytes[5];  // record bytes 1 to 5
    uint8_t Line1Mode;
    uint8_t Line2Flag;
    char Line1[20];
    char Line2[20];

    // Record byte k (0 to 5): 0 is the index byte, 1 to 5 the address bytes.
    uint8_t Byte(int k) const { return k == 0 ? IndexByte : AddressBytes[k - 1]; }
    bool IsIdleRecord() const;
    bool operator==(const DeviceTextRecord&) const = default;
};

enum TextEntryType : uint16_t {
    TextEntryZone = 199,
    TextEntryIdle = 200,
    TextEntryExternal = 226,
    TextEntryAE = 242,
    TextEntryOutput = 243,
    TextEntryInput = 244,
};

struct TextItem {
    uint8_t Tag;           // 'T'
    uint16_t RecordIndex;  // set by the interpreter
    uint8_t IndexByte;
    uint16_t ElementNumber;
    int32_t GroupNumber;
    uint16_t EntryType;  // TextEntryType
    uint8_t SystemAddress;
    uint8_t Line1Mode;
    uint8_t Line2Flag;
    char Line1[20];
    char Line2[20];
    uint8_t CheckByte;  // sum of the 104 bytes, this one counted as 0
    DeviceTextRecord Record;
};
#pragma pack(pop)

static_assert(sizeof(DeviceTextRecord) == 48);
static_assert(offsetof(DeviceTextRecord, IndexByte) == 0);
static_assert(offsetof(DeviceTextRecord, AddressBytes) == 1);
static_assert(offsetof(DeviceTextRecord, Line1Mode) == 6);
static_assert(offsetof(DeviceTextRecord, Line2Flag) == 7);
static_assert(offsetof(DeviceTextRecord, Line1) == 8);
static_assert(offsetof(DeviceTextRecord, Line2) == 28);

static_assert(sizeof(TextItem) == 104);
static_assert(offsetof(TextItem, Tag) == 0);
static_assert(offsetof(TextItem, RecordIndex) == 1);
static_assert(offsetof(TextItem, IndexByte) == 3);
static_assert(offsetof(TextItem, ElementNumber) == 4);
static_assert(offsetof(TextItem, GroupNumber) == 6);
static_assert(offsetof(TextItem, EntryType) == 10);
static_assert(offsetof(TextItem, SystemAddress) == 12);
static_assert(offsetof(TextItem, Line1Mode) == 13);
static_assert(offsetof(TextItem, Line2Flag) == 14);
static_assert(offsetof(TextItem, Line1) == 15);
static_assert(offsetof(TextItem, Line2) == 35);
static_assert(offsetof(TextItem, CheckByte) == 55);
static_assert(offsetof(TextItem, Record) == 56);

// The default record: FF 00 00 00 00 00 FF FF and 40 zero bytes.
DeviceTextRecord DefaultTextRecord();

// Builds the item of a record with the address parameters of `info`.
TextItem BuildTextItem(const DeviceTextRecord& record, const DlgInfo& info);
// Sort order of the text table: entry type, system address, group, element,
// index byte, line modes, lines, whole record. Negative, 0 or positive.
int CompareTextItems(const TextItem& a, const TextItem& b);

class CFatText : public CDataPool {
public:
    // Room the item list takes when it is made (not a limit).
    static constexpr uint32_t ReservedItems = 40100;
    static constexpr uint32_t MaxImageItems = 4010;

    CFatText();
    CFatText(const CFatText& other);
    // Copies the items with their count, the idle lines and the descriptor
    // copy; not the records read from the file.
    CFatText& operator=(const CFatText& other);

    bool ReadSection(CFile& file) override;
    // A file error is caught: the items stay as they were, and WriteFailure
    // tells it.
    bool WriteSection(CFile& file) override;
    const PromptMessage* WriteFailure() const override { return m_writeFailure ? &*m_writeFailure : nullptr; }
    std::string GetSectionName() const override;
    void GetDeviceImage(uint8_t* buffer, uint32_t& length) override;
    bool SetDeviceImage(const uint8_t* buffer, uint32_t length) override;

    uint32_t GetTextCount() const { return static_cast<uint32_t>(m_items.size()); }
    TextItem GetTextItem(uint32_t index) const;
    TextItem* GetTextItemPtr(uint32_t index);
    void SetTextItem(uint32_t index, TextItem item);
    bool RemoveLastTextItem();
    void GetDefaultTextRecord(DeviceTextRecord* record) const;
    void ResetTexts();

    std::string* GetIdleLine1Ptr() { return &m_idleLine1; }
    std::string GetIdleLine1() const { return m_idleLine1; }
    std::string* GetIdleLine2Ptr() { return &m_idleLine2; }
    std::string GetIdleLine2() const { return m_idleLine2; }
    void SetIdleLine1(std::string text);
    void SetIdleLine2(std::string text);

    // Before a save: keeps the descriptor and takes the hexadecimal flags of
    // the five address bytes from it.
    void SetDescriptor(const DlgInfo* info);
    // After a load: builds and sorts the items from the records read, then
    // keeps the descriptor. Always true.
    bool ApplyDescriptor(const DlgInfo* info);
    void SortTextItems(const DlgInfo& info);
    // Appends the idle-display item; returns its index.
    uint32_t AppendIdleRecord();

    const DlgInfo& Descriptor() const { return m_descriptor; }
    bool IsHexByte(int addressByte) const { return m_hexFlags[addressByte - 1]; }
    size_t RecordCount() const { return m_records.size(); }

private:
    struct TypeAndAddress {
        uint32_t entryType;
        uint32_t systemAddress;
    };

    void RefreshCount() { m_count = static_cast<uint32_t>(m_items.size()); }

    std::vector<DeviceTextRecord> m_records;
    std::vector<TypeAndAddress> m_recordTypes;
    std::vector<TextItem> m_items;
    uint32_t m_count = 0;
    std::string m_idleLine1;
    std::string m_idleLine2;
    DeviceTextRecord m_defaultRecord;
    DlgInfo m_descriptor;
    bool m_hexFlags[5] = {false, false, false, false, false};
    std::optional<PromptMessage> m_writeFailure;
};
