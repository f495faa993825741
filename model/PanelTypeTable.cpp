/*
 * Maps a protocol number to its panel maker and description. Makers come from a fixed 48-row table
 * indexed by protocol. Descriptions come from string resources that follow one another from
 * PanelTypeTable::FirstText. Both functions return an empty string for protocol 48 or above
 * instead of reading past the table.
 */
#include "model/PanelTypeTable.h"

#include "res/ResString.h"

namespace {

// clang-format off
const char* const kBrands[PanelTypeTable::RowCount] = {
    "Novar         ", "Hekatron / Siemens", "Novar         ", "Hekatron      ",
    "Notifier      ", "Notifier      ", "Notifier      ", "Notifier      ",
    "Schrack       ", "Fanuc         ", "Novar         ", "Novar         ",
    "Aritech       ", "Aritech       ", "MEP/LST       ", "Notifier      ",
    "Eltek         ", "Siemens       ", "Fanuc         ", "Bosch         ",
    "ABI           ", "Novar         ", "Siemens       ", "Zettler       ",
    "Siemens       ", "Novar         ", "Novar         ", "detectomat    ",
    "GU-BKS        ", "Norvik        ", "Siemens       ", "GE-Interlogix ",
    "Minimax       ", "Bosch         ", "Notifier      ", "Hekatron      ",
    "Novar         ", "Zettler       ", "Schrack       ", "Notifier      ",
    "Novar         ", "Norvik        ", "Novar         ", "AMAN_TAG      ",
    "Siemens       ", "Modbus        ", "Norvik        ", "Elotec        ",
};
// clang-format on

}  // namespace

std::string GetPanelBrand(uint8_t protocol)
{
    // The stored padding is kept, so rows naming the same maker can still differ in length.
    return protocol < PanelTypeTable::RowCount ? kBrands[protocol] : std::string();
}

std::string GetPanelTypeText(uint8_t protocol)
{
    if (protocol >= PanelTypeTable::RowCount)
        return {};
    // Protocol 3, for example, loads the resource three places after FirstText.
    return LoadResString(StrIdAt(PanelTypeTable::FirstText, protocol));
}
