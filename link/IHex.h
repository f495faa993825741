#pragma once
// The device link: request records, acknowledgements, record streams and
// result codes of the serial command protocol.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/CommParam.h"
#include "link/IHexRecord.h"
#include "link/SerialPort.h"
#include "platform/Event.h"
#include "platform/SerialResult.h"

// Result codes of the link's operations (device NAK codes share the numbers).
// The serial layer's results pass through as they are.
namespace IHexResult {
constexpr int Ok = SioResult::Ok;
constexpr int NoTable = SioResult::NoTable;
constexpr int PortNotOpen = SioResult::NotOpen;
constexpr int PortClosing = SioResult::Closing;
constexpr int Timeout = SioResult::Timeout;
constexpr int NoRecord = 8;
constexpr int Nak = 37;
constexpr int SendFailedBase = 129;  // + serial-layer code
constexpr int FormatFailed = 130;
constexpr int TooManyRepeats = 238;
// A stream went on without its end-of-file record and without completing
// the wanted bytes (a record sent again and again); the link ended it.
constexpr int StreamOverrun = 246;
constexpr int Cancelled = 239;
constexpr int LengthError = 247;
constexpr int ReadError = 248;
constexpr int SendRecordError = 249;
constexpr int NoAckNak = 250;
constexpr int RecordLength = 251;
constexpr int Checksum = 252;
constexpr int DataFault = 253;
constexpr int UnknownCommand = 254;
}

class CIHex {
public:
    // How a device numbers the records of a memory read's stream: from 0 at
    // the start of the area, or by the low 16 bits of the device address of
    // each record's first byte.
    enum class RecordAddressing : uint8_t { Unknown, FromStart, DeviceAddress };

    static constexpr int kTries = 6;
    static constexpr int kReadRounds = 6;
    static constexpr int kRecordReads = 8;
    static constexpr int kStreamNaks = 7;
    // Records that a stream may bring once every wanted byte is there
    // before the link ends it with the end-of-file command.
    static constexpr int kOverrunRecords = 4;
    // Data bytes a stream may bring before it completes the wanted bytes:
    // twice those bytes (each record sent again, as after lost
    // acknowledgements) and this margin, whatever size its records have; a
    // stream that brings more is ended and the read fails.
    static constexpr size_t kStreamByteMargin = 1024;
    static size_t StreamByteLimit(size_t wanted);
    static constexpr size_t kAnswerBuffer = 100;
    static constexpr size_t kRecordBuffer = 512;
    static constexpr size_t kMaxStream = 0x10000;  // one 64 KB page
    // How long an answer may still come after Cancel or the time-out ended
    // the wait for it: the next line sent waits until the device has been
    // quiet this long, and throws away what came.
    static constexpr int kLateAnswerMs = 100;

    // Without a port the link goes through the serial layer.
    explicit CIHex(ISerialPort* port = nullptr);
    virtual ~CIHex();
    CIHex(const CIHex&) = delete;
    CIHex& operator=(const CIHex&) = delete;

    // Link management. Open resets the link but keeps the address bytes the
    // caller set before it.
    int Open();
    int Close();
    bool IsOpen() const { return m_open; }
    int SetDtr(bool on);
    void Reset();
    void Cancel();
    bool IsCancelled() const { return m_cancel != 0; }
    // Cancel was called since the link was opened or reset: an operation
    // clears the flag when it starts, the event stays set.
    bool CancelledSinceOpen() const { return m_cancel != 0 || m_cancelEvent.IsSet(); }
    CEvent& GetCancelEvent() { return m_cancelEvent; }
    const CEvent& GetCancelEvent() const { return m_cancelEvent; }

    CCommParam& GetCommParam() { return m_param; }
    const CCommParam& GetCommParam() const { return m_param; }
    void SetAddressHigh(uint8_t high) { m_addressHigh = high; }
    uint8_t GetAddressHigh() const { return m_addressHigh; }
    void SetAddressLow(uint8_t low) { m_addressLow = low; }
    uint8_t GetAddressLow() const { return m_addressLow; }
    void SetMemoryType(uint16_t type) { m_memoryType = type; }
    uint16_t GetMemoryType() const { return m_memoryType; }
    void SetTimeout(int32_t ms) { m_timeout = ms; }
    int32_t GetTimeout() const { return m_timeout; }
    void SetFillDetection(bool on, int32_t records, uint8_t fillByte);
    int32_t GetLastNakCode() const { return m_lastNakCode; }
    int32_t GetProgressTotal() const { return m_progressTotal; }
    int32_t GetProgressPosition() const { return m_progressPosition; }
    // The form in which the device has numbered the records of a memory
    // read where the two forms differ, once a stream has shown it (Unknown
    // after Open and Reset). Memory reads then take only that form.
    RecordAddressing GetMemoryRecordAddressing() const { return m_memoryAddressing; }

    void SetLogging(bool on) { m_logging = on; }
    bool IsLogging() const { return m_logging; }
    void ToggleLogging() { m_logging = !m_logging; }
    void Log(const std::string& text);

