#pragma once
// The values the program keeps in its settings file "kestrel.ini".

#include <cstdint>
#include <string>

struct ProgramSettings {
    static constexpr int kColumns = 12;

    uint8_t Protocol = 0;                 // protocol whose column widths are held
    int32_t ColumnWidths[kColumns] = {};  // text table columns; -1 = none stored
    int32_t Baud = 57600;
    uint8_t Port = 1;      // COM number: /dev/ttyS<Port - 1>
    std::string PortPath;  // device file of the port; empty: by number
    char Parity = 'n';
    std::string Path;           // last firmware folder
    bool WidthsStored = false;  // the file held widths for the protocol
    bool Dirty = false;         // the file must be rewritten
    bool Loaded = true;         // the per-protocol values are valid
    std::string Language;       // language code
};
