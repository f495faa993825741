/*
 * Turns a KdfImage into the bytes the download writes. Validate checks the limits of the directory
 * format. Build then lets the image update its directory, sizes one zeroed buffer from the header
 * length and each entry's count × record size, writes the header with its directory and check
 * byte, and fills each entry's area by tag from typed record lists, raw sections or the texts.
 * With split set, texts not meant for the main image go into a separate extension buffer with its
 * own 16-byte header. BuildKdfImage turns an allocation failure into an ordinary refusal with an
 * empty result.
 */
#include "transfer/KdfEncoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Tags whose areas may be written through EncodeKdfRecord with a known layout. Only these are held
// in Build to a record size of at least their known size, because EncodeKdfRecord writes that many
// bytes into each slot.
bool IsEncodedTag(uint8_t tag)
{
    switch (tag) {
    case 'S':
    case 'C':
    case 'T':
    case 'Z':
    case 'V':
    case 'D':
    case 'X':
    case 'I':
    case 'U':
    case 'O':
    case 'R':
    case 'G':
    case 'K':
    case 'a':
    case 'c':
    case 'i': return true;
    default: return false;
    }
}

// Stores the reason only when asked for one, and returns false so callers can return its result
// directly.
bool Fail(std::string* error, const char* why)
{
    if (error != nullptr)
        *error = why;
    return false;
}

template <class T>
const T& Record(const T& rec)
{
    return rec;
}
// This overload lets WriteList take lists that hold records through unique_ptr as well as by
// value.
template <class T>
const T& Record(const std::unique_ptr<T>& rec)
{
    return *rec;
}

template <class List>
void WriteList(const List& list, uint8_t* area, const KdfDirectoryEntry& e)
{
    // Slots beyond the list stay zero, and an all-zero slot already sums to zero. Records beyond
    // the entry's count are not written.
    const size_t n = std::min<size_t>(e.count, list.size());
    for (size_t k = 0; k < n; ++k)
        EncodeKdfRecord(Record(list[k]), area + k * e.recordSize, e.recordSize);
}

void WriteRaw(const KdfImage& image, uint8_t* area, const KdfDirectoryEntry& e)
{
    const KdfRawSection* raw = image.FindRawSection(e.tag);
    if (raw == nullptr)
        return;
    // Raw bytes are clipped to the entry's area, and an entry without a raw section keeps a zeroed
    // area.
    const size_t n = std::min(raw->bytes.size(), size_t(e.count) * e.recordSize);
    std::copy(raw->bytes.begin(), raw->bytes.begin() + ptrdiff_t(n), area);
}

bool Validate(const KdfImage& image, std::string* error)
{
    const TKDHeader& h = image.m_header;
    // Header byte 13 holds the entry count as a single byte.
    if (h.entries.size() > 0xFF)
        return Fail(error, "more than 255 directory entries");
    if (h.fixed.length < h.MinimumLength())
        return Fail(error, "header length too short for its directory");
    const size_t largest = std::max(
        {image.m_codes.size(), image.m_texts.size(), image.m_outputs.size(), image.m_sios.size(),
         image.m_gsm.size(), image.m_espa.size(), image.m_sysAddresses.size(), image.m_charSets.size(),
         image.m_logos.size(), image.m_charMaps.size(), image.m_lexors.size(), image.m_codeTexts.size(),
         image.m_chars.size(), image.m_infos.size(), image.m_supervision.size()});
    // Each kind's record count must fit the directory's 16-bit count field.
    if (largest > 0xFFFF)
        return Fail(error, "more than 65535 records of one kind");
    return true;
}

}

