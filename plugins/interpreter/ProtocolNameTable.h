#pragma once
// The display names of the fire-panel protocols that the interpreter writes
// into the protocol-name text record of an image.

#include <cstddef>
#include <cstdint>

struct ProtocolNameRow {
    uint16_t number;
    char name[20];  // blank-padded, no terminator
    uint8_t zero[2];
};
static_assert(sizeof(ProtocolNameRow) == 24);
static_assert(offsetof(ProtocolNameRow, name) == 2);
static_assert(offsetof(ProtocolNameRow, zero) == 22);

// 51 rows in protocol-number order, then the end row (number 0xFFFF).
extern const ProtocolNameRow ProtocolNameTable[52];

// The 20-character name of `number`, or nullptr when no row has it.
const char* FindProtocolName(uint16_t number);
