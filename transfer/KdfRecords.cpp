/*
 * Holds the out-of-line pieces of the record types: the shared storage for a record's surplus
 * device bytes, the built-in logo picture that every new logo record starts with, the lookup of a
 * directory entry by tag, and the table that maps each tag letter to its layout size.
 */
#include "transfer/KdfRecords.h"

#include <algorithm>
#include <cstring>

// Copies of a record copy only the shared_ptr, so they all see one vector; Set replaces this
// record's pointer and leaves the other copies' bytes alone.
void KeptBytes::Set(const uint8_t* bytes, size_t count)
{
    // After this, size() is 0 and data() is nullptr, whatever the buffer held before.
    if (bytes == nullptr || count == 0) {
        m_bytes.reset();
        return;
    }
    m_bytes = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + count);
}

// A plain frame: 16 bytes (128 pixels) a row, 24 rows, then 12 zero bytes.
// clang-format off
const uint8_t kKdfDefaultLogo[TKDLogoBytes::kDefaultPictureSize] = {
#define R16(x) x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x
    R16(0xFF),
#define SIDE 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01
    SIDE, SIDE, SIDE, SIDE, SIDE, SIDE, SIDE, SIDE, SIDE, SIDE, SIDE,
    SIDE, SIDE, SIDE, SIDE, SIDE, SIDE, SIDE, SIDE, SIDE, SIDE, SIDE,
    R16(0xFF),
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
#undef SIDE
#undef R16
};
// clang-format on

TKDLogoBytes::TKDLogoBytes()
{
    // The default member initializer has already zeroed all 768 logo bytes, so only the first 396
    // take the picture and bytes 396 to 767 stay 0.
    std::memcpy(logo, kKdfDefaultLogo, kDefaultPictureSize);
}

// Returns the first entry with the tag, or nullptr. The pointer points into the vector and stops
// being valid once entries grows.
KdfDirectoryEntry* TKDHeader::Find(uint8_t tag)
{
    auto it = std::find_if(entries.begin(), entries.end(),
                           [tag](const KdfDirectoryEntry& e) { return e.tag == tag; });
    return it == entries.end() ? nullptr : &*it;
}

// Each size is the kSize of the layout for that tag. 'D' and 'X' share one template, so both give
// 25.
size_t KdfKnownRecordSize(uint8_t tag)
{
    switch (tag) {
    case 'S': return TKDAllgemeinBytes::kSize;
    case 'C': return TKDCodeBytes::kSize;
    case 'T': return TKDTextBytes::kSize;
    case 'Z': return TKDCharBytes::kSize;
    case 'V': return TKDCharMapBytes::kSize;
    case 'D': return TKDLexorBytes::kSize;
    case 'X': return TKDCodeTextBytes::kSize;
    case 'I': return TKDInfoBytes::kSize;
    case 'U': return TKDUeberwachungBytes::kSize;
    case 'O': return TKDOutputBytes::kSize;
    case 'R': return TKDSioBytes::kSize;
    case 'G': return TKDGSMBytes::kSize;
    case 'K': return TKDEspaBytes::kSize;
    case 'a': return TKDSysAddressBytes::kSize;
    case 'c': return TKDCharSetBytes::kSize;
    case 'i': return TKDLogoBytes::kSize;
    case 'A': return TKDADChannel::kSize;
    default: return 0;
    }
}
