#include "transfer/KdfParser.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/Prompt.h"
#include "res/ResString.h"
#include "transfer/SpecialCharTable.h"

namespace {

constexpr StrId kMsgNewFormat = StrId::NewCustomerDataFormat;
constexpr StrId kMsgHeaderSum = StrId::CsErrorObjTkdHeader36026;
constexpr StrId kMsgNotForFat = StrId::TheCustomerDataAreNotValid;
constexpr StrId kMsgImportError = StrId::ErrorImportingCustomerData;

// The message of a record of kind `tag` that does not decode.
StrId RecordMessage(uint8_t tag)
{
    switch (tag) {
    case 'S': return StrId::CsErrorObjTkdAllgemein;
    case 'C': return StrId::CsErrorObjTkdCode;
    case 'T': return StrId::CsErrorObjTkdText;
    case 'A': return StrId::CsErrorObjTkdadChannel;
    case 'K':
    case 'a':
    case 'i': return StrId::CsErrorObjTkdHeader36021;
    case 'Z': return StrId::CsErrorObjTkdChar;
    case 'D': return StrId::CsErrorObjTkdLexor;
    case 'X': return StrId::CsErrorObjTkdCodeText;
    case 'I': return StrId::CsErrorObjTkdInfo;
    case 'U': return StrId::CsErrorObjTkdUeberwachung;
    case 'O': return StrId::CsErrorObjTkdOutput;
    case 'R': return StrId::CsErrorObjTkdSio;
    case 'G': return StrId::CsErrorObjTkdgsm;
    default: return kMsgHeaderSum;
    }
}

// Where the records of a directory entry lie in the record area, which
// starts at image offset `headerLength`.
struct AreaSpan {
    uint64_t begin = 0;
    uint64_t end = 0;
};

// Whether Parse reads records of the entry at all: the character set is not
// read back, and an empty entry has nothing to read.
bool IsRead(const KdfDirectoryEntry& e)
{
    return e.tag != 'c' && uint16_t(e.count) != 0;
}

// False for an entry whose records could lie nowhere in the record area: a
// size of 0, or an offset before the area's start.
bool SpanOf(const KdfDirectoryEntry& e, uint64_t headerLength, AreaSpan& span)
{
    const uint64_t offset = uint32_t(e.offset);
    const uint64_t size = uint16_t(e.recordSize);
    if (size == 0 || offset < headerLength)
        return false;
    span.begin = offset - headerLength;
    span.end = span.begin + uint16_t(e.count) * size;
    return true;
}

void ShowError(IPrompt& prompt, StrId id)
{
    prompt.Show(LoadResString(id), Box::Ok | Box::IconError);
}

// Copies a device record of `n` bytes into the fields of `rec` the way every
// decoder does: the first min(known - 1, n - 1) bytes over the record's
// starting values, the byte sum over all n bytes, and the bytes beyond the
// known size kept.
template <class Bytes>
bool DecodeFields(Bytes& fields, KeptBytes* kept, const uint8_t* p, size_t n)
{
    constexpr size_t known = Bytes::kSize;
    if (n == 0 || KdfByteSum(p, n) != 0)
        return false;
    uint8_t work[known];
    std::memcpy(work, &fields, known);
    work[known - 1] = 0;
    std::memcpy(work, p, std::min(known - 1, n - 1));
    std::memcpy(&fields, work, known);
    if (kept != nullptr) {
        if (n > known)
            kept->Set(p + known - 1, n - known);
        else
            kept->Clear();
    }
    return true;
}

// Starting values of a record read from a device: every field zero but the
// defaults of the supervision record, which a short device record lacks.
template <class Bytes>
Bytes DeviceStart()
{
    Bytes b{};
    std::memset(static_cast<void*>(&b), 0, sizeof b);
    if constexpr (std::is_same_v<Bytes, TKDUeberwachungBytes>) {
        const TKDUeberwachungBytes defaults{};
        b.line1Value4 = defaults.line1Value4;
        b.line1Value5 = defaults.line1Value5;
        b.line1Value6 = defaults.line1Value6;
    }
    return b;
}

template <class R>
bool DecodeAppend(KdfImage& image, const uint8_t* p, size_t n)
{
    using Bytes = typename R::Layout;
    Bytes fields = DeviceStart<Bytes>();
    KeptBytes kept;
    if (!DecodeFields(fields, &kept, p, n))
        return false;
    R& rec = image.AddRecord<R>();
    rec.Fields() = fields;
    rec.kept = kept;
    if constexpr (std::is_same_v<R, TKDChar>)
        rec.pcChar = LookupPcChar(rec.displayCode);
    return true;
}

bool DecodeAdChannel(KdfImage& image, const uint8_t* p, size_t n)
{
    constexpr size_t known = TKDADChannel::kSize;
    if (n == 0 || KdfByteSum(p, n) != 0)
        return false;
    uint8_t work[known] = {};
    std::memcpy(work, p, std::min(known - 1, n - 1));
    TKDADChannel& rec = image.AddRecord<TKDADChannel>();
    rec.tag = work[0];
    std::memcpy(rec.block1, work + 1, 8);
    rec.keptByte = work[9];
    std::memcpy(rec.block2, work + 19, 8);
    rec.value = GetLe16(work + 27);
    rec.check = 0;
    if (n > known)
        rec.kept.Set(p + known - 1, n - known);
    return true;
}

}

KdfParser::KdfParser(const uint8_t* header, size_t headerLength, const uint8_t* area, size_t areaSize,
                     IPrompt& prompt)
    : m_prompt(prompt)
{
    if (header != nullptr)
        m_header.assign(header, header + headerLength);
    if (area != nullptr)
        m_area.assign(area, area + areaSize);
}

