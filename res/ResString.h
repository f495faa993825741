#pragma once
// Program-wide text helpers: string-table texts by id, printf-style
// formatting into a new string, and event-type names.

#include <string>

#include "res/StrId.h"

// The text of the string-table entry `id` (Windows-1252 bytes); empty when
// the table has no such entry.
std::string LoadResString(StrId id);

// The text `n` places after `first`, for texts numbered in a row (the event
// types, the flash pages, the code table's columns): the third flash page's
// is StrIdAt(StrId::ClearFlashPage1, 2). The caller keeps `n` within the run;
// a step to a number the table does not hold fails an assertion in builds
// with assertions and reads as an empty text otherwise.
StrId StrIdAt(StrId first, int n);

// The parts of the document string (StrId::Kestrel3ForWindows), which
// holds them one per line.
enum class DocumentPart {
    WindowTitle = 0,
    DocumentName = 1,
    FileTypeName = 2,
    TypeId = 5,    // the registered document type
    TypeName = 6,  // its name as the system shows it
};
std::string DocumentString(DocumentPart part);

// printf-style formatting into a new string.
std::string FormatNewString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The name of an event-type code, ten characters padded with blanks
// ("Fire      "; "------    " for 255 and the unused codes below 64;
// "unknown!  " for any other code; "Rev. Fire" for 73 has nine). Returned
// by value, so two calls in one expression keep their own texts.
std::string EventTypeName(unsigned code);
