/*
 * Reads texts from a string table sorted by id and builds texts on top of it. It can pick one line
 * of the document string, step through runs of consecutive ids, format printf-style text, and name
 * event-type codes.
 */
#include "res/ResString.h"

#include <algorithm>
#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "res/StringTable.h"

namespace {

// The entry of `id`, or null.
const StringTableEntry* FindEntry(unsigned id)
{
    const StringTableEntry* end = StringTableEnd();
    const StringTableEntry* it = std::lower_bound(
        StringTableBegin(), end, id, [](const StringTableEntry& e, unsigned key) { return e.id < key; });
    // The binary search needs the table in ascending id order. It gives null when no entry has
    // exactly this id.
    return it == end || it->id != id ? nullptr : it;
}

}  // namespace

std::string LoadResString(StrId id)
{
    const StringTableEntry* entry = FindEntry(static_cast<unsigned>(id));
    return entry ? entry->text : std::string();
}

std::string DocumentString(DocumentPart part)
{
    const std::string all = LoadResString(StrId::Kestrel3ForWindows);
    size_t begin = 0;
    // Skips one newline per part, so part 2 starts after the second '\n'. If the text has fewer
    // lines, begin becomes npos and the result is empty.
    for (int n = 0; n < static_cast<int>(part) && begin != std::string::npos; ++n) {
        begin = all.find('\n', begin);
        if (begin != std::string::npos)
            ++begin;
    }
    if (begin == std::string::npos)
        return {};
    // On the last line find returns npos, so substr takes the rest of the text.
    return all.substr(begin, all.find('\n', begin) - begin);
}

StrId StrIdAt(StrId first, int n)
{
    const unsigned id = static_cast<unsigned>(first) + static_cast<unsigned>(n);
    assert(n >= 0 && FindEntry(id) != nullptr && "a step beyond the run of texts");
    return static_cast<StrId>(id);
}

std::string FormatNewString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // A first pass with a null buffer only measures the length. It works on a copy because it uses
    // up its va_list.
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    // A format error (negative count) or an empty result gives an empty string.
    if (needed > 0) {
        std::vector<char> buf(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        out.assign(buf.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    return out;
}

std::string EventTypeName(unsigned code)
{
    // Codes 0..63 have one text each; 255 is the "no event" entry that
    // the GSM lists offer first.
    StrId id;
    // Codes 0 to 63 map to consecutive ids, so code 8 gives 40008. Codes 64 to 72 and 74 to 254
    // read as unknown.
    if (code <= 63)
        id = StrIdAt(StrId::Fire40000, int(code));
    else if (code == 73)
        id = StrId::RevFire40073;
    else if (code == 255)
        id = StrId::Dashes40064;
    else
        id = StrId::Unknown;
    return LoadResString(id);
}
