// The export of the CSV text-reader plug-in.

#include "plugins/glean/CsvTextReader.h"

extern "C" __attribute__((visibility("default"))) TextReader* GetTextReader()
{
    static CsvTextReader reader;
    return &reader;
}
