/*
 * Describes every record as a byte layout whose size and field offsets the static_asserts below
 * fix, with the tag byte first and the check byte last. TKDRecord puts a layout under a record
 * object and adds KeptBytes for device bytes beyond kSize. FieldBytes gives exactly the layout
 * bytes and never the kept ones. The header types describe the 15 fixed bytes, the 9-byte
 * directory entries and the bytes kept up to the check byte. KdfKnownRecordSize links each tag to
 * its layout size, so every layout is added in step with that table.
 */
#pragma once
// The records of the customer-data image: one byte layout per tag, from the
// tag letter to the check byte, and the in-memory record objects that add the
// bytes a device sent beyond the size known here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "transfer/KdfBytes.h"

// Bytes a device record carries beyond the known size of its tag. Copies of
// a record share them; the last copy releases them.
class KeptBytes {
public:
    // Keeps a copy of `count` bytes; no bytes (or a count of 0) leaves the
    // buffer empty.
    void Set(const uint8_t* bytes, size_t count);
    // Frees only this record's share; copies that share the same bytes keep them.
    void Clear() { m_bytes.reset(); }
    // An empty pointer counts as zero bytes, so callers need not test for null.
    size_t size() const { return m_bytes ? m_bytes->size() : 0; }
    bool empty() const { return size() == 0; }
    const uint8_t* data() const { return m_bytes ? m_bytes->data() : nullptr; }
    // The number of records sharing these bytes: 0 when nothing is kept, 2 after one copy of a
    // record with kept bytes.
    long use_count() const { return m_bytes.use_count(); }

private:
    // Null whenever nothing is kept. The vector is const, so sharing it between copies never lets
    // one copy change another's bytes.
    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
};

// ---- byte layouts ---------------------------------------------------------

struct TKDAllgemeinBytes {
    // The fields add up to exactly kSize bytes: 1 + 2 + 63 + 2 + 1 + 1 + 4 + 3 + 1 = 78. The
    // asserts below check that total and every offset, which holds only because Le16 and Le32 add
    // no padding.
    static constexpr char kTag = 'S';
    static constexpr size_t kSize = 78;
    uint8_t tag = 'S';
    Le16 index;
    uint8_t config[63] = {};  // ConfigRecord bytes 0 to 62
    // A set of the KdfOption bits below, at record offset 66.
    Le16 optionFlags;
    uint8_t panelCount = 0;
    uint8_t systemAddress = 0;
    Le32 fbfOptions;
    uint8_t digits[3] = {};
    uint8_t check = 0;
};

// Option bits of TKDAllgemeinBytes::optionFlags.
namespace KdfOption {
// Bits 0x0002, 0x0020 to 0x4000 have no name here.
constexpr uint16_t ShowSystemAddress = 0x0001;
constexpr uint16_t TextsGetSystemAddress = 0x0004;
constexpr uint16_t LeadingZeros = 0x0008;
constexpr uint16_t KeepOwnRepresentation = 0x0010;
constexpr uint16_t FirstSioUsed = 0x8000;
}

// 1 + 2 + 2 + 2 + 1 + 1 + 2 + 1 + 1 + 1 = 11 bytes, the size the downloader's minimum table also
// demands for 'C'.
struct TKDCodeBytes {
    static constexpr char kTag = 'C';
    static constexpr size_t kSize = 11;
    uint8_t tag = 'C';
    Le16 index;  // the panel code again
    Le16 panelCode;
    uint8_t eventCode = 0;
    uint8_t flags = 0;
    uint8_t led[2] = {};
    uint8_t fifth = 0;
    uint8_t check = 0;
};

