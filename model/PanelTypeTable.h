#pragma once
// Maker name and description of the fire alarm panel of each protocol number.

#include <cstdint>
#include <string>

#include "res/StrId.h"

namespace PanelTypeTable {
constexpr int RowCount = 48;
// The description of protocol 0; the others follow in protocol order.
constexpr StrId FirstText = StrId::EssertronicBmz800xTtyInterface;
}

// The maker name (blank-padded); empty above 47.
std::string GetPanelBrand(uint8_t protocol);
// The description text (the text `protocol` places after FirstText); empty
// above 47.
std::string GetPanelTypeText(uint8_t protocol);
