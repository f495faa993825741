#pragma once
// The program's string table: every message, title and column text by id.

#include <cstddef>

struct StringTableEntry {
    unsigned id;
    const char* text;  // Windows-1252 bytes
};

// The entries, sorted by id.
const StringTableEntry* StringTableBegin();
const StringTableEntry* StringTableEnd();
