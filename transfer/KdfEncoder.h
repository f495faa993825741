#pragma once
// Encoding a customer-data image into the bytes the download writes: header
// with directory, the records of every directory entry with their check
// bytes, and, for a device with extension memory, the extension image with
// the texts that are not kept in the main image.

#include <cstdint>
#include <string>
#include <vector>

#include "transfer/KdfBytes.h"
#include "transfer/KdfImage.h"

struct KdfExtensionHeader {
    Le32 version;     // 1
    Le32 recordSize;  // the size of the 'T' directory entry
    Le32 count;
    Le32 check;  // low byte makes the 16 header bytes sum to zero
};
static_assert(sizeof(KdfExtensionHeader) == 16);
static_assert(offsetof(KdfExtensionHeader, recordSize) == 4);
static_assert(offsetof(KdfExtensionHeader, count) == 8);
static_assert(offsetof(KdfExtensionHeader, check) == 12);

struct KdfEncodedImage {
    std::vector<uint8_t> image;
    // Empty unless the split flag was set and the directory has a 'T' entry.
    std::vector<uint8_t> extension;
};

// Encodes the image. With `split` set, texts whose index byte is not 0xFD go
// into the extension image. The directory of the image is updated (counts
// and offsets). Returns false, with a reason in `error` when given, when the
// directory cannot be encoded: more than 255 entries, a header length too
// short for its directory and kept bytes, a record size below the known size
// of an encoded tag, more than 65535 records of one kind, an image beyond
// 32-bit offsets, or no memory for the image.
bool BuildKdfImage(KdfImage& image, bool split, KdfEncodedImage& out, std::string* error = nullptr);

// Writes one record into a slot of `slotSize` bytes: its fields up to the
// known check byte, its kept bytes from there (clipped to the slot), zeros,
// and the check byte in the slot's last byte. The slot must be at least the
// known size of the record's tag.
template <class R>
void EncodeKdfRecord(const R& rec, uint8_t* slot, size_t slotSize)
{
    constexpr size_t known = R::Layout::kSize;
    std::fill(slot, slot + slotSize, uint8_t(0));
    std::copy(rec.FieldBytes(), rec.FieldBytes() + (known - 1), slot);
    if constexpr (requires { rec.kept; }) {
        if (slotSize > known && !rec.kept.empty()) {
            const size_t n = std::min(rec.kept.size(), slotSize - known);
            std::copy(rec.kept.data(), rec.kept.data() + n, slot + known - 1);
        }
    }
    KdfSetCheckByte(slot, slotSize);
}
