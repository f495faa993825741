/*
 * Keeps the one interpreter object, which Exemplar creates on first use and LoescheExemplar
 * deletes, and defines two free helpers: a test for the five standard text entry types, and the
 * strict key order of image text records.
 */
#include "plugins/interpreter/ExportImportInterpreter.h"

#include "model/FatText.h"
#include "transfer/KdfRecords.h"

ExportImportInterpreter* ExportImportInterpreter::_exemplar = nullptr;

IExportImport* ExportImportInterpreter::Exemplar()
{
    if (_exemplar == nullptr)
        _exemplar = new ExportImportInterpreter();
    return _exemplar;
}

void ExportImportInterpreter::LoescheExemplar()
{
    IExportImport* object = _exemplar;
    // The destructor is virtual, so deleting through IExportImport runs ~ExportImportInterpreter,
    // which resets _exemplar; the next Exemplar then builds a new object.
    delete object;  // through the interface's destructor slot
}

ExportImportInterpreter::~ExportImportInterpreter()
{
    if (_exemplar == this)
        _exemplar = nullptr;
}

bool IsStandardEntryType(uint16_t type)
{
    switch (type) {
    case TextEntryZone:
    case TextEntryExternal:
    case TextEntryAE:
    case TextEntryOutput:
    case TextEntryInput: return true;
    default: return false;
    }
}

bool KdfTextRecordLess(const TKDTextBytes& a, const TKDTextBytes& b)
{
    if (a.systemAddress != b.systemAddress)
        return a.systemAddress < b.systemAddress;
    if (uint16_t(a.entryType) != uint16_t(b.entryType))
        return uint16_t(a.entryType) < uint16_t(b.entryType);
    if (uint32_t(a.addressValue) != uint32_t(b.addressValue))
        return uint32_t(a.addressValue) < uint32_t(b.addressValue);
    if (uint16_t(a.subNumber) != uint16_t(b.subNumber))
        return uint16_t(a.subNumber) < uint16_t(b.subNumber);
    return a.indexByte < b.indexByte;
}
