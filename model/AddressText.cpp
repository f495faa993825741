#include "model/AddressText.h"

#include <cstdlib>

namespace {

uint64_t BytePower(const DlgInfo::AddressParam& param, int exponent)
{
    uint64_t base = param.HexPairs == 1 ? 256 : 100;
    uint64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= base;
    return power;
}

// The longest part: 2^64 - 1 in decimal.
constexpr size_t MaxPart = 20;

// Writes "%X", or "%.2" PRIu64 (at least two digits), of the parameter's
// value to `out` and returns its length. Formatted by hand: the text table
// builds a group number for every entry it loads.
size_t FormatPart(char* out, const DlgInfo& info, int index, const DeviceTextRecord& record)
{
    uint64_t value = AddressPartValue(record, info.AddressParams[index]);
    const bool hex = info.SpinRanges[index].Radix == 16;
    char digits[MaxPart];
    size_t n = 0;
    if (hex) {
        do {
            digits[n++] = "0123456789ABCDEF"[value & 15];
            value >>= 4;
        } while (value != 0);
    } else {
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        if (n < 2)
            digits[n++] = '0';
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    return n;
}

std::string FormatPart(const DlgInfo& info, int index, const DeviceTextRecord& record)
{
    char text[MaxPart];
    return std::string(text, FormatPart(text, info, index, record));
}

// The zone part of the address text into `out` (room for every parameter's
// part); returns its length.
size_t FormatZone(char* out, const DlgInfo& info, const DeviceTextRecord& record)
{
    size_t n = 0;
    for (int c = info.ZoneFirstColumn; c < info.ZoneEndColumn; ++c) {
        for (int i = 0; i < DlgInfo::ParamCount; ++i) {
            if (info.AddressParams[i].Column == c && IsAddressParamUsable(info, i)) {
                n += FormatPart(out + n, info, i, record);
                break;
            }
        }
    }
    return n;
}

}  // namespace

bool IsAddressParamUsable(const DlgInfo::AddressParam& param)
{
    return param.FirstByte >= 1 && param.FirstByte <= 5 && param.LastByte >= param.FirstByte &&
           param.LastByte <= 5;
}

bool IsAddressParamUsable(const DlgInfo& info, int index)
{
    if (index < 0 || index >= DlgInfo::ParamCount)
        return false;
    const DlgInfo::AddressParam& param = info.AddressParams[index];
    return IsAddressParamUsable(param) && param.Column >= 1 && param.Column < info.ColumnCount &&
           param.Column < DlgInfo::TitleCount;
}

uint64_t AddressPartValue(const DeviceTextRecord& record, const DlgInfo::AddressParam& param)
{
    if (!IsAddressParamUsable(param))
        return 0;
    uint64_t value = 0;
    for (int k = param.FirstByte; k <= param.LastByte; ++k)
        value += record.Byte(k) * BytePower(param, param.LastByte - k);
    return value;
}

bool SplitAddressValue(uint64_t value, const DeviceTextRecord& previous, DeviceTextRecord& record,
                       const DlgInfo::AddressParam& param)
{
    if (!IsAddressParamUsable(param))
        return false;
    bool changed = false;
    for (int k = param.FirstByte; k <= param.LastByte; ++k) {
        uint64_t divisor = BytePower(param, param.LastByte - k);
        uint8_t byte = static_cast<uint8_t>(value / divisor);
        value -= uint64_t(byte) * divisor;
        record.AddressBytes[k - 1] = byte;
        if (byte != previous.Byte(k))
            changed = true;
    }
    return changed;
}

std::string FormatAddressText(const DlgInfo& info, const DeviceTextRecord& record)
{
    // A parameter has one column, so at most every parameter gives a part.
    char zoneText[DlgInfo::ParamCount * MaxPart];
    const std::string zone(zoneText, FormatZone(zoneText, info, record));
    // A detector column that names no usable parameter leaves the detector
    // part empty.
    std::string detector;
    if (IsAddressParamUsable(info, info.DetectorColumn - 1))
        detector = FormatPart(info, info.DetectorColumn - 1, record);

    std::string text;
    if (zone.size() < 5)
        text.assign(5 - zone.size(), ' ');
    text += zone;
    text += '/';
    text += detector;
    if (detector.size() < 3)
        text.append(3 - detector.size(), ' ');
    return text;
}

int32_t AddressGroupNumber(const DlgInfo& info, const DeviceTextRecord& record)
{
    // The text before "/" is the zone part behind its padding blanks, which
    // strtoll skips.
    char zone[DlgInfo::ParamCount * MaxPart + 1];
    const size_t n = FormatZone(zone, info, record);
    zone[n] = '\0';
    // The leading decimal digits; up to 18 of them cannot overflow, so only
    // a longer run needs strtoll's saturation.
    int64_t value = 0;
    for (size_t i = 0; i < n && zone[i] >= '0' && zone[i] <= '9'; ++i) {
        if (i == 18)
            return static_cast<int32_t>(std::strtoll(zone, nullptr, 10));
        value = value * 10 + (zone[i] - '0');
    }
    return static_cast<int32_t>(value);
}
