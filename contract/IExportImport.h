#pragma once
// The object an interpreter plug-in hands out: it converts a whole
// configuration between the project data and a customer-data image, and
// single text entries between their project form and their image form.
// The application calls it by slot position, so the virtual operations keep
// their declaration order: destructor, Import, Export, ToKdfTextRecord,
// FromKdfTextRecord. Nothing here keeps a pointer after a call returns.

class DatenInterface;
class KdfImage;
struct TextItem;
struct TKDTextBytes;

class IExportImport {
public:
    virtual ~IExportImport() = default;
    // Fills the project data from the image; always true.
    virtual bool Import(DatenInterface* data, KdfImage* image) = 0;
    // Fills the records the caller created in the image from the project
    // data; always true.
    virtual bool Export(KdfImage* image, DatenInterface* data) = 0;
    // The 56-byte text record of an entry; returns `record`.
    virtual TKDTextBytes* ToKdfTextRecord(TKDTextBytes* record, const TextItem* item,
                                          DatenInterface* data) = 0;
    // The entry of a text record; returns `item`.
    virtual TextItem* FromKdfTextRecord(TextItem* item, const TKDTextBytes* record, DatenInterface* data) = 0;
};

// The exports of an interpreter plug-in, bound by name.
extern "C" {
using ExemplarFunction = IExportImport* (*)();
using LoescheExemplarFunction = void (*)();
}
constexpr const char* kExemplarSymbol = "Exemplar";
constexpr const char* kLoescheExemplarSymbol = "LoescheExemplar";
constexpr const char* kVersionSymbol = "Version";  // a 32-bit integer, value 1