// 56 bytes, 40 of them the two 20-byte display lines at offsets 15 and 35.
struct TKDTextBytes {
    static constexpr char kTag = 'T';
    static constexpr size_t kSize = 56;
    uint8_t tag = 'T';
    Le16 index;
    // A single byte at offset 3, separate from the two-byte index at offset 1; kKdfMainImageText
    // below is one of its values.
    uint8_t indexByte = 0;
    Le16 subNumber;
    Le32 addressValue;
    Le16 entryType;
    uint8_t systemAddress = 0;
    uint8_t line1Mode = 0;
    uint8_t line2Flag = 0;
    uint8_t line1[20] = {};
    uint8_t line2[20] = {};
    uint8_t check = 0;
};

// Index byte of a text that stays in the main image when the device has
// extension memory.
constexpr uint8_t kKdfMainImageText = 0xFD;

// One display character: the code it replaces and eight row bytes of its bitmap, 13 bytes in all.
struct TKDCharBytes {
    static constexpr char kTag = 'Z';
    static constexpr size_t kSize = 13;
    uint8_t tag = 'Z';
    Le16 index;
    uint8_t displayCode = 0;
    uint8_t rows[8] = {};
    uint8_t check = 0;
};

// Has no index field; the display code sits right after the tag at offset 1.
struct TKDCharMapBytes {
    static constexpr char kTag = 'V';
    static constexpr size_t kSize = 5;
    uint8_t tag = 'V';
    Le16 displayCode;
    uint8_t pcChar = 0;
    uint8_t check = 0;
};

// System texts ('D') and event-code texts ('X') share one layout.
template <char Tag>
struct TKDNamedTextBytes {
    // 'D' and 'X' records differ only in the tag byte. Both are 25 bytes: tag, index, 20 text
    // bytes, a zero byte, check.
    static constexpr char kTag = Tag;
    static constexpr size_t kSize = 25;
    uint8_t tag = Tag;
    Le16 index;
    // A fixed 20-byte field; text is not terminated here when it fills all 20 bytes.
    uint8_t text[20] = {};
    uint8_t zero = 0;
    uint8_t check = 0;
};
using TKDLexorBytes = TKDNamedTextBytes<'D'>;
using TKDCodeTextBytes = TKDNamedTextBytes<'X'>;

// 81 text bytes per record. The downloader allots one info record per started 80 characters of the
// project comment.
struct TKDInfoBytes {
    static constexpr char kTag = 'I';
    static constexpr size_t kSize = 85;
    uint8_t tag = 'I';
    Le16 index;
    uint8_t text[81] = {};
    uint8_t check = 0;
};

// 29 bytes; at offsets 3 to 5 the first line's values come in the order 3, 2, 1, as the asserts
// record.
struct TKDUeberwachungBytes {
    static constexpr char kTag = 'U';
    static constexpr size_t kSize = 29;
    uint8_t tag = 'U';
    Le16 index;
    uint8_t line1Value3 = 0;
    uint8_t line1Value2 = 0;
    uint8_t line1Value1 = 0;
    // A default-made record carries 40, 1 and 5 in these three bytes rather than zeros.
    uint8_t line1Value4 = 40;
    uint8_t line1Value5 = 1;
    uint8_t line1Value6 = 5;
    uint8_t line2Value1 = 0;
    Le32 line2Value2;
    Le32 line2Value3;
    // Five two-byte values at offsets 18 to 27, just ahead of the check byte at 28.
    Le16 line3[5];
    uint8_t check = 0;
};

// 9 bytes: tag, index, one logic byte, a four-byte function value, check.
struct TKDOutputBytes {
    static constexpr char kTag = 'O';
    static constexpr size_t kSize = 9;
    uint8_t tag = 'O';
    Le16 index;
    uint8_t logic = 0;
    Le32 function;
    uint8_t check = 0;
};

// 21 bytes; the downloader adds one of these records per CSio entry.
struct TKDSioBytes {
    static constexpr char kTag = 'R';
    static constexpr size_t kSize = 21;
    uint8_t tag = 'R';
    Le16 index;
    uint8_t kind = 0;
    Le32 baud;
    uint8_t dataBits = 0;
    uint8_t parity = 0;
    uint8_t stopBits = 0;
    uint8_t following = 0;
    Le32 port;
    Le32 last;
    uint8_t check = 0;
};