namespace {

bool Build(KdfImage& image, bool split, KdfEncodedImage& out, std::string* error)
{
    out = KdfEncodedImage{};
    if (!Validate(image, error))
        return false;
    // This must run before sizing, because the total and each area's offset come from the counts
    // and offsets it sets.
    image.UpdateDirectory(split);

    const TKDHeader& h = image.m_header;
    uint64_t total = h.fixed.length;
    // The 'T' entry also sizes the extension records, even when no text stays
    // in the main image.
    const bool extensionTexts = split && image.CountExtensionTexts() > 0;
    for (const KdfDirectoryEntry& e : h.entries) {
        const bool filled = e.count > 0 || (e.tag == 'T' && extensionTexts);
        if (filled && IsEncodedTag(e.tag) && e.recordSize < KdfKnownRecordSize(e.tag))
            return Fail(error, "record size below the known size of its tag");
        total += uint64_t(e.count) * e.recordSize;
    }
    // Area offsets are taken as 32-bit when the areas are filled.
    if (total > 0xFFFFFFFFu)
        return Fail(error, "image beyond 32-bit offsets");

    std::vector<uint8_t>& buf = out.image;
    buf.assign(size_t(total), 0);

    // Header: fixed bytes, directory, kept bytes ending before the check byte.
    const size_t hlen = h.fixed.length;
    std::memcpy(buf.data(), &h.fixed, kKdfHeaderFixedSize);
    buf[13] = uint8_t(h.entries.size());
    if (!h.entries.empty())
        std::memcpy(buf.data() + kKdfDirectoryOffset, h.entries.data(), 9 * h.entries.size());
    // The kept bytes end just before the header's last byte, which takes the check byte. With hlen
    // 64 and 3 kept bytes, they fill bytes 60 to 62 and the check byte goes at 63.
    std::copy(h.kept.begin(), h.kept.end(), buf.begin() + ptrdiff_t(hlen - 1 - h.kept.size()));
    KdfSetCheckByte(buf.data(), hlen);

    for (KdfDirectoryEntry& e : image.m_header.entries) {
        // Under split, the 'T' entry is handled even when empty, so the extension image is still
        // built.
        if (e.count == 0 && !(e.tag == 'T' && split))
            continue;
        uint8_t* area = buf.data() + uint32_t(e.offset);
        switch (e.tag) {
        case 'S':
            for (size_t k = 0; k < e.count; ++k)
                EncodeKdfRecord(image.m_general, area + k * e.recordSize, e.recordSize);
            break;
        case 'C': WriteList(image.m_codes, area, e); break;
        case 'D': WriteList(image.m_lexors, area, e); break;
        case 'X': WriteList(image.m_codeTexts, area, e); break;
        case 'I': WriteList(image.m_infos, area, e); break;
        case 'U': WriteList(image.m_supervision, area, e); break;
        case 'Z': WriteList(image.m_chars, area, e); break;
        case 'G': WriteList(image.m_gsm, area, e); break;
        case 'K': WriteList(image.m_espa, area, e); break;
        case 'O': WriteList(image.m_outputs, area, e); break;
        case 'R': WriteList(image.m_sios, area, e); break;
        case 'a': WriteList(image.m_sysAddresses, area, e); break;
        case 'c': WriteList(image.m_charSets, area, e); break;
        case 'i': WriteList(image.m_logos, area, e); break;
        case 'V':
            if (!image.m_charMaps.empty())
                WriteList(image.m_charMaps, area, e);
            else
                WriteRaw(image, area, e);
            break;
        case 'T': {
            const size_t size = e.recordSize;
            const bool toExtension = split;
            size_t extCount = 0;
            if (toExtension) {
                extCount = image.CountExtensionTexts();
                out.extension.assign(sizeof(KdfExtensionHeader) + extCount * size, 0);
                KdfExtensionHeader xh;
                xh.version = 1;
                xh.recordSize = uint32_t(size);
                xh.count = uint32_t(extCount);
                std::memcpy(out.extension.data(), &xh, sizeof xh);
                // Bytes 13 to 15 stay zero, so the low byte of `check` alone makes the 16 header
                // bytes sum to zero.
                out.extension[12] = uint8_t(0u - KdfByteSum(out.extension.data(), 12));
            }
            size_t main = 0;
            size_t ext = 0;
            for (const TKDText& t : image.m_texts) {
                TKDText shown = t;
                image.TextToDisplayCodes(shown);
                // Texts with another index byte go to the extension. The rest fill the main area
                // until its e.count slots are used, and any further text is dropped.
                if (toExtension && t.indexByte != kKdfMainImageText) {
                    EncodeKdfRecord(shown, out.extension.data() + sizeof(KdfExtensionHeader) + ext * size,
                                    size);
                    ++ext;
                } else if (main < e.count) {
                    EncodeKdfRecord(shown, area + main * size, size);
                    ++main;
                }
            }
            // The count becomes the number of texts actually written to the main area.
            e.count = uint16_t(main);
            break;
        }
        default: WriteRaw(image, area, e); break;
        }
    }
    return true;
}

}

bool BuildKdfImage(KdfImage& image, bool split, KdfEncodedImage& out, std::string* error)
{
    try {
        return Build(image, split, out, error);
    } catch (const std::bad_alloc&) {
        // A device header can announce far more than any device holds.
        out = KdfEncodedImage{};
        return Fail(error, "image too large");
    }
}