bool KdfParser::HasDecoder(uint8_t tag)
{
    switch (tag) {
    case 'S':
    case 'C':
    case 'T':
    case 'A':
    case 'K':
    case 'a':
    case 'i':
    case 'Z':
    case 'D':
    case 'X':
    case 'I':
    case 'U':
    case 'O':
    case 'R':
    case 'G': return true;
    default: return false;
    }
}

bool KdfParser::DecodeRecord(KdfImage& image, uint8_t tag, const uint8_t* p, size_t n)
{
    switch (tag) {
    case 'S': {
        TKDAllgemeinBytes fields = DeviceStart<TKDAllgemeinBytes>();
        KeptBytes kept;
        if (!DecodeFields(fields, &kept, p, n))
            return false;
        image.m_general.Fields() = fields;
        image.m_general.kept = kept;
        return true;
    }
    case 'C': return DecodeAppend<TKDCode>(image, p, n);
    case 'T': return DecodeAppend<TKDText>(image, p, n);
    case 'A': return DecodeAdChannel(image, p, n);
    case 'K': return DecodeAppend<TKDEspa>(image, p, n);
    case 'a': return DecodeAppend<TKDSysAddress>(image, p, n);
    case 'i': return DecodeAppend<TKDLogo>(image, p, n);
    case 'Z': return DecodeAppend<TKDChar>(image, p, n);
    case 'D': return DecodeAppend<TKDLexor>(image, p, n);
    case 'X': return DecodeAppend<TKDCodeText>(image, p, n);
    case 'I': return DecodeAppend<TKDInfo>(image, p, n);
    case 'U': return DecodeAppend<TKDUeberwachung>(image, p, n);
    case 'O': return DecodeAppend<TKDOutput>(image, p, n);
    case 'R': return DecodeAppend<TKDSio>(image, p, n);
    case 'G': return DecodeAppend<TKDGSM>(image, p, n);
    default: return false;
    }
}

std::unique_ptr<KdfImage> KdfParser::Parse()
{
    try {
        return ParseChecked();
    } catch (const std::exception&) {
        m_header.clear();
        m_header.shrink_to_fit();
        m_area.clear();
        m_area.shrink_to_fit();
        ShowError(m_prompt, kMsgImportError);
        return nullptr;
    }
}

std::unique_ptr<KdfImage> KdfParser::ParseChecked()
{
    const std::vector<uint8_t>& h = m_header;
    // The header must at least hold its fixed fields and check byte, and the
    // length it states must lie within the bytes read.
    const size_t stated = h.size() >= 2 ? GetLe16(h.data()) : 0;
    if (h.size() < kKdfHeaderFixedSize + 1 || stated < kKdfHeaderFixedSize + 1 || stated > h.size() ||
        KdfByteSum(h.data(), stated) != 0) {
        ShowError(m_prompt, kMsgHeaderSum);
        return nullptr;
    }
    if (std::memcmp(h.data() + 2, kKdfIdent, 8) != 0 || h[10] != 0) {
        ShowError(m_prompt, kMsgNotForFat);
        return nullptr;
    }
    const uint8_t minor = h[11];
    const uint8_t major = h[12];
    if ((major == 1 && minor > 0) || major > 1) {
        if (m_prompt.Show(LoadResString(kMsgNewFormat), Box::OkCancel | Box::IconQuestion) != Answer::Ok)
            return nullptr;
    }

    auto image = std::make_unique<KdfImage>();
    // A header shorter than its own directory is refused like a bad sum.
    if (!image->SetHeader(h.data(), h.size())) {
        ShowError(m_prompt, kMsgHeaderSum);
        return nullptr;
    }
    for (const KdfDirectoryEntry& e : image->m_header.entries) {
        if (!DecodeEntry(*image, e)) {
            m_prompt.Show(LoadResString(RecordMessage(e.tag)) + FormatNewString(" Adr: %X FieldNum: %u",
                                                                                unsigned(uint32_t(e.offset)),
                                                                                unsigned(uint16_t(e.count))),
                          Box::Ok | Box::IconError);
            return nullptr;
        }
    }
    return image;
}

size_t KdfParser::RecordAreaLength(const std::vector<uint8_t>& header, size_t available)
{
    KdfImage image;
    if (!image.SetHeader(header.data(), header.size()))
        return 0;
    const uint64_t headerLength = uint16_t(image.m_header.fixed.length);
    uint64_t length = 0;
    for (const KdfDirectoryEntry& e : image.m_header.entries) {
        AreaSpan span;
        if (IsRead(e) && SpanOf(e, headerLength, span) && span.end <= available)
            length = std::max(length, span.end);
    }
    return size_t(length);
}

bool KdfParser::DecodeEntry(KdfImage& image, const KdfDirectoryEntry& e)
{
    if (!IsRead(e))
        return true;  // the character set is not read back; an empty entry holds nothing
    const uint8_t tag = e.tag;
    const size_t count = e.count;
    const size_t size = e.recordSize;
    // The records must lie inside the record area that was read.
    AreaSpan span;
    if (!SpanOf(e, GetLe16(m_header.data()), span) || span.end > m_area.size())
        return false;
    const uint8_t* base = m_area.data() + span.begin;
    const size_t total = size_t(span.end - span.begin);

    if (!HasDecoder(tag)) {
        KdfRawSection& raw = image.AddRawSection();
        raw.tag = tag;
        raw.count = uint16_t(count);
        raw.recordSize = uint16_t(size);
        raw.bytes.assign(base, base + total);
        return true;
    }
    for (size_t k = 0; k < count; ++k)
        if (!DecodeRecord(image, tag, base + k * size, size))
            return false;
    return true;
}
