// The CSV text reader over a file as a spreadsheet saves it: every record
// it fills has its fields ended within their 21 bytes, and it stops.

#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "platform/MemoryFile.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "plugins/glean/CsvTextReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const DlgInfo info = DescriptorOf(37);
    fuzz::Input in(data, size);
    const int position = 1 + in.Byte() % 6;
    MemoryFile file(in.Take(in.Remaining()));
    CsvTextReader reader;
    reader.SetOption(TextReaderOption::TextPosition, position);
    size_t records = 0;
    for (;;) {
        TextImportRecord record;
        std::memset(&record, 0, sizeof record);
        if (!reader.ReadRecord(&file, &record, &info))
            break;
        // Each record takes at least one line of the file.
        FUZZ_CHECK(++records <= size + 1);
        for (int f = 0; f < TextImportRecord::FieldCount; ++f) {
            if (f == TextImportRecord::TypeField)
                continue;
            FUZZ_CHECK(std::memchr(record.Fields[f], 0, TextImportRecord::FieldSize) != nullptr);
        }
    }
    return 0;
}
