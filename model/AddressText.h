#pragma once
// The address of a text entry: how the address bytes of a device text record
// make up the address parameters of a protocol, and the address text the
// text table shows (zone part, "/", detector part).

#include <cstdint>
#include <string>

#include "contract/DlgInfo.h"
#include "model/FatText.h"

// True when the parameter names a usable run of address bytes (1 to 5, first
// not after last). Any other parameter has the value 0.
bool IsAddressParamUsable(const DlgInfo::AddressParam& param);
// True when parameter `index` (0 to 4) has usable bytes and its column is a
// list column: 1 up to the column count, within the 20 titles. The address
// text and the element number take only such parameters.
bool IsAddressParamUsable(const DlgInfo& info, int index);

// The value of one address parameter; 0 for an unused parameter. Computed in
// 64 bits: five hexadecimal pairs exceed 32 bits.
uint64_t AddressPartValue(const DeviceTextRecord& record, const DlgInfo::AddressParam& param);

// Splits `value` into the parameter's bytes of `record`; true when any of them
// differs from the same byte of `previous`.
bool SplitAddressValue(uint64_t value, const DeviceTextRecord& previous, DeviceTextRecord& record,
                       const DlgInfo::AddressParam& param);

// Zone part right-aligned to 5, "/", detector part left-aligned to 3.
std::string FormatAddressText(const DlgInfo& info, const DeviceTextRecord& record);

// The group number of a text entry: the text before "/" in the address text,
// read as a decimal number with the C strtoll rules (0 when it holds none).
int32_t AddressGroupNumber(const DlgInfo& info, const DeviceTextRecord& record);
