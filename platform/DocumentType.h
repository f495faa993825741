#pragma once
// Registers the program's document type with the desktop shell at start-up:
// the type's name, its icon (the program's first icon) and the command that
// opens a document with the program. No file extension is associated. On
// Windows it goes under the current user's classes
// (HKEY_CURRENT_USER\Software\Classes), which needs no rights beyond the
// user's own; desktops without such a registry register nothing here (the
// desktop entry file is installed by hand).

#include <string>

// False when the system refused the registration; nothing changes then.
bool RegisterDocumentType(const std::string& typeId, const std::string& typeName,
                          const std::string& programPath);
