#pragma once
// The interpreter of protocol 37: converts between the project data and the
// customer-data image. It has no data of its own; everything it reads and
// writes is passed in for the length of one call.

#include <cstdint>

#include "contract/IExportImport.h"

class ExportImportInterpreter : public IExportImport {
public:
    // The one interpreter, created on the first call.
    static IExportImport* Exemplar();
    // Deletes it; the next Exemplar creates a new one.
    static void LoescheExemplar();

    ~ExportImportInterpreter() override;
    bool Import(DatenInterface* data, KdfImage* image) override;
    bool Export(KdfImage* image, DatenInterface* data) override;
    TKDTextBytes* ToKdfTextRecord(TKDTextBytes* record, const TextItem* item, DatenInterface* data) override;
    TextItem* FromKdfTextRecord(TextItem* item, const TKDTextBytes* record, DatenInterface* data) override;

private:
    ExportImportInterpreter() = default;
    static ExportImportInterpreter* _exemplar;
};

// Order of the text records in an image: system address, entry type,
// address value, sub-number, index byte, each ascending.
bool KdfTextRecordLess(const TKDTextBytes& a, const TKDTextBytes& b);

// The standard entry types of text entries (zone, external, AE, output,
// input).
bool IsStandardEntryType(uint16_t type);
