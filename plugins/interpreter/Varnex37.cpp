// The exports of the interpreter plug-in, bound by name by the application.

#include <cstdint>

#include "contract/PluginExport.h"
#include "plugins/interpreter/ExportImportInterpreter.h"

KESTREL_PLUGIN_EXPORT IExportImport* Exemplar()
{
    return ExportImportInterpreter::Exemplar();
}

KESTREL_PLUGIN_EXPORT void LoescheExemplar()
{
    ExportImportInterpreter::LoescheExemplar();
}

KESTREL_PLUGIN_EXPORT const int32_t Version;
const int32_t Version = 1;
