#pragma once
// Event history files (".emf"): the signature, then the records in the form
// of the device's event buffer with every slot full, so one parser reads
// both.

#include <string>
#include <vector>

#include "link/EreignisSpeicher.h"

namespace EventFile {

constexpr const char* kExtension = ".emf";
constexpr char kSignature[4] = {'.', 'e', 'm', 'f'};

enum class ReadResult {
    Ok,
    Invalid,    // wrong signature or a header that does not parse
    FileError,  // could not be opened or read
};

// Parses the records of the file at `path` into `memory`, in file order.
ReadResult Read(const std::string& path, EreignisSpeicher& memory);

// Writes the records in the given order (at most 65535: the count is 16-bit).
// Throws FileException.
void Write(const std::string& path, const std::vector<const EventRecord*>& records);

}
