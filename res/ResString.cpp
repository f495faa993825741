#include "res/ResString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "res/StringTable.h"

std::string LoadResString(unsigned id)
{
    const StringTableEntry* end = StringTableEnd();
    const StringTableEntry* it = std::lower_bound(
        StringTableBegin(), end, id,
        [](const StringTableEntry& e, unsigned key) { return e.id < key; });
    if (it == end || it->id != id)
        return {};
    return it->text;
}

std::string FormatNewString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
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
    unsigned id;
    if (code <= 63)
        id = 40000 + code;
    else if (code == 73)
        id = 40073;
    else if (code == 255)
        id = 40064;
    else
        id = 40099;
    return LoadResString(id);
}