// 43 bytes, with zero-filled spans at offsets 5 and 11 around the four-byte kind.
struct TKDGSMBytes {
    static constexpr char kTag = 'G';
    static constexpr size_t kSize = 43;
    uint8_t tag = 'G';
    Le16 index;
    Le16 code;
    Le16 zero1;
    Le32 kind;
    uint8_t zero2[7] = {};
    uint8_t text[24] = {};
    uint8_t check = 0;
};

// Kinds of TKDGSMBytes::kind; the two fixed records carry code 0x00FF.
namespace KdfGsmKind {
// The values TKDGSMBytes::kind takes, stored in its four-byte field.
constexpr uint32_t EventCode = 0;
constexpr uint32_t SimPin = 1;
constexpr uint32_t SmsCentre = 2;
}
// The code field value of the two fixed GSM records, as opposed to an event code.
constexpr uint16_t kKdfGsmFixedCode = 0x00FF;

// 16 bytes; the four reserved bytes at offset 11 come just before the check byte.
struct TKDEspaBytes {
    static constexpr char kTag = 'K';
    static constexpr size_t kSize = 16;
    uint8_t tag = 'K';
    Le16 index;
    Le16 flags;
    uint8_t station1 = 0;
    uint8_t station2 = 0;
    Le16 minDelay;
    Le16 maxWait;
    Le32 reserved;
    uint8_t check = 0;
};

// Unlike the other layouts it has no index: the panel id takes offsets 1 and 2.
struct TKDSysAddressBytes {
    static constexpr char kTag = 'a';
    static constexpr size_t kSize = 6;
    uint8_t tag = 'a';
    Le16 panelId;
    Le16 systemAddress;
    uint8_t check = 0;
};

// 1 + 2 + 3075 + 1 = 3079 bytes, the largest layout here.
struct TKDCharSetBytes {
    static constexpr char kTag = 'c';
    static constexpr size_t kSize = 3079;
    static constexpr size_t kDataSize = 3075;
    uint8_t tag = 'c';
    Le16 index;
    uint8_t data[kDataSize] = {};
    uint8_t check = 0;
};

// 1 + 2 + 768 + 1 = 772 bytes. Only the first kDefaultPictureSize of the 768 logo bytes come from
// the built-in picture.
struct TKDLogoBytes {
    static constexpr char kTag = 'i';
    static constexpr size_t kSize = 772;
    static constexpr size_t kLogoSize = 768;
    static constexpr size_t kDefaultPictureSize = 396;
    // A user-written default constructor keeps copy and assignment trivial, so the
    // trivially-copyable assert in TKDRecord still holds.
    TKDLogoBytes();  // carries the built-in picture
    uint8_t tag = 'i';
    Le16 index;
    uint8_t logo[kLogoSize] = {};
    uint8_t check = 0;
};

// The built-in logo picture of a new logo record.
extern const uint8_t kKdfDefaultLogo[TKDLogoBytes::kDefaultPictureSize];

// Fails the build with the message "Type::field" when a field is not at its device offset.
#define KDF_ASSERT_LAYOUT(T, field, off) static_assert(offsetof(T, field) == (off), #T "::" #field)

