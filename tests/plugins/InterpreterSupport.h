#pragma once
// Support for the interpreter tests: the built Varnex37 module and the
// protocol-37 descriptor loaded from the program folder, the records a
// download creates before the export, and random projects.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "contract/DlgInfo.h"
#include "contract/IExportImport.h"
#include "model/Daten.h"
#include "platform/DynamicLibrary.h"
#include "support/TestFiles.h"
#include "transfer/KdfImage.h"

// A built plug-in module, loaded from the program folder as the program
// loads it.
class LoadedModule {
public:
    explicit LoadedModule(const std::string& name)
        : m_path(std::string(KESTREL_BIN_DIR) + "/" + name + DynamicLibrary::Suffix())
    {
        m_library.Load(m_path);
    }
    void* Symbol(const char* name) const { return m_library.GetSymbol(name); }
    bool Loaded() const { return m_library.IsLoaded(); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    DynamicLibrary m_library;
};

// The protocol-37 descriptor, copied from the built Kanta37 module.
const DlgInfo& Descriptor37();

// The records the download creates before it lets the interpreter fill them:
// default header, 7 character records, texts + 2, 16 codes, comment blocks,
// supervision, 3 outputs, 2 serial interfaces, GSM records, ESPA, system
// addresses and the logo when there is one.
void PrepareImage(KdfImage& image, DatenInterface& data);

// A random project, written through the model's own setters.
void FillRandomProject(std::mt19937& rng, CDaten& data);

// Saves `source` to `path` and loads it into `target` as the document does.
bool SaveAndLoad(CDaten& source, CDaten& target, const std::string& path);

// A small, realistic protocol-37 project: a few zones with umlauts, codes,
// one GSM number, a logo and the idle lines.
void FillExampleProject(CDaten& data);
