#pragma once
// The edited copy behind the GSM dialog: for 16 destinations the three event
// codes chosen in their lists and the telephone number, the SIM PIN and the
// SMS service-centre number.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "res/StrId.h"

class DatenInterface;
struct GsmEntry;

class GsmModel {
public:
    static constexpr int RowCount = 16;
    static constexpr int CodesPerRow = 3;
    // Characters of a number that are kept: the 24-byte field keeps a
    // terminating NUL, so that the number reads back from the project file.
    static constexpr size_t MaxNumberLength = 23;

    struct Item {
        std::string text;
        int code;
    };
    struct Row {
        std::array<int, CodesPerRow> codes{255, 255, 255};  // -1: no list selection
        std::string number;
        bool operator==(const Row&) const = default;
    };

    static constexpr size_t MaxPinLength = 8;
    // The service centre reads back from the project file only with at
    // least this many digits.
    static constexpr size_t MinSmsCentreDigits = 4;

    // The fields that must read back from the project file as shown.
    enum class Field { Number, Pin, SmsCentre };

    // What a number field drops of what is typed: blanks, hyphens and slashes.
    static bool DropsFromNumber(char c) { return c == ' ' || c == '-' || c == '/'; }
    // A telephone number: an optional "+" and digits, at most 23 characters.
    static bool IsStorableNumber(const std::string& number);
    // The service centre: empty, or a telephone number with at least four digits.
    static bool IsStorableSmsCentre(const std::string& number);
    // The PIN: at most eight digits.
    static bool IsStorablePin(const std::string& pin);
    // None when `text` in that field reads back; otherwise the message that
    // says what the field can hold (for a telephone number it takes the row
    // number, counted from 1).
    static std::optional<StrId> CheckField(Field field, const std::string& text);

    // "------    " (code 255) first, then every named event type in code order.
    static const std::vector<Item>& EventItems();
    // Index of `code` in EventItems(), or -1.
    static int ItemIndexOfCode(int code);

    // How an entry shows: a code without a name shows as "------    ".
    static Row ShownRow(const GsmEntry& entry);

    void Load(DatenInterface& data);
    // Writes all rows, the PIN and the service-centre number; true when the
    // document is to be marked modified. A row that still shows what its
    // entry showed keeps the entry as stored, codes without a name and codes
    // after the three shown included; a changed row is stored as shown, with
    // no code after the three.
    bool Commit(DatenInterface& data) const;

    std::array<Row, RowCount> rows;
    std::string pin;
    std::string smsCentre;
};