// sizeof equal to kSize rules out padding anywhere. With a Le16 at the odd offset 1, it also
// proves that Le16 and Le32 are byte-aligned.
static_assert(sizeof(TKDAllgemeinBytes) == TKDAllgemeinBytes::kSize);
KDF_ASSERT_LAYOUT(TKDAllgemeinBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDAllgemeinBytes, config, 3);
// config starts at offset 3, so config[7] is record byte 10, the protocol number.
static_assert(offsetof(TKDAllgemeinBytes, config) + 7 == 10, "protocol number at offset 10");
KDF_ASSERT_LAYOUT(TKDAllgemeinBytes, optionFlags, 66);
KDF_ASSERT_LAYOUT(TKDAllgemeinBytes, panelCount, 68);
KDF_ASSERT_LAYOUT(TKDAllgemeinBytes, systemAddress, 69);
KDF_ASSERT_LAYOUT(TKDAllgemeinBytes, fbfOptions, 70);
KDF_ASSERT_LAYOUT(TKDAllgemeinBytes, digits, 74);
KDF_ASSERT_LAYOUT(TKDAllgemeinBytes, check, 77);

static_assert(sizeof(TKDCodeBytes) == TKDCodeBytes::kSize);
KDF_ASSERT_LAYOUT(TKDCodeBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDCodeBytes, panelCode, 3);
KDF_ASSERT_LAYOUT(TKDCodeBytes, eventCode, 5);
KDF_ASSERT_LAYOUT(TKDCodeBytes, flags, 6);
KDF_ASSERT_LAYOUT(TKDCodeBytes, led, 7);
KDF_ASSERT_LAYOUT(TKDCodeBytes, fifth, 9);
KDF_ASSERT_LAYOUT(TKDCodeBytes, check, 10);

static_assert(sizeof(TKDTextBytes) == TKDTextBytes::kSize);
KDF_ASSERT_LAYOUT(TKDTextBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDTextBytes, indexByte, 3);
KDF_ASSERT_LAYOUT(TKDTextBytes, subNumber, 4);
KDF_ASSERT_LAYOUT(TKDTextBytes, addressValue, 6);
KDF_ASSERT_LAYOUT(TKDTextBytes, entryType, 10);
KDF_ASSERT_LAYOUT(TKDTextBytes, systemAddress, 12);
KDF_ASSERT_LAYOUT(TKDTextBytes, line1Mode, 13);
KDF_ASSERT_LAYOUT(TKDTextBytes, line2Flag, 14);
KDF_ASSERT_LAYOUT(TKDTextBytes, line1, 15);
KDF_ASSERT_LAYOUT(TKDTextBytes, line2, 35);
KDF_ASSERT_LAYOUT(TKDTextBytes, check, 55);

static_assert(sizeof(TKDCharBytes) == TKDCharBytes::kSize);
KDF_ASSERT_LAYOUT(TKDCharBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDCharBytes, displayCode, 3);
KDF_ASSERT_LAYOUT(TKDCharBytes, rows, 4);
KDF_ASSERT_LAYOUT(TKDCharBytes, check, 12);

static_assert(sizeof(TKDCharMapBytes) == TKDCharMapBytes::kSize);
KDF_ASSERT_LAYOUT(TKDCharMapBytes, displayCode, 1);
KDF_ASSERT_LAYOUT(TKDCharMapBytes, pcChar, 3);
KDF_ASSERT_LAYOUT(TKDCharMapBytes, check, 4);

static_assert(sizeof(TKDLexorBytes) == TKDLexorBytes::kSize);
KDF_ASSERT_LAYOUT(TKDLexorBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDLexorBytes, text, 3);
KDF_ASSERT_LAYOUT(TKDLexorBytes, zero, 23);
KDF_ASSERT_LAYOUT(TKDLexorBytes, check, 24);
// Same template as TKDLexorBytes, so the Lexor offset checks cover it and only its size is checked
// again.
static_assert(sizeof(TKDCodeTextBytes) == TKDCodeTextBytes::kSize);

static_assert(sizeof(TKDInfoBytes) == TKDInfoBytes::kSize);
KDF_ASSERT_LAYOUT(TKDInfoBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDInfoBytes, text, 3);
KDF_ASSERT_LAYOUT(TKDInfoBytes, check, 84);

