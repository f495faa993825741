/*
 * Wraps one event record as a row of the event-history list. It owns the record and the event's
 * position in the memory, and turns the record into seven column texts. Event and object texts
 * come from the document's code texts (CodeTextAlt and CodeTextPlain) and from fixed rules keyed
 * on Code, T, G and M. Text1 and Text2 pick a base text by T and Code, then may overlay device
 * text from TxtIndex and the record's text bytes through LayOver. Compare orders rows per column
 * for the list's sorting.
 */
#include "editors/EventWrapper.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "document/KestrelDoc.h"
#include "link/EreignisSpeicher.h"
#include "res/ResString.h"
#include "transfer/SpecialCharTable.h"
#include "ui/WxText.h"

namespace {

constexpr unsigned kCodeRestart = 253;
constexpr unsigned kCodeSystemError = 254;
// The device line width that LayOver fills to.
constexpr size_t kDisplayWidth = 20;

// Column titles, "No." to "Text 2".
constexpr StrId kTitleIds[EventWrapper::kColumnCount] = {
    StrId::No, StrId::Status33019, StrId::Time, StrId::Event33021, StrId::Object, StrId::Text1, StrId::Text2};

// Linear search; used for the short lists of T values below.
bool In(unsigned v, std::initializer_list<unsigned> list)
{
    for (unsigned x : list)
        if (v == x)
            return true;
    return false;
}

// Both bounds are inclusive: Between(t, 200, 202) accepts 200, 201 and 202.
bool Between(unsigned v, unsigned low, unsigned high)
{
    return v >= low && v <= high;
}

// Reduces a difference to -1, 0 or 1 for Compare.
int Sign(long long v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

}

EventWrapper::EventWrapper(CKestrelDoc& doc, std::unique_ptr<EventRecord> record, int number)
    : m_doc(doc), m_record(std::move(record)), m_number(number)
{
}

EventWrapper::~EventWrapper() = default;

std::string EventWrapper::Plain(unsigned number) const
{
    return m_doc.CodeTextPlain(number);
}

wxString EventWrapper::GetText(int column) const
{
    return FromCp1252(CellText(column));
}

wxString EventWrapper::GetColumnTitle(int column) const
{
    if (column < 0 || column >= kColumnCount)
        return FromCp1252(LoadResString(StrId::Unknown));
    return FromCp1252(LoadResString(kTitleIds[column]));
}

int EventWrapper::GetImageIndex() const
{
    // Index 1 is the going icon and 0 the coming one; a row without a record shows none.
    return m_record ? (m_record->IsGoing() ? 1 : 0) : -1;
}

std::string EventWrapper::CellText(int column) const
{
    if (column < 0 || column >= kColumnCount)
        return LoadResString(StrId::Unknown);
    // The number cell works even without a record and is 1-based: the event at index 0 shows "1".
    if (column == 0)
        return FormatNewString("%d", m_number + 1);
    if (!m_record)
        return {};
    const EventRecord& r = *m_record;
    switch (column) {
    case 1: return LoadResString(r.IsGoing() ? StrId::Retiring : StrId::Coming33016);
    case 2: return EreignisSpeicher::EventTimeText(r.Time);
    case 3: return EventText(r);
    case 4: return ObjectText(r);
    case 5: return Text1(r);
    default: return Text2(r);
    }
}

std::string EventWrapper::SystemErrorName(unsigned number)
{
    // Numbers 1 to 6 map to consecutive strings from TaskCount, so 3 gives StrIdAt(TaskCount, 2).
    // Any other number gives the "unknown" text, a space and the number.
    if (number >= 1 && number <= 6)
        return LoadResString(StrIdAt(StrId::TaskCount, int(number) - 1));
    return FormatNewString("%s %d", LoadResString(StrId::Unknown).c_str(), static_cast<int>(number));
}

std::string EventWrapper::EventText(const EventRecord& r) const
{
    if (r.Code == kCodeRestart)
        return LoadResString(StrId::Restart);
    if (r.Code == kCodeSystemError)
        return LoadResString(StrId::SystemError) + SystemErrorName(uint16_t(r.M) & 0xFF);
    return m_doc.CodeTextAlt(r.Code);
}

std::string EventWrapper::ObjectText(const EventRecord& r) const
{
    const int32_t g = static_cast<int32_t>(uint32_t(r.G));
    const int m = uint16_t(r.M);
    if (r.Code == kCodeRestart)
        return {};
    if (r.Code == kCodeSystemError)
        return FormatNewString("0x%.2X", static_cast<unsigned>(uint32_t(r.G)));
    const unsigned t = r.T;
    if (In(t, {173, 262}) && g == 0)
        return {};
    // "%.4d" pads to at least four digits: G = 7 with M = 3 gives "0007/03", and with M = 0 gives
    // "0007".
    if (In(t, {173, 262, 199}))
        return m != 0 ? FormatNewString("%.4d/%.2d", g, m) : FormatNewString("%.4d", g);
    if (In(t, {176, 265}))
        return "FBF";
    if (In(t, {242, 243}))
        return FormatNewString("%.4d", g);
    if (t == 247)
        return Plain(50);
    return {};
}

std::string EventWrapper::Text1(const EventRecord& r) const
{
    const uint32_t g = r.G;
    const int32_t gs = static_cast<int32_t>(g);
    const unsigned t = r.T;
    std::string base;
    if (t == 166)
        base = FormatNewString(" %d", gs);
    else if (In(t, {167, 168, 254, 256, 257}))
        base = Plain(51);
    else if (In(t, {169, 258}))
        base = Plain(47);
    else if (In(t, {170, 173, 205, 241, 245, 246, 247, 255, 259, 262}) || Between(t, 200, 202) ||
             Between(t, 215, 218) || Between(t, 220, 224) || Between(t, 227, 233) || Between(t, 235, 239) ||
             Between(t, 249, 251))
        base = Plain(50);
    else if (In(t, {171, 253, 260}))
        base = Plain(28);
    else if (In(t, {176, 265}))
        base = Plain(199);
    else if (t == 199)
        base.clear();
    else if (t == 219)
        base = Plain(32);
    else if (t == 225)
        base = Plain(189);
    else if (t == 226)
        base = FormatNewString("EX %u", g);
    else if (t == 234)
        base = Plain(33);
    else if (t == 240)
        base = Plain(39);
    else if (t == 242)
        base = FormatNumber(Plain(109), gs);
    else if (t == 243)
        base = Plain(49) + (g != 0 ? FormatNewString("%d", gs) : std::string());
    else if (t == 244)
        base = FormatNumber(Plain(42), gs);
    else if (t == 248)
        base = Plain(34) + (g == 4 ? ":" + Plain(44) : std::string());
    else if (t == 252)
        base = Plain(43) + (g != 0 ? FormatNewString("%d", gs) : std::string());
    else
        return FormatNumber(Plain(90), static_cast<int>(t));  // no device text over it

    // With a zero index, the base text is shown as it is; LayOver is reached only with a nonzero
    // index.
    if (r.TxtIndex1 == 0)
        return base;
    return LayOver(base, r.TxtIndex1, r.Text1);
}

std::string EventWrapper::Text2(const EventRecord& r) const
{
    // Device text takes precedence over every fixed text in this column.
    if (r.TxtIndex2 != 0)
        return LayOver(std::string(), r.TxtIndex2, r.Text2);
    const unsigned t = r.T;
    const unsigned code = r.Code;
    const uint32_t g = r.G;
    if (In(t, {166, 205, 241}) || Between(t, 200, 202) || Between(t, 215, 219) || Between(t, 221, 229))
        return Plain(82);
    // Code selects the text here: 19 gives 84, 1 gives 85, and any other code gives 82.
    if (In(t, {167, 256, 254}))
        return Plain(code == 19 ? 84 : code == 1 ? 85 : 82);
    if (In(t, {168, 257}))
        return Plain(code == 19 ? 89 : code == 1 ? 85 : 82);
    if (In(t, {169, 258}))
        return Plain(code == 1 ? 75 : 82);
    if (In(t, {173, 262}))
        return Plain(151);
    if (In(t, {176, 265})) {
        switch (g) {
        case 1: return Plain(201);
        case 2: return Plain(202);
        case 4:
        case 64: return Plain(200);
        case 8: return Plain(203);
        case 16: return Plain(204);
        default: return {};
        }
    }
    if (In(t, {199, 230, 232, 233, 242, 247, 255}) || Between(t, 235, 239))
        return {};
    switch (t) {
    case 220: return Plain(65);
    case 231: return Plain(63);
    case 234: return Plain(61);
    case 240: return Plain(68);
    case 243: return Plain(77);
    case 244: return Plain(69);
    case 245: return code == 19 ? Plain(59) : std::string();
    case 246: return code == 1 ? Plain(85) : std::string();
    case 248:
        if (code != 1)
            return Plain(82);
        // With code 1, single G values select the text, and any other G gives 23. For example, G =
        // 4 gives 20, but G = 6 falls to 23.
        switch (g) {
        case 2: return Plain(21);
        case 4: return Plain(20);
        case 8: return Plain(22);
        case 32: return Plain(91);
        case 64: return Plain(155);
        case 128: return Plain(156);
        default: return Plain(23);
        }
    case 249: return code == 1 ? Plain(55) : std::string();
    case 250: return Plain(code == 1 ? 74 : 82);
    case 251: return code == 1 ? Plain(66) : std::string();
    case 252: return code == 1 ? Plain(71) : std::string();
    case 253: return code == 1 ? Plain(60) : code == 19 ? Plain(58) : std::string();
    default: break;
    }
    // Fallback for any other T: a label followed by every record byte as "XX ".
    std::string dump = LoadResString(StrId::Event33025);
    for (size_t i = 0; i < kEventRecordSize; ++i)
        dump += FormatNewString("%.2X ", r.Bytes()[i]);
    return dump;
}

std::string EventWrapper::LayOver(const std::string& base, unsigned position, const uint8_t* text)
{
    // The position is 1-based and capped at 20. The base is kept up to position - 1 and device
    // text follows: "Motor 12" at position 3 keeps "Mo". A base shorter than position - 1 comes
    // back unchanged, so an empty base takes device text only at position 1.
    const size_t n = std::min<size_t>(position, kDisplayWidth);
    if (base.size() < n - 1)
        return base;
    std::string out = base.substr(0, n - 1);
    // The device line is 20 characters wide.
    for (size_t i = 0; out.size() < kDisplayWidth && i < kDisplayWidth; ++i) {
        // Device text ends at a 0x00 or 0xFF byte, or when the line reaches 20 characters.
        if (text[i] == 0x00 || text[i] == 0xFF)
            break;
        // Each device byte is mapped to a PC character through the special-character table.
        out += static_cast<char>(LookupPcChar(text[i]));
    }
    return out;
}

// Fills only the first integer conversion with `value`. Flags, up to 3 width digits and up to 3
// precision digits are kept, any h or l modifiers are replaced by "ll", and `%%` becomes "%". For
// example, "%5.2lx" with 255 gives "   ff", and "%d %d" with 7 gives "7 %d".
std::string EventWrapper::FormatNumber(const std::string& format, long long value)
{
    std::string out;
    bool used = false;
    const size_t size = format.size();
    for (size_t i = 0; i < size;) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < size && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        size_t j = i + 1;
        // strchr also matches the terminating zero, so a zero byte must be excluded explicitly.
        while (j < size && std::strchr("-+ #0", format[j]) && format[j] != '\0')
            ++j;
        for (int digits = 0; j < size && std::isdigit(static_cast<unsigned char>(format[j])) && digits < 3;
             ++digits)
            ++j;
        if (j < size && format[j] == '.') {
            ++j;
            for (int digits = 0;
                 j < size && std::isdigit(static_cast<unsigned char>(format[j])) && digits < 3; ++digits)
                ++j;
        }
        const size_t specEnd = j;
        while (j < size && (format[j] == 'l' || format[j] == 'h'))
            ++j;
        // A later integer conversion, or a conversion such as "%s", leaves the '%' and what
        // follows as plain text.
        if (!used && j < size && format[j] != '\0' && std::strchr("diuxXo", format[j])) {
            const char conversion = format[j];
            std::string form = format.substr(i, specEnd - i) + "ll" + conversion;
            char buf[256];
            // Signed conversions get the value as is; the others get it as unsigned long long, so
            // -1 with "%x" gives "ffffffffffffffff".
            if (conversion == 'd' || conversion == 'i')
                std::snprintf(buf, sizeof buf, form.c_str(), value);
            else
                std::snprintf(buf, sizeof buf, form.c_str(), static_cast<unsigned long long>(value));
            out += buf;
            used = true;
            i = j + 1;
            continue;
        }
        out += format[i++];  // not a conversion we fill: the '%' stays as text
    }
    return out;
}