    // Requests.
    int StartCommunication();
    int EndCommunication();
    int BeginDownload();
    int EndDownload();
    int SendCommand(int code, uint8_t addressHigh, uint8_t addressLow, uint32_t value1 = 0,
                    uint32_t value2 = 0, uint32_t value3 = 0);
    int SendCommandRaw(int code, uint16_t address, const uint8_t* data, size_t count);
    int SendDataRecord(int code, CIHexRecord& record);
    int WriteMemory(uint16_t start, const uint8_t* bytes, size_t count);
    int WriteBlock(uint16_t start, const uint8_t* bytes, size_t count);
    int FetchPointerList(uint8_t* buffer, size_t& length);
    int ReadMemoryAt(uint32_t address, uint8_t* buffer, size_t& length);
    int ReadWithCommand(int code, uint16_t address, uint8_t* buffer, size_t& length);
    int ReadWithCommandType(int code, uint8_t* buffer, size_t& length);
    int SendRawLine(const char* text, size_t length);

    // Record type of a command code; 0x01 for codes without an entry.
    static uint8_t GetRecordType(int code);
    static void PackBigEndian(uint8_t* out, uint32_t value, int width);
    // The message of the last failed Open: "Error opening the serial
    // interface!" and, when the port layer tells, why in words the user can
    // act on.
    std::string OpenErrorText() const;
    static std::string OpenFailureText(const SerialOpenFailure& failure);
    // Text of a result code or of a device error code.
    static std::string ErrorText(int code);
    // Text of a result of this link: one with which the line failed
    // (LineFailed) names the port and the system's error; any other result
    // has ErrorText.
    std::string ResultText(int code) const;
    // Whether a result of this link comes from the serial layer seeing the
    // line fail (an adapter pulled out), not from the device: a send that
    // failed, a port not open or being closed, and, on a port whose line has
    // stopped working, an answer that did not come or an acknowledgement
    // that could not be sent.
    bool LineFailed(int code) const;
    static std::string LineFailureText(const SerialOpenFailure& failure);
    static std::string ProtocolErrorText(int code);

private:
    // Everything Reset clears except the address bytes.
    void ResetRun();
    // Builds the record of a command; false for codes the table does not have.
    bool BuildCommand(int code, uint8_t addressHigh, uint8_t addressLow, uint32_t value1, uint32_t value2,
                      uint32_t value3, CIHexRecord& record) const;
    int SendAndWait(const CIHexRecord& record);
    int SendRecord(const CIHexRecord& record);
    // Throws away what was received before a line is sent (after a wait
    // that did not get its answer, once a late answer's time has passed).
    void ClearInput();
    int WaitAnswer();
    // One received chunk within the answer time-out; Cancel ends the wait.
    int WaitChunk(uint8_t* buffer, size_t& capacity);
    // A write of the port failed: keeps why, for ResultText.
    int SendFailed(int portResult);
    int SendBytes(const char* bytes, size_t count);
    int ReceiveRecord(CIHexRecord& record);
    // `areaStart`: the low 16 bits of the address of the requested area (0
    // for a read that names none). A stream is taken only as a device sends
    // it: from the area's start, each record continuing the one before it
    // or repeating it; any other record stops it, an incomplete read
    // (ReadError). `addressing`, when given, is the form the device is known
    // to number its records in, which a stream that shows it sets.
    int ReceiveData(uint8_t* buffer, size_t& length, uint16_t areaStart, RecordAddressing* addressing);
    // Up to kTries calls of `send`, stopping at success or cancel (and at a
    // NAK whose code is above `stopNakAbove` when that is not negative).
    template <class Send>
    int Tries(Send send, int stopNakAbove = -1);
    // A command in up to kTries tries (as Tries).
    int SendCommandTries(int code, uint8_t high, uint8_t low, uint32_t v1, uint32_t v2,
                         int stopNakAbove = -1);
    // Command then its stream, in up to kReadRounds rounds; a round follows
    // one that got no record, too many repeats or an incomplete stream.
    int ReadRounds(int code, uint8_t high, uint8_t low, uint32_t v1, uint32_t v2, uint8_t* buffer,
                   size_t& length, bool rawRecord, uint16_t rawAddress, int stopNakAbove);
    int Channel() const { return m_param.GetChannel(); }

    std::unique_ptr<ISerialPort> m_ownPort;
    ISerialPort* m_port;

    int32_t m_progressTotal = 100;
    int32_t m_progressPosition = 0;
    CCommParam m_param;
    uint8_t m_addressHigh = 0;
    uint8_t m_addressLow = 0;
    uint16_t m_memoryType = 0x00FF;
    volatile int32_t m_cancel = 0;
    int32_t m_timeout = 1000;
    uint8_t m_carry[kAnswerBuffer] = {};
    uint16_t m_carryLength = 0;
    bool m_fillOn = false;
    int32_t m_fillCount = 0;
    uint8_t m_fillByte = 0xFF;
    bool m_logging = false;
    int32_t m_lastNakCode = 0xFF;
    RecordAddressing m_memoryAddressing = RecordAddressing::Unknown;
    CEvent m_cancelEvent;
    bool m_open = false;
    // The last wait ended without its answer (Cancel, time-out): the answer
    // may still come.
    bool m_answerMayCome = false;
    SerialOpenFailure m_openFailure;
    SerialOpenFailure m_lineFailure;
};
