#pragma once
// The example projects of examples/, built through the data access interface,
// and saving a project the way the document does.

#include <string>

#include "contract/DlgInfo.h"
#include "model/Daten.h"

namespace examples {

// A realistic protocol-37 project that uses every section.
void BuildDemo37(CDaten& data);
// The largest project: 4010 texts, 2999 LEDs, 4076 detector rows, 16 GSM
// entries, and every other section filled.
void BuildMax37(CDaten& data);

// Sets the descriptor and saves under `path`.
bool SaveProject(CDaten& data, const std::string& path, const DlgInfo& info);

std::string ReadFileBytes(const std::string& path);
// The file text with the version section's two lines replaced by a fixed
// version and date: every save writes the saving program's own.
std::string WithFixedVersion(const std::string& text);
// Every section written into memory, and the raw text items: equal
// fingerprints mean equal project data.
std::string Fingerprint(CDaten& data);

}  // namespace examples
