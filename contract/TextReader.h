#pragma once
// The contract between the text table editor and the text-reader plug-ins:
// the record a reader fills for one imported text entry, and the reader
// object a plug-in hands out through its export "GetTextReader". The
// application and the readers are built from this header by the same
// compiler, so the reader's table of operations is shared as declared.

#include <cstddef>
#include <cstdint>

#include "contract/DlgInfo.h"

class CFile;

// The character sets a reader reports with a record.
enum class TextCharacterSet : uint8_t { NotSaid = 0, Windows1252 = 1, Utf8 = 2, Utf16 = 3 };

// One imported entry: 20 NUL-terminated fields of at most 20 characters.
// Fields 0 .. ColumnCount - 1 are the texts of the descriptor's columns,
// field 18 the system address as decimal text, the first two bytes of field
// 19 the entry type code and its next two bytes the number of characters of
// the entry's source that had no Windows-1252 form and were replaced by "?"
// (both little-endian; a reader that converts nothing leaves the count 0).
// Byte 4 of field 19 names the character set the reader read the file in
// (TextCharacterSet; 0 when the reader does not say).
// An empty field 0 means the record carries no entry.
struct TextImportRecord {
    static constexpr int FieldCount = 20;
    static constexpr int FieldSize = 21;
    static constexpr int SystemAddressField = 18;
    static constexpr int TypeField = 19;

    char Fields[FieldCount][FieldSize];

    const char* Field(int i) const { return Fields[i]; }
    // The type code from the first two bytes of field 19.
    uint16_t TypeCode() const
    {
        return static_cast<uint16_t>(static_cast<uint8_t>(Fields[TypeField][0]) |
                                     (static_cast<uint8_t>(Fields[TypeField][1]) << 8));
    }
    void SetTypeCode(uint16_t code)
    {
        Fields[TypeField][0] = static_cast<char>(code & 0xFF);
        Fields[TypeField][1] = static_cast<char>(code >> 8);
    }
    uint16_t ReplacedCount() const
    {
        return static_cast<uint16_t>(static_cast<uint8_t>(Fields[TypeField][2]) |
                                     (static_cast<uint8_t>(Fields[TypeField][3]) << 8));
    }
    void SetReplacedCount(uint16_t count)
    {
        Fields[TypeField][2] = static_cast<char>(count & 0xFF);
        Fields[TypeField][3] = static_cast<char>(count >> 8);
    }
    TextCharacterSet CharacterSet() const
    {
        const uint8_t set = static_cast<uint8_t>(Fields[TypeField][4]);
        return set <= static_cast<uint8_t>(TextCharacterSet::Utf16) ? static_cast<TextCharacterSet>(set)
                                                                    : TextCharacterSet::NotSaid;
    }
    void SetCharacterSet(TextCharacterSet set) { Fields[TypeField][4] = static_cast<char>(set); }
};

static_assert(sizeof(TextImportRecord) == 420);
static_assert(offsetof(TextImportRecord, Fields) == 0);
static_assert(TextImportRecord::SystemAddressField * TextImportRecord::FieldSize == 378);
static_assert(TextImportRecord::TypeField * TextImportRecord::FieldSize == 399);

// Option numbers of SetOption.
namespace TextReaderOption {
// Where the imported text goes on the display:
// 1 line 2 only; 2 second half of line 1 and line 2, word wrap; 3 all of
// line 1 and line 2, word wrap; 4 line 1 and line 2 without word wrap;
// 5 three-line display, lines 2 and 3 with word wrap; 6 the same without.
constexpr int TextPosition = 1;
}

// A reader object. The application calls only ReadRecord, GetExtensions and
// SetOption; the three slots before them are kept so that those three sit at
// positions 3, 4 and 5 of the table. The application never deletes a reader:
// it lives as long as its module.
class TextReader {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    // Reads the next entry of `file` (open for reading) into the zeroed
    // `record`. True when a record was filled (it may still be empty), false
    // to stop reading this file.
    virtual bool ReadRecord(CFile* file, TextImportRecord* record, const DlgInfo* info) = 0;
    // The extensions the reader handles, without dots, separated by ";".
    virtual const char* GetExtensions() = 0;
    virtual void SetOption(int option, int value) = 0;

protected:
    ~TextReader() = default;
};

extern "C" {
typedef TextReader* (*GetTextReaderFunc)();
}
constexpr const char* kGetTextReaderSymbol = "GetTextReader";
