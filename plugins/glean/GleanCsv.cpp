// The export of the CSV text-reader plug-in.

#include "contract/PluginExport.h"
#include "plugins/glean/CsvTextReader.h"

KESTREL_PLUGIN_EXPORT TextReader* GetTextReader()
{
    static CsvTextReader reader;
    return &reader;
}
