// One record line as the device sends it. A line that parses formats back
// into a line that parses to the same record; a line that does not parse
// has a reason the link can send behind its NAK.

#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "link/IHex.h"
#include "link/IHexRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CIHexRecord record;
    const int parsed = record.Parse(reinterpret_cast<const char*>(data), size);
    if (parsed != 0) {
        FUZZ_CHECK(parsed == IHexResult::LengthError || parsed == IHexResult::RecordLength ||
                   parsed == IHexResult::Checksum || parsed == IHexResult::DataFault ||
                   parsed == IHexResult::UnknownCommand);
        FUZZ_CHECK(CIHexRecord::NakCode(parsed) != parsed);
        return 0;
    }
    FUZZ_CHECK(record.GetLength() <= CIHexRecord::kMaxData);

    char text[CIHexRecord::kMaxText + 8];
    size_t length = sizeof text;
    record.Format(text, length);
    FUZZ_CHECK(length > 0 && length <= CIHexRecord::kMaxText);
    FUZZ_CHECK(text[length - 1] == '\r');
    CIHexRecord again;
    FUZZ_CHECK(again.Parse(text, length) == 0);
    FUZZ_CHECK(again.GetLength() == record.GetLength());
    FUZZ_CHECK(again.GetAddress() == record.GetAddress());
    FUZZ_CHECK(again.GetType() == record.GetType());
    FUZZ_CHECK(std::memcmp(again.Data(), record.Data(), record.GetLength()) == 0);

    uint8_t bytes[CIHexRecord::kMaxData];
    size_t capacity = sizeof bytes;
    record.GetData(bytes, capacity);
    FUZZ_CHECK(capacity == record.GetLength());
    return 0;
}
