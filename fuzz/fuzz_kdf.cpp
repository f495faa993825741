// The customer-data image as the read-back hands it over: the header of the
// length it states, then the record area. What parses encodes; the encoded
// image parses again into the same model, which encodes to the same bytes.

#include "fuzz/FuzzSupport.h"
#include "fuzz/KdfInput.h"
#include "transfer/KdfEncoder.h"
#include "transfer/KdfParser.h"

namespace {

// The number of records of every kind and the directory: what a repeated
// encode must not change.
std::vector<size_t> Shape(const KdfImage& image)
{
    std::vector<size_t> s = {
        image.m_codes.size(),        image.m_texts.size(),       image.m_outputs.size(),
        image.m_sios.size(),         image.m_gsm.size(),         image.m_espa.size(),
        image.m_sysAddresses.size(), image.m_charSets.size(),    image.m_logos.size(),
        image.m_charMaps.size(),     image.m_adChannels.size(),  image.m_rawSections.size(),
        image.m_lexors.size(),       image.m_codeTexts.size(),   image.m_chars.size(),
        image.m_infos.size(),        image.m_supervision.size(), image.m_header.entries.size()};
    for (const KdfDirectoryEntry& e : image.m_header.entries) {
        s.push_back(e.tag);
        s.push_back(uint16_t(e.recordSize));
    }
    return s;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietPrompt prompt;
    std::unique_ptr<KdfImage> image = fuzz::ParseKdf(data, size, prompt);
    if (!image)
        return 0;
    KdfEncodedImage first;
    // The encoder may refuse a directory it cannot write (record sizes below
    // the known ones, for example); then the download would send nothing.
    if (!BuildKdfImage(*image, false, first))
        return 0;

    std::unique_ptr<KdfImage> again = fuzz::ParseKdf(first.image.data(), first.image.size(), prompt);
    FUZZ_CHECK(again != nullptr);
    FUZZ_CHECK(Shape(*again) == Shape(*image));
    KdfEncodedImage second;
    FUZZ_CHECK(BuildKdfImage(*again, false, second));
    FUZZ_CHECK(second.image == first.image);
    return 0;
}
