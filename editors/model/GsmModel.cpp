/*
 * Backs the GSM dialog's edited copy: it builds the event-code list once from the event type
 * names, checks typed numbers, PIN and service centre against what the stored fields can hold, and
 * moves the 16 destination rows between the document and the dialog. Load turns each stored entry
 * into its shown row through ShownRow. Commit reads all stored entries first, then writes each row
 * back, keeping unchanged rows byte for byte and rebuilding changed ones. The PIN and
 * service-centre strings are compared and written after the rows.
 */
#include "editors/model/GsmModel.h"

#include <algorithm>
#include <cstring>

#include "model/DNet.h"
#include "model/DatenInterface.h"
#include "res/ResString.h"

const std::vector<GsmModel::Item>& GsmModel::EventItems()
{
    // Built on the first call and kept: code 255 comes first under the text EventTypeName gives
    // it, then each code 0..254 whose name is neither that text nor the resource "unknown" text.
    static const std::vector<Item> items = [] {
        std::vector<Item> list;
        const std::string none = EventTypeName(255);
        const std::string unknown = LoadResString(StrId::Unknown);
        list.push_back({none, 255});
        for (int code = 0; code < 255; ++code) {
            const std::string name = EventTypeName(static_cast<unsigned>(code));
            if (name != unknown && name != none)
                list.push_back({name, code});
        }
        return list;
    }();
    return items;
}

// A linear search; -1 means the code has no item, and ShownRow turns that into no list selection.
int GsmModel::ItemIndexOfCode(int code)
{
    const auto& items = EventItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].code == code)
            return static_cast<int>(i);
    return -1;
}

namespace {

// An empty tail also counts as all digits, so an empty number or PIN passes.
bool AllDigits(const std::string& text, size_t from)
{
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

size_t SignLength(const std::string& number)
{
    return !number.empty() && number[0] == '+' ? 1 : 0;
}

}  // namespace

bool GsmModel::IsStorableNumber(const std::string& number)
{
    // The length counts the "+": a "+" with 22 digits is 23 characters and passes, while 24
    // characters fail.
    return number.size() <= MaxNumberLength && AllDigits(number, SignLength(number));
}

bool GsmModel::IsStorableSmsCentre(const std::string& number)
{
    // For example, "+1234" has 4 digits after the sign and passes, "+123" has 3 and fails, and ""
    // passes as no centre.
    return number.empty() ||
           (IsStorableNumber(number) && number.size() - SignLength(number) >= MinSmsCentreDigits);
}

bool GsmModel::IsStorablePin(const std::string& pin)
{
    return pin.size() <= MaxPinLength && AllDigits(pin, 0);
}

std::optional<StrId> GsmModel::CheckField(Field field, const std::string& text)
{
    switch (field) {
    case Field::Number:
        if (!IsStorableNumber(text))
            return StrId::TelefonNumberDigitsAfterAnOptional;
        break;
    case Field::Pin:
        if (!IsStorablePin(text))
            return StrId::PinNumberUpTo8Digits;
        break;
    case Field::SmsCentre:
        if (!IsStorableSmsCentre(text))
            return StrId::SmsServiceCenterAtLeast4;
        break;
    }
    return std::nullopt;
}

GsmModel::Row GsmModel::ShownRow(const GsmEntry& entry)
{
    // Each of the three codes becomes 255 when its name is the unknown text; a code whose name
    // equals code 255's text has no item and shows as -1.
    const std::string unknown = LoadResString(StrId::Unknown);
    Row row;
    for (int c = 0; c < CodesPerRow; ++c) {
        int code = entry.EventCodes[c];
        if (EventTypeName(static_cast<unsigned>(code)) == unknown)
            code = 255;
        row.codes[static_cast<size_t>(c)] = ItemIndexOfCode(code) >= 0 ? code : -1;
    }
    // The number is read up to the first NUL, or the whole 24-byte field when it has none.
    row.number.assign(entry.PhoneNumber, strnlen(entry.PhoneNumber, sizeof entry.PhoneNumber));
    return row;
}

void GsmModel::Load(DatenInterface& data)
{
    pin = data.GetGsmPin();
    smsCentre = data.GetSmsCentre();
    for (int r = 0; r < RowCount; ++r)
        rows[static_cast<size_t>(r)] = ShownRow(data.GetGsmEntry(static_cast<uint8_t>(r)));
}

bool GsmModel::Commit(DatenInterface& data) const
{
    // Setting an entry cuts the list after it: every row is compared with
    // the entry stored before the first is written.
    std::array<GsmEntry, RowCount> before;
    for (int r = 0; r < RowCount; ++r)
        before[static_cast<size_t>(r)] = data.GetGsmEntry(static_cast<uint8_t>(r));
    bool modified = false;
    for (int r = 0; r < RowCount; ++r) {
        const uint8_t index = static_cast<uint8_t>(r);
        const GsmEntry& stored = before[static_cast<size_t>(r)];
        const Row& row = rows[static_cast<size_t>(r)];
        // A row the operator left as it showed keeps its entry as stored,
        // codes the lists cannot show included.
        if (row == ShownRow(stored)) {
            data.SetGsmEntry(index, stored);
            continue;
        }
        // A changed row starts from the stored entry, so its other fields stay; a -1 code leaves
        // the stored code in place.
        GsmEntry entry = stored;
        for (int c = 0; c < CodesPerRow; ++c) {
            const int code = row.codes[static_cast<size_t>(c)];
            if (code >= 0)
                entry.EventCodes[c] = static_cast<uint8_t>(code);
        }
        for (int c = CodesPerRow; c < 8; ++c)
            entry.EventCodes[c] = 0xFF;
        std::memset(entry.PhoneNumber, 0, sizeof entry.PhoneNumber);
        // Cutting to 23 characters, after the memset, leaves at least one NUL at the end of the
        // field.
        const std::string number = row.number.substr(0, MaxNumberLength);
        std::memcpy(entry.PhoneNumber, number.data(), number.size());
        if (!(entry == stored))
            modified = true;
        data.SetGsmEntry(index, entry);
    }
    // The service centre is compared cut to 24 characters but written whole; the PIN is compared
    // whole.
    if (pin != data.GetGsmPin() || smsCentre.substr(0, 24) != data.GetSmsCentre())
        modified = true;
    data.SetGsmPin(pin);
    data.SetSmsCentre(smsCentre);
    return modified;
}
