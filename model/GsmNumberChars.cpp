/*
 * Fits telephone numbers to what the GSM section's file form can hold: a leading "+" and digits,
 * at most 23 characters. FitGsmNumber fits one string and reports how many characters it dropped.
 * FitGsmNumbers runs it over every destination entry and the service centre of a configuration. It
 * writes the entries back only when at least one changed.
 */
#include "model/GsmNumberChars.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "model/DNet.h"
#include "model/DatenInterface.h"

namespace {
constexpr size_t kFileNumberLength = 23;
}

size_t FitGsmNumber(std::string& number)
{
    std::string fitted;
    for (size_t i = 0; i < number.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(number[i]);
        // A "+" is kept only as the very first character. "+49 (0)30-1" becomes "+490301", so 4
        // characters are removed, while "0+1" becomes "01".
        if (std::isdigit(c) || (c == '+' && fitted.empty() && i == 0))
            fitted += char(c);
    }
    if (fitted.size() > kFileNumberLength)
        fitted.resize(kFileNumberLength);
    // The count is the length difference, so the characters that were dropped and those that were
    // truncated add up to one number.
    const size_t removed = number.size() - fitted.size();
    number = std::move(fitted);
    return removed;
}

size_t FitGsmNumbers(DatenInterface& data)
{
    size_t removed = 0;
    // Indexes are passed on as uint8_t, so at most 256 entries are visited.
    const uint32_t count = std::min<uint32_t>(data.GetGsmEntryCount(), 0x100);
    std::vector<GsmEntry> entries;
    for (uint32_t n = 0; n < count; ++n) {
        GsmEntry e = data.GetGsmEntry(uint8_t(n));
        std::string number(e.PhoneNumber, strnlen(e.PhoneNumber, sizeof e.PhoneNumber));
        if (const size_t gone = FitGsmNumber(number)) {
            removed += gone;
            std::memset(e.PhoneNumber, 0, sizeof e.PhoneNumber);
            std::memcpy(e.PhoneNumber, number.data(), number.size());
        }
        // Unchanged entries are kept too, because the rewrite below sets all of them.
        entries.push_back(e);
    }
    // Setting an entry cuts the list behind it: all are set again in order.
    if (removed != 0)
        for (uint32_t n = 0; n < count; ++n)
            data.SetGsmEntry(uint8_t(n), entries[n]);
    std::string centre = data.GetSmsCentre();
    if (const size_t gone = FitGsmNumber(centre)) {
        removed += gone;
        data.SetSmsCentre(centre);
    }
    return removed;
}
