#include "res/StringTable.h"

#include <iterator>

namespace {

// One line per text: KSTR(id, "text"). Keep the ids ascending.
const StringTableEntry kTable[] = {
#define KSTR(id, text) {id, text},
#include "res/Strings.inc"
#undef KSTR
};

}

const StringTableEntry* StringTableBegin()
{
    return std::begin(kTable);
}
const StringTableEntry* StringTableEnd()
{
    return std::end(kTable);
}