static_assert(sizeof(TKDUeberwachungBytes) == TKDUeberwachungBytes::kSize);
KDF_ASSERT_LAYOUT(TKDUeberwachungBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDUeberwachungBytes, line1Value3, 3);
KDF_ASSERT_LAYOUT(TKDUeberwachungBytes, line1Value2, 4);
KDF_ASSERT_LAYOUT(TKDUeberwachungBytes, line1Value1, 5);
KDF_ASSERT_LAYOUT(TKDUeberwachungBytes, line1Value4, 6);
KDF_ASSERT_LAYOUT(TKDUeberwachungBytes, line1Value5, 7);
KDF_ASSERT_LAYOUT(TKDUeberwachungBytes, line1Value6, 8);
KDF_ASSERT_LAYOUT(TKDUeberwachungBytes, line2Value1, 9);
KDF_ASSERT_LAYOUT(TKDUeberwachungBytes, line2Value2, 10);
KDF_ASSERT_LAYOUT(TKDUeberwachungBytes, line2Value3, 14);
KDF_ASSERT_LAYOUT(TKDUeberwachungBytes, line3, 18);
KDF_ASSERT_LAYOUT(TKDUeberwachungBytes, check, 28);

static_assert(sizeof(TKDOutputBytes) == TKDOutputBytes::kSize);
KDF_ASSERT_LAYOUT(TKDOutputBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDOutputBytes, logic, 3);
KDF_ASSERT_LAYOUT(TKDOutputBytes, function, 4);
KDF_ASSERT_LAYOUT(TKDOutputBytes, check, 8);

static_assert(sizeof(TKDSioBytes) == TKDSioBytes::kSize);
KDF_ASSERT_LAYOUT(TKDSioBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDSioBytes, kind, 3);
KDF_ASSERT_LAYOUT(TKDSioBytes, baud, 4);
KDF_ASSERT_LAYOUT(TKDSioBytes, dataBits, 8);
KDF_ASSERT_LAYOUT(TKDSioBytes, parity, 9);
KDF_ASSERT_LAYOUT(TKDSioBytes, stopBits, 10);
KDF_ASSERT_LAYOUT(TKDSioBytes, following, 11);
KDF_ASSERT_LAYOUT(TKDSioBytes, port, 12);
KDF_ASSERT_LAYOUT(TKDSioBytes, last, 16);
KDF_ASSERT_LAYOUT(TKDSioBytes, check, 20);

static_assert(sizeof(TKDGSMBytes) == TKDGSMBytes::kSize);
KDF_ASSERT_LAYOUT(TKDGSMBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDGSMBytes, code, 3);
KDF_ASSERT_LAYOUT(TKDGSMBytes, zero1, 5);
KDF_ASSERT_LAYOUT(TKDGSMBytes, kind, 7);
KDF_ASSERT_LAYOUT(TKDGSMBytes, zero2, 11);
KDF_ASSERT_LAYOUT(TKDGSMBytes, text, 18);
KDF_ASSERT_LAYOUT(TKDGSMBytes, check, 42);

static_assert(sizeof(TKDEspaBytes) == TKDEspaBytes::kSize);
KDF_ASSERT_LAYOUT(TKDEspaBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDEspaBytes, flags, 3);
KDF_ASSERT_LAYOUT(TKDEspaBytes, station1, 5);
KDF_ASSERT_LAYOUT(TKDEspaBytes, station2, 6);
KDF_ASSERT_LAYOUT(TKDEspaBytes, minDelay, 7);
KDF_ASSERT_LAYOUT(TKDEspaBytes, maxWait, 9);
KDF_ASSERT_LAYOUT(TKDEspaBytes, reserved, 11);
KDF_ASSERT_LAYOUT(TKDEspaBytes, check, 15);

static_assert(sizeof(TKDSysAddressBytes) == TKDSysAddressBytes::kSize);
KDF_ASSERT_LAYOUT(TKDSysAddressBytes, panelId, 1);
KDF_ASSERT_LAYOUT(TKDSysAddressBytes, systemAddress, 3);
KDF_ASSERT_LAYOUT(TKDSysAddressBytes, check, 5);

