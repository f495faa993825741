#pragma once
// Turns a customer-data image read back from a device into a KdfImage. The
// device's bytes are untrusted: every length, count and offset is checked
// against the bytes actually read before anything is read from them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "transfer/KdfImage.h"

class IPrompt;

class KdfParser {
public:
    // Copies the header bytes and the record area (the bytes that follow the
    // header in the device). Failures and the question about a newer format
    // go through `prompt`.
    KdfParser(const uint8_t* header, size_t headerLength, const uint8_t* area, size_t areaSize,
              IPrompt& prompt);

    // The filled image, or none after the failure has been shown (through
    // the prompt) or the operator declined a newer format.
    std::unique_ptr<KdfImage> Parse();

    // Decodes one record of `size` bytes with the decoder of `tag` and
    // appends it to `image` (the general record is overwritten). False when
    // the tag has no decoder or the record's byte sum is not zero; the image
    // is then unchanged.
    static bool DecodeRecord(KdfImage& image, uint8_t tag, const uint8_t* bytes, size_t size);
    // True for the tags DecodeRecord handles.
    static bool HasDecoder(uint8_t tag);

    // How many bytes of the record area Parse reads for `header`: from the
    // area's start to the end of the furthest directory entry whose records
    // it decodes or keeps, among the entries that end within `available`
    // bytes. Parse refuses an entry that reaches further whatever was read,
    // so bytes past this length never change its outcome. 0 for a header
    // whose directory cannot be decoded.
    static size_t RecordAreaLength(const std::vector<uint8_t>& header, size_t available);

private:
    std::unique_ptr<KdfImage> ParseChecked();
    bool DecodeEntry(KdfImage& image, const KdfDirectoryEntry& entry);

    std::vector<uint8_t> m_header;
    std::vector<uint8_t> m_area;
    IPrompt& m_prompt;
};
