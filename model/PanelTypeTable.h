#pragma once
// Maker name and description of the fire alarm panel of each protocol number.

#include <cstdint>
#include <string>

namespace PanelTypeTable {
constexpr int RowCount = 48;
constexpr unsigned FirstTextId = 41000;
}

// The maker name (blank-padded); empty above 47.
std::string GetPanelBrand(uint8_t protocol);
// The description text (string 41000 + number); empty above 47.
std::string GetPanelTypeText(uint8_t protocol);
