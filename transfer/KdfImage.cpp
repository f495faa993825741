/*
 * Holds one customer-data image and keeps its header directory in step with its records. The
 * header comes either from InitHeader's built-in table or from SetHeader, which takes a device
 * header after checking its lengths and tags. Records are appended through AddRecord, AddCharSet
 * and AddRawSection. UpdateDirectory must run after the records change, since it rewrites each
 * entry's count from its list and lays the offsets end to end. The text conversions map each
 * display-line byte through the character records, so they depend on m_chars being filled first.
 */
#include "transfer/KdfImage.h"

#include <algorithm>
#include <cstring>

namespace {

struct DefaultEntry {
    uint8_t tag;
    uint16_t size;
    uint16_t count;
};

// clang-format off
constexpr DefaultEntry kDefaultDirectory[] = {
    {'S', 78, 1},  {'C', 11, 0}, {'T', 56, 0}, {'Z', 13, 0},   {'V', 5, 0},   {'D', 25, 0},
    {'X', 25, 0},  {'I', 85, 0}, {'U', 29, 0}, {'O', 9, 0},    {'R', 21, 0},  {'G', 43, 0},
    {'K', 16, 0},  {'a', 6, 0},  {'c', 3079, 0}, {'i', 772, 0},
};
// clang-format on

constexpr uint16_t kDefaultHeaderLength = 160;
// Every default entry gets this offset until UpdateDirectory replaces it with the running sum.
constexpr uint32_t kUnsetOffset = 2720;

}

KdfImage::KdfImage() = default;

TKDCharSet& KdfImage::AddCharSet(const uint8_t* bytes, size_t count)
{
    TKDCharSet& rec = AddRecord<TKDCharSet>();
    // Null bytes leave the record's data as created; bytes past kDataSize are dropped.
    if (bytes != nullptr)
        std::memcpy(rec.data, bytes, std::min(count, TKDCharSetBytes::kDataSize));
    return rec;
}

KdfRawSection& KdfImage::AddRawSection()
{
    return m_rawSections.emplace_back();
}

void KdfImage::InitHeader()
{
    m_header = TKDHeader{};
    TKDHeaderFixed& f = m_header.fixed;
    f.length = kDefaultHeaderLength;
    std::memcpy(f.ident, kKdfIdent, 8);
    f.identEnd = 0;
    f.minorVersion = 0;
    f.majorVersion = 1;
    f.reserved = 0;
    for (const DefaultEntry& d : kDefaultDirectory) {
        KdfDirectoryEntry e;
        e.tag = d.tag;
        e.count = d.count;
        e.recordSize = d.size;
        e.offset = kUnsetOffset;
        m_header.entries.push_back(e);
    }
    f.entryCount = uint8_t(m_header.entries.size());
}

bool KdfImage::SetHeader(const uint8_t* bytes, size_t length)
{
    // The bytes must at least hold the fixed fields and the check byte.
    if (bytes == nullptr || length < kKdfHeaderFixedSize + 1)
        return false;
    const size_t stated = GetLe16(bytes);
    const size_t entries = bytes[13];
    // Directory entries are 9 bytes each, so 16 entries end 144 bytes past kKdfDirectoryOffset.
    const size_t directoryEnd = kKdfDirectoryOffset + 9 * entries;
    if (stated > length || stated < directoryEnd + 1)
        return false;

    // Each tag names one list of records: an encoder writes the whole list
    // at every entry of its tag, so a tag named twice would multiply them.
    bool seen[256] = {};
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t tag = bytes[kKdfDirectoryOffset + 9 * i];
        if (seen[tag])
            return false;
        seen[tag] = true;
    }

    TKDHeader h;
    std::memcpy(&h.fixed, bytes, kKdfHeaderFixedSize);
    h.entries.resize(entries);
    if (entries > 0)
        std::memcpy(h.entries.data(), bytes + kKdfDirectoryOffset, 9 * entries);
    // The check byte is the last stated byte, so it is left out of the kept bytes.
    h.kept.assign(bytes + directoryEnd, bytes + stated - 1);
    m_header = std::move(h);
    return true;
}

