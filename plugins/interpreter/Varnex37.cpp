// The exports of the interpreter plug-in, bound by name by the application.

#include <cstdint>

#include "plugins/interpreter/ExportImportInterpreter.h"

extern "C" {

__attribute__((visibility("default"))) IExportImport* Exemplar()
{
    return ExportImportInterpreter::Exemplar();
}

__attribute__((visibility("default"))) void LoescheExemplar()
{
    ExportImportInterpreter::LoescheExemplar();
}

__attribute__((visibility("default"))) extern const int32_t Version;
const int32_t Version = 1;

}