int EventWrapper::Compare(const ListObject* other, int column) const
{
    const auto* o = dynamic_cast<const EventWrapper*>(other);
    // Rows of another type, or without a record, compare as equal.
    if (!o || !m_record || !o->m_record)
        return 0;
    const EventRecord& a = *m_record;
    const EventRecord& b = *o->m_record;
    switch (column) {
    case 0: return Sign(static_cast<long long>(m_number) - o->m_number);
    case 1: return Sign(int(a.IsGoing()) - int(b.IsGoing()));
    // Times are compared by their signed 32-bit difference, so a time of 5 sorts after 0xFFFFFFFE,
    // a difference of 7.
    case 2: return Sign(static_cast<int32_t>(uint32_t(a.Time) - uint32_t(b.Time)));
    case 3: return Sign(int(a.Code) - int(b.Code));
    // Object order compares Z, then T, then G as unsigned, then M.
    case 4:
        if (a.Z != b.Z)
            return Sign(int(a.Z) - int(b.Z));
        if (uint16_t(a.T) != uint16_t(b.T))
            return Sign(int(uint16_t(a.T)) - int(uint16_t(b.T)));
        if (uint32_t(a.G) != uint32_t(b.G))
            return uint32_t(a.G) < uint32_t(b.G) ? -1 : 1;
        return Sign(int(uint16_t(a.M)) - int(uint16_t(b.M)));
    case 5:
    // The text columns compare their displayed texts byte-wise, overlay included.
    case 6: return Sign(CellText(column).compare(o->CellText(column)));
    default: return 0;
    }
}