const KdfRawSection* KdfImage::FindRawSection(uint8_t tag) const
{
    for (const KdfRawSection& s : m_rawSections)
        if (s.tag == tag)
            return &s;
    return nullptr;
}

size_t KdfImage::CountMainTexts() const
{
    return size_t(std::count_if(m_texts.begin(), m_texts.end(),
                                [](const TKDText& t) { return t.indexByte == kKdfMainImageText; }));
}

size_t KdfImage::CountExtensionTexts() const
{
    // Every text whose index byte is not the main-image value counts as an extension text.
    return m_texts.size() - CountMainTexts();
}

void KdfImage::UpdateDirectory(bool split)
{
    // Offsets run end to end from the header length: with length 160 and 'S' as 1 record of 78
    // bytes, 'S' lies at 160 and the next entry at 238.
    uint32_t running = m_header.fixed.length;
    const KdfDirectoryEntry* previous = nullptr;
    for (KdfDirectoryEntry& e : m_header.entries) {
        if (previous != nullptr)
            running += uint32_t(previous->count) * uint32_t(previous->recordSize);

        size_t count = e.count;
        bool fromRecords = true;
        switch (e.tag) {
        case 'C': count = m_codes.size(); break;
        case 'D': count = m_lexors.size(); break;
        case 'I': count = m_infos.size(); break;
        case 'U': count = m_supervision.size(); break;
        case 'X': count = m_codeTexts.size(); break;
        case 'Z': count = m_chars.size(); break;
        case 'G': count = m_gsm.size(); break;
        case 'K': count = m_espa.size(); break;
        case 'O': count = m_outputs.size(); break;
        case 'R': count = m_sios.size(); break;
        case 'V': count = m_charMaps.size(); break;
        case 'a': count = m_sysAddresses.size(); break;
        case 'c': count = m_charSets.size(); break;
        case 'i': count = m_logos.size(); break;
        // When split, only main-image texts are counted here.
        case 'T': count = split ? CountMainTexts() : m_texts.size(); break;
        // Tags without a record list keep the count they had, as 'S' does.
        default: fromRecords = false; break;
        }
        // Records of a known tag that a read-back kept as they were (the
        // character map has no decoder) are written back as they came.
        if (fromRecords && count == 0) {
            if (const KdfRawSection* raw = FindRawSection(e.tag); raw && raw->recordSize == e.recordSize)
                count = raw->count;
        }
        // The count field holds 16 bits, so larger lists are capped at 65535.
        e.count = uint16_t(std::min<size_t>(count, 0xFFFF));
        e.offset = running;
        previous = &e;
    }
    m_header.fixed.entryCount = uint8_t(m_header.entries.size());
}

uint8_t KdfImage::ToDisplayCode(uint8_t pcChar) const
{
    // The first matching character record wins; an unmatched character passes through unchanged.
    for (const TKDChar& c : m_chars)
        if (c.pcChar == pcChar)
            return c.displayCode;
    return pcChar;
}

uint8_t KdfImage::ToPcChar(uint8_t displayCode) const
{
    for (const TKDChar& c : m_chars)
        if (c.displayCode == displayCode)
            return c.pcChar;
    return displayCode;
}

void KdfImage::TextToDisplayCodes(TKDText& text) const
{
    for (uint8_t& c : text.line1)
        c = ToDisplayCode(c);
    for (uint8_t& c : text.line2)
        c = ToDisplayCode(c);
}

void KdfImage::TextsToDisplayCodes()
{
    for (TKDText& t : m_texts)
        TextToDisplayCodes(t);
}

void KdfImage::TextsToPcChars()
{
    for (TKDText& t : m_texts) {
        for (uint8_t& c : t.line1)
            c = ToPcChar(c);
        for (uint8_t& c : t.line2)
            c = ToPcChar(c);
    }
}