static_assert(sizeof(TKDCharSetBytes) == TKDCharSetBytes::kSize);
KDF_ASSERT_LAYOUT(TKDCharSetBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDCharSetBytes, data, 3);
KDF_ASSERT_LAYOUT(TKDCharSetBytes, check, 3078);

static_assert(sizeof(TKDLogoBytes) == TKDLogoBytes::kSize);
KDF_ASSERT_LAYOUT(TKDLogoBytes, index, 1);
KDF_ASSERT_LAYOUT(TKDLogoBytes, logo, 3);
KDF_ASSERT_LAYOUT(TKDLogoBytes, check, 771);

// ---- record objects -------------------------------------------------------

// A record: its fields in record layout plus the kept extra bytes.
template <class Bytes>
struct TKDRecord : Bytes {
    using Layout = Bytes;
    // FieldBytes reinterprets the layout as raw bytes, which needs a standard-layout, trivially
    // copyable type. TKDRecord itself is neither, because of kept.
    static_assert(std::is_standard_layout_v<Bytes> && std::is_trivially_copyable_v<Bytes>);
    // Lives in the derived part, outside the layout, so it never falls within the kSize bytes that
    // FieldBytes spans.
    KeptBytes kept;

    // Goes through the base-class reference: the base need not sit at offset 0 of a
    // non-standard-layout TKDRecord.
    Bytes& Fields() { return *this; }
    const Bytes& Fields() const { return *this; }
    // Points at the first of kSize layout bytes of the base subobject.
    const uint8_t* FieldBytes() const { return reinterpret_cast<const uint8_t*>(&Fields()); }
    uint8_t* FieldBytes() { return reinterpret_cast<uint8_t*>(&Fields()); }
};

using TKDAllgemein = TKDRecord<TKDAllgemeinBytes>;
using TKDCode = TKDRecord<TKDCodeBytes>;
using TKDText = TKDRecord<TKDTextBytes>;
using TKDLexor = TKDRecord<TKDLexorBytes>;
using TKDCodeText = TKDRecord<TKDCodeTextBytes>;
using TKDInfo = TKDRecord<TKDInfoBytes>;
using TKDUeberwachung = TKDRecord<TKDUeberwachungBytes>;
using TKDOutput = TKDRecord<TKDOutputBytes>;
using TKDSio = TKDRecord<TKDSioBytes>;
using TKDGSM = TKDRecord<TKDGSMBytes>;
using TKDEspa = TKDRecord<TKDEspaBytes>;
using TKDSysAddress = TKDRecord<TKDSysAddressBytes>;
using TKDCharSet = TKDRecord<TKDCharSetBytes>;
using TKDLogo = TKDRecord<TKDLogoBytes>;

// A special display character; it also knows the PC character its display
// code stands for (not part of the record bytes).
struct TKDChar : TKDRecord<TKDCharBytes> {
    // Outside the record bytes because it belongs to the derived struct, not to the layout base.
    uint8_t pcChar = 0;
};

// The PC character of one display code. It never carries extra bytes.
struct TKDCharMap : TKDCharMapBytes {
    using Layout = TKDCharMapBytes;
    // TKDCharMap adds no data members, so it stays standard layout and this points at its 5 layout
    // bytes.
    const uint8_t* FieldBytes() const { return reinterpret_cast<const uint8_t*>(this); }
    uint8_t* FieldBytes() { return reinterpret_cast<uint8_t*>(this); }
};

