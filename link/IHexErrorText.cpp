#include "link/IHex.h"

#include <cerrno>
#include <system_error>

#include "platform/SerialDeviceList.h"
#include "res/ResString.h"

namespace {

struct ErrorEntry {
    int code;
    StrId text;
};

// Device error codes (0 to 37) and the link's results share one number space.
// clang-format off
const ErrorEntry kErrors[] = {
    {0, StrId::UnknownCommand},
    {1, StrId::WrongRecordLength},
    {2, StrId::WrongCharacterInHeader},
    {3, StrId::HeaderValuesInvalid},
    {4, StrId::ChecksumFailure},
    {5, StrId::RecordTypeNotSupported},
    {11, StrId::CommunicationNotAllowedYetPasswordIs},
    {18, StrId::LengthValueDiffersFromExpectedValue},
    {19, StrId::LowPartOfAddressIsInvalid},
    {21, StrId::DataFault38109},
    {22, StrId::SubCommandNotSupported},
    {26, StrId::WrongPassword},
    {27, StrId::ParameterNotSupported},
    {28, StrId::MemoryTypeNotSupported},
    {29, StrId::PasswordNorChanged},
    {32, StrId::ErrorWriteFlash},
    {33, StrId::ErrorClearFlash},
    {34, StrId::FlashNotBlank},
    {36, StrId::WrongFlashPage},
    {37, StrId::NoErrorCode},
    {IHexResult::LengthError, StrId::WrongLengthValueInRecord},
    {IHexResult::ReadError, StrId::ErrorDuringRead},
    {IHexResult::SendRecordError, StrId::UnableToSendRecord},
    {IHexResult::NoAckNak, StrId::UnableToSendOrReceiveAck},
    {IHexResult::RecordLength, StrId::WrongLengthOfReceivedRecord},
    {IHexResult::Checksum, StrId::WrongChecksumReceived},
    {IHexResult::DataFault, StrId::DataFault38121},
    {IHexResult::UnknownCommand, StrId::CommandNotSupported},
    {IHexResult::Timeout, StrId::TimeOut},  // the serial layer's; no device code has this number
    {IHexResult::StreamOverrun, StrId::TheDeviceWentOnSendingPast},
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
            return LoadResString(e.text);
    return LoadResString(StrId::UnknownError) + FormatNewString(" %.2x", static_cast<unsigned>(code));
}

std::string CIHex::OpenFailureText(const SerialOpenFailure& failure)
{
    if (failure.error == 0)
        return {};
    // The port as users know it ("COM7" on Windows), not its device path.
    const std::string name = SerialPortDisplayName(failure.path);
    const char* path = name.c_str();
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
            return FormatNewString(LoadResString(StrId::SerialPortOwnerOnly).c_str(), path);
        return FormatNewString(LoadResString(StrId::SerialPortJoinGroup).c_str(), path,
                               failure.group.c_str());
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
    return FormatNewString(LoadResString(StrId::TheSerialPortStoppedWorkingOr).c_str(),
                           SerialPortDisplayName(failure.path).c_str(),
                           std::generic_category().message(failure.error).c_str());
}

std::string CIHex::ResultText(int code) const
{
    if (LineFailed(code)) {
        // Why the send failed, or else why the line stopped working since.
        const SerialOpenFailure why = m_lineFailure.error != 0 ? m_lineFailure
                                                               : m_port->LastLineFailure(Channel());
        if (why.error != 0)
            return LineFailureText(why);
    }
    return ErrorText(code);
}

bool CIHex::LineFailed(int code) const
{
    using namespace IHexResult;
    if ((code & ~0x0F) == 0x80 || code == PortNotOpen || code == PortClosing)
        return true;
    // A stream whose record could not be acknowledged, or a device that
    // fell silent: on a line that is gone, the line is why.
    return (code == NoAckNak || code == Timeout) && m_port->LastLineFailure(Channel()).error != 0;
}

std::string CIHex::OpenErrorText() const
{
    const std::string reason = OpenFailureText(m_openFailure);
    return reason.empty() ? LoadResString(StrId::ErrorOpeningTheSerialInterface)
                          : LoadResString(StrId::ErrorOpeningTheSerialInterface) + "\n" + reason;
}
