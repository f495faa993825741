#pragma once
// A customer-data image from fuzz input, split the way the read-back reads
// it from a device: the header of the length its first two bytes state (all
// of the input when it is shorter), the record area after it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "transfer/KdfImage.h"
#include "transfer/KdfParser.h"

namespace fuzz {

inline std::unique_ptr<KdfImage> ParseKdf(const uint8_t* data, size_t size, IPrompt& prompt)
{
    size_t header = size >= 2 ? size_t(data[0]) | size_t(data[1]) << 8 : size;
    if (header > size)
        header = size;
    KdfParser parser(data, header, data + header, size - header, prompt);
    return parser.Parse();
}

}