// A record some devices carry; kept from a read-back, never filled or
// encoded. Bytes 10 to 18 of the device record are not kept.
struct TKDADChannel {
    // The fields hold 1 + 8 + 1 + 8 + 2 + 1 = 21 of the 30 device bytes; the 9 missing are bytes
    // 10 to 18. The downloader's table also demands 30 bytes for 'A'.
    static constexpr char kTag = 'A';
    static constexpr size_t kSize = 30;
    uint8_t tag = 'A';
    uint8_t block1[8] = {};
    uint8_t keptByte = 0;
    uint8_t block2[8] = {};
    Le16 value;
    uint8_t check = 0;  // always 0 in the object
    // Device bytes past the 30 known ones, as for the other records.
    KeptBytes kept;
};

// The records of a directory entry whose tag has no decoder, kept as read.
struct KdfRawSection {
    // The widths match the directory entry's count and record size.
    uint8_t tag = 0;
    uint16_t count = 0;
    uint16_t recordSize = 0;
    // For example, count 4 with recordSize 11 keeps 44 bytes.
    std::vector<uint8_t> bytes;  // count x recordSize
};

// ---- header ---------------------------------------------------------------

struct KdfDirectoryEntry {
    // 9 bytes per entry: tag, two-byte count, two-byte record size, four-byte offset.
    // MinimumLength counts 9 per entry to match.
    uint8_t tag = 0;
    Le16 count;
    Le16 recordSize;
    Le32 offset;
};
static_assert(sizeof(KdfDirectoryEntry) == 9);
KDF_ASSERT_LAYOUT(KdfDirectoryEntry, count, 1);
KDF_ASSERT_LAYOUT(KdfDirectoryEntry, recordSize, 3);
KDF_ASSERT_LAYOUT(KdfDirectoryEntry, offset, 5);

// The 15 fixed bytes at the start of the header.
struct TKDHeaderFixed {
    // Two bytes at offset 0, ahead of the identifier at offset 2.
    Le16 length;
    // Exactly the eight characters of kKdfIdent, with no terminator; identEnd follows at offset
    // 10.
    char ident[8] = {};
    uint8_t identEnd = 0;
    uint8_t minorVersion = 0;
    uint8_t majorVersion = 0;
    // Header byte 13; the downloader reads it as header[13] and refuses a device header with fewer
    // than 16 entries.
    uint8_t entryCount = 0;
    uint8_t reserved = 0;
};
static_assert(sizeof(TKDHeaderFixed) == 15);
KDF_ASSERT_LAYOUT(TKDHeaderFixed, ident, 2);
KDF_ASSERT_LAYOUT(TKDHeaderFixed, identEnd, 10);
KDF_ASSERT_LAYOUT(TKDHeaderFixed, minorVersion, 11);
KDF_ASSERT_LAYOUT(TKDHeaderFixed, majorVersion, 12);
KDF_ASSERT_LAYOUT(TKDHeaderFixed, entryCount, 13);
KDF_ASSERT_LAYOUT(TKDHeaderFixed, reserved, 14);

// Both values are 15: the directory starts right after the fixed bytes.
constexpr size_t kKdfHeaderFixedSize = sizeof(TKDHeaderFixed);
constexpr size_t kKdfDirectoryOffset = 15;
constexpr const char* kKdfIdent = "FATNTKDF";

struct TKDHeader {
    TKDHeaderFixed fixed;
    std::vector<KdfDirectoryEntry> entries;
    // MinimumLength adds these before the final check byte. For example, 16 entries and 4 kept
    // bytes need 15 + 144 + 4 + 1 = 164 bytes.
    std::vector<uint8_t> kept;  // bytes between the directory and the check byte

    // Bytes the fixed fields, the directory, the kept bytes and the check
    // byte need.
    size_t MinimumLength() const { return kKdfHeaderFixedSize + 9 * entries.size() + kept.size() + 1; }
    // Returns a pointer into entries that is valid until entries next grows.
    KdfDirectoryEntry* Find(uint8_t tag);
};

// The size this system knows for the records of `tag`; 0 for a tag it does
// not know.
size_t KdfKnownRecordSize(uint8_t tag);
