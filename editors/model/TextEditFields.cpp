/*
 * Moves a text entry's raw fields between a TextItem and the single-text editor, and checks the
 * numbers the operator types. FromItem reads the numeric fields and the two 20-byte texts, and
 * ApplyTo writes them back into the same places. ParseByteField and ParseUnsignedField turn typed
 * text into a value, or give the message to show when the text is refused.
 */
#include "editors/model/TextEditFields.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string FieldText(const char* bytes)
{
    // A text field need not end in NUL: strnlen stops after 20 bytes, so a field filled to the end
    // still gives all 20 characters.
    return std::string(bytes, strnlen(bytes, 20));
}

void CopyField(char* dst, const std::string& text)
{
    // Clearing first NUL-pads the rest of the field. A longer text is cut, so 23 characters keep
    // only the first 20.
    std::memset(dst, 0, 20);
    std::memcpy(dst, text.data(), text.size() < 20 ? text.size() : 20);
}

// A decimal integer without sign, blanks around allowed; false otherwise.
bool ParseDecimal(const std::string& text, unsigned long long& value)
{
    const char* p = text.c_str();
    while (*p == ' ')
        ++p;
    // Only a digit may follow the blanks. This refuses "-1", "+1" and an empty text before
    // strtoull is called, since strtoull would accept a sign.
    if (*p < '0' || *p > '9')
        return false;
    // errno is cleared so that an error left by an earlier call is not taken for an overflow here.
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(p, &end, 10);
    // A value beyond unsigned long long sets ERANGE and is refused rather than taken as the
    // clamped maximum.
    if (errno == ERANGE)
        return false;
    while (*end == ' ')
        ++end;
    return *end == '\0';
}

}  // namespace

TextEditFields TextEditFields::FromItem(const TextItem& item)
{
    TextEditFields f;
    f.Type = item.EntryType;
    f.Code = item.IndexByte;
    f.Panel = item.SystemAddress;
    f.Group = static_cast<uint32_t>(item.GroupNumber);
    f.Detector = item.ElementNumber;
    f.Index1 = item.Line1Mode;
    f.Index2 = item.Line2Flag;
    f.Text1 = FieldText(item.Line1);
    f.Text2 = FieldText(item.Line2);
    return f;
}

void TextEditFields::ApplyTo(TextItem& item) const
{
    item.IndexByte = Code;
    item.GroupNumber = static_cast<int32_t>(Group);
    item.ElementNumber = static_cast<uint16_t>(Detector & 0xFFFF);
    item.Line1Mode = Index1;
    item.Line2Flag = Index2;
    CopyField(item.Line1, Text1);
    CopyField(item.Line2, Text2);
    item.EntryType = static_cast<uint16_t>(Type & 0xFFFF);
    item.SystemAddress = Panel;
}

bool ParseByteField(const std::string& text, uint8_t& value, std::string& error)
{
    unsigned long long v = 0;
    if (!ParseDecimal(text, v) || v > 255) {
        error = "Enter an integer between 0 and 255.";
        return false;
    }
    value = static_cast<uint8_t>(v);
    return true;
}

bool ParseUnsignedField(const std::string& text, uint32_t& value, std::string& error)
{
    unsigned long long v = 0;
    if (!ParseDecimal(text, v) || v > 0xFFFFFFFFull) {
        error = "Enter a positive integer.";
        return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}
