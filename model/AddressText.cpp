#include "model/AddressText.h"

#include <cinttypes>
#include <cstdio>

namespace {

uint64_t BytePower(const DlgInfo::AddressParam& param, int exponent)
{
    uint64_t base = param.HexPairs == 1 ? 256 : 100;
    uint64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= base;
    return power;
}

std::string FormatPart(const DlgInfo& info, int index, const DeviceTextRecord& record)
{
    uint64_t value = AddressPartValue(record, info.AddressParams[index]);
    char text[32];
    if (info.SpinRanges[index].Radix == 16)
        std::snprintf(text, sizeof text, "%" PRIX64, value);
    else
        std::snprintf(text, sizeof text, "%.2" PRIu64, value);
    return text;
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
    std::string zone;
    for (int c = info.ZoneFirstColumn; c < info.ZoneEndColumn; ++c) {
        for (int i = 0; i < DlgInfo::ParamCount; ++i) {
            if (info.AddressParams[i].Column == c && IsAddressParamUsable(info, i)) {
                zone += FormatPart(info, i, record);
                break;
            }
        }
    }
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
