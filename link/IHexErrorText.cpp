#include "link/IHex.h"

#include <cerrno>
#include <system_error>

#include "res/ResString.h"

namespace {

struct ErrorEntry {
    int code;
    unsigned textId;
};

// Device error codes and the link's results share one number space.
// clang-format off
const ErrorEntry kErrors[] = {
    {0, 38100},   {1, 38101},   {2, 38102},   {3, 38103},   {4, 38104},   {5, 38105},
    {11, 38106},  {18, 38107},  {19, 38108},  {21, 38109},  {22, 38110},  {26, 38111},
    {27, 38112},  {28, 38113},  {29, 38114},  {32, 38115},  {33, 38116},  {34, 38117},
    {36, 38118},  {37, 38119},  {247, 38127}, {248, 38126}, {249, 38125}, {250, 38124},
    {251, 38123}, {252, 38122}, {253, 38121}, {254, 38120},
    {IHexResult::Timeout, 38128},  // the serial layer's; no device code has this number
    {IHexResult::StreamOverrun, 38130},
};
// clang-format on

}

std::string CIHex::ErrorText(int code)
{
    if ((code & ~0x0F) == 0x80)
        return LoadResString(StrId::CommErrorUnknown);
    return ProtocolErrorText(code);
}

std::string CIHex::ProtocolErrorText(int code)
{
    for (const ErrorEntry& e : kErrors)
        if (e.code == code)
            return LoadResString(e.textId);
    return LoadResString(StrId::UnknownError) + FormatNewString(" %.2x", static_cast<unsigned>(code));
}

std::string CIHex::OpenFailureText(const SerialOpenFailure& failure)
{
    if (failure.error == 0)
        return {};
    const char* path = failure.path.c_str();
    // A lock held by another program; on some systems the number is that
    // of EAGAIN, on others not, so it cannot be a case of its own below.
    if (failure.error == EWOULDBLOCK)
        return FormatNewString(LoadResString(StrId::TheSerialPortIsInUse).c_str(), path);
    switch (static_cast<std::errc>(failure.error)) {
    case std::errc::no_such_file_or_directory:
    case std::errc::no_such_device:
    case std::errc::no_such_device_or_address:
        return FormatNewString(LoadResString(StrId::TheSerialPortDoesNotExist).c_str(), path);
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
        // Joining the owning group helps only where that group may read and
        // write the port; the system's own group is no group to join.
        if (failure.group.empty() || failure.group == "root")
            return FormatNewString(LoadResString(StrId::YouMayNotUseTheSerial31062).c_str(), path);
        return FormatNewString(LoadResString(StrId::YouMayNotUseTheSerial31061).c_str(), path, failure.group.c_str());
    case std::errc::device_or_resource_busy:
    case std::errc::resource_unavailable_try_again:
        return FormatNewString(LoadResString(StrId::TheSerialPortIsInUse).c_str(), path);
    case std::errc::inappropriate_io_control_operation:
        return FormatNewString(LoadResString(StrId::IsNotASerialDevice).c_str(), path);
    default:
        return FormatNewString(LoadResString(StrId::TheSerialPortCannotBeOpened).c_str(), path,
                               std::generic_category().message(failure.error).c_str());
    }
}

std::string CIHex::LineFailureText(const SerialOpenFailure& failure)
{
    if (failure.error == 0)
        return {};
    return FormatNewString(LoadResString(StrId::TheSerialPortStoppedWorkingOr).c_str(), failure.path.c_str(),
                           std::generic_category().message(failure.error).c_str());
}

std::string CIHex::ResultText(int code) const
{
    if ((code & ~0x0F) == 0x80 && m_lineFailure.error != 0)
        return LineFailureText(m_lineFailure);
    return ErrorText(code);
}

std::string CIHex::OpenErrorText() const
{
    const std::string reason = OpenFailureText(m_openFailure);
    return reason.empty() ? LoadResString(StrId::ErrorOpeningTheSerialInterface) : LoadResString(StrId::ErrorOpeningTheSerialInterface) + "\n" + reason;
}
