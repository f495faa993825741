// Link management, command records and their acknowledgements, reads and
// writes. The stream receiver is in IHexReceive.cpp, the texts in
// IHexErrorText.cpp.

#include "link/IHex.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "link/ModeRecord.h"
#include "platform/HexDigit.h"
#include "res/ResString.h"

using namespace IHexResult;

namespace {

// Selects how a command record's address is formed: Given takes both bytes passed, HighOnly the
// high byte with low 0, HighLow1 the high byte with low 1, Fixed the entry's 16-bit address.
enum AddressMode { Given, HighOnly, HighLow1, Fixed };

struct CommandEntry {
    int code;
    uint8_t type;
    AddressMode mode;
    uint16_t fixedAddress;
    // Sent before the values, as with codes 18 and 19, which share a record type and differ only
    // by this byte.
    int prefix;     // a leading fixed payload byte, or -1
    int widths[3];  // widths of value 1..3 in bytes (0: not sent)
};

// Maps each command code to its record type, address and payload. Codes may share a type and
// differ only by payload or fixed address: 9 and 10 both use 0x09, but 10 adds a one-byte second
// value. Codes 0, 4 and 15 are absent and typed by GetRecordType.
const CommandEntry kCommands[] = {
    {1, 0x01, HighOnly, 0, -1, {0, 0, 0}},
    {2, 0x02, Given, 0, -1, {2, 2, 0}},
    {3, 0x03, Given, 0, -1, {0, 0, 0}},
    {5, 0x05, HighOnly, 0, -1, {0, 0, 0}},
    {6, 0x06, HighOnly, 0, -1, {0, 0, 0}},
    {7, 0x07, HighOnly, 0, -1, {2, 0, 0}},
    {8, 0x08, Given, 0, -1, {4, 4, 0}},
    {9, 0x09, Given, 0, -1, {4, 0, 0}},
    {10, 0x09, Given, 0, -1, {4, 1, 0}},
    {11, 0x0A, Given, 0, -1, {4, 0, 0}},
    {12, 0x0B, Given, 0, -1, {4, 1, 0}},
    {13, 0x0C, HighOnly, 0, -1, {3, 3, 0}},
    {14, 0x0D, Given, 0, -1, {4, 0, 0}},
    {16, 0x30, Fixed, 0x0001, -1, {2, 2, 0}},
    {17, 0x30, Fixed, 0x0004, -1, {0, 0, 0}},
    {18, 0x32, Given, 0, 0x01, {4, 4, 0}},
    {19, 0x32, Given, 0, 0x04, {0, 0, 0}},
    {20, 0x33, HighOnly, 0, -1, {0, 0, 0}},
    {21, 0x35, HighLow1, 0, -1, {2, 2, 1}},
    {22, 0x40, Fixed, 0x0001, -1, {0, 0, 0}},
    {23, 0x40, Fixed, 0x0003, -1, {1, 3, 0}},
    {24, 0x42, Fixed, 0x0001, -1, {0, 0, 0}},
    {25, 0x42, Fixed, 0x0002, -1, {0, 0, 0}},
    {26, 0x42, Fixed, 0x0003, -1, {0, 0, 0}},
    {28, 0x43, Given, 0, -1, {0, 0, 0}},
    {29, 0x45, Given, 0, -1, {0, 0, 0}},
    {30, 0x00, Fixed, ModeRecord::kGuardAddress, -1, {0, 0, 0}},
    {242, 0xF2, HighOnly, 0, -1, {4, 0, 0}},
    {245, 0xF5, HighOnly, 0, -1, {0, 0, 0}},
    {247, 0xF7, HighOnly, 0, -1, {0, 0, 0}},
    {248, 0xF8, Fixed, 0x0001, -1, {0, 0, 0}},
};

// A linear search that returns the first entry with the code, or null for an unknown code.
const CommandEntry* FindCommand(int code)
{
    for (const CommandEntry& e : kCommands)
        if (e.code == code)
            return &e;
    return nullptr;
}

}

CIHex::CIHex(ISerialPort* port) : m_port(port)
{
    // Without a port given, the link creates and owns its own; a given port is used through the
    // plain pointer, including by Close from the destructor.
    if (m_port == nullptr) {
        m_ownPort = std::make_unique<SioSerialPort>();
        m_port = m_ownPort.get();
    }
    Reset();
}

CIHex::~CIHex()
{
    if (m_open)
        Close();
}

// ---- link management

int CIHex::Open()
{
    // Cleared so that the failure queries describe only this attempt; if Init fails, neither is
    // filled.
    m_openFailure = {};
    m_lineFailure = {};
    int result = m_port->Init(1);
    if (result == 0) {
        result = m_port->Open(m_param, m_logging);
        if (result != 0) {
            m_openFailure = m_port->LastOpenFailure(Channel());
        } else {
            m_open = true;
            if (m_logging) {
                Log(FormatNewString("Baud: %d, Parity: %c, Databits: %d, Stopbits: %d",
                                    static_cast<int>(m_param.GetBaud()), m_param.GetParityChar(),
                                    m_param.GetDataBits(), m_param.GetStopBits() != 0 ? 2 : 1));
            }
        }
    }
    // The caller picks the device memory (the address bytes) before it opens
    // the link: opening clears what is left of an earlier run, not the bank.
    ResetRun();
    return result;
}

int CIHex::Close()
{
    // Every step runs whatever the one before it returned: a refused state
    // restore must not leave the device open and the table allocated.
    int result = 0;
    // Keeps the first nonzero result while letting every later step run.
    auto keep = [&result](int r) {
        if (result == 0)
            result = r;
    };
    // Restore and close are skipped when the port reports nothing open, but Exit always runs.
    if (!m_port->AllClosed()) {
        keep(m_port->RestoreState(Channel()));
        keep(m_port->Close(Channel()));
    }
    keep(m_port->Exit());
    m_open = false;
    return result;
}

int CIHex::SetDtr(bool on)
{
    return m_port->SetDtr(Channel(), on);
}

void CIHex::Reset()
{
    // Unlike ResetRun, Reset also clears the device address bytes, so it suits construction, not
    // Open.
    ResetRun();
    m_addressHigh = 0;
    m_addressLow = 0;
}

void CIHex::ResetRun()
{
    m_progressTotal = 100;
    m_progressPosition = 0;
    m_cancel = 0;
    m_timeout = 1000;
    m_fillOn = false;
    m_fillCount = 0;
    m_fillByte = 0xFF;
    m_memoryType = 0x00FF;
    m_carryLength = 0;
    m_lastNakCode = 0xFF;
    m_memoryAddressing = RecordAddressing::Unknown;
    m_answerMayCome = false;
    m_cancelEvent.Reset();
}

void CIHex::Cancel()
{
    // The flag stops the next send; the event wakes a wait that is already in progress.
    m_cancel = 1;
    m_cancelEvent.Set();
}

void CIHex::SetFillDetection(bool on, int32_t records, uint8_t fillByte)
{
    m_fillOn = on;
    m_fillCount = records;
    m_fillByte = fillByte;
}

void CIHex::Log(const std::string& text)
{
    m_port->Trace(Channel(), text.c_str(), nullptr, 0);
}

// ---- records

uint8_t CIHex::GetRecordType(int code)
{
    // Data and stream records 0, 4 and 15 keep their own types; any other code not in the table is
    // sent as type 0x01.
    switch (code) {
    case 0: return 0x00;
    case 4: return 0x04;
    case 15: return 0x0E;
    default: break;
    }
    const CommandEntry* e = FindCommand(code);
    return e ? e->type : 0x01;
}

void CIHex::PackBigEndian(uint8_t* out, uint32_t value, int width)
{
    // The most significant byte comes first and bits above the width are dropped: 0x123456 at
    // width 2 gives 34 56.
    for (int i = 0; i < width; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

bool CIHex::BuildCommand(int code, uint8_t high, uint8_t low, uint32_t v1, uint32_t v2, uint32_t v3,
                         CIHexRecord& record) const
{
    const CommandEntry* e = FindCommand(code);
    if (e == nullptr)
        return false;
    record.SetType(e->type);
    switch (e->mode) {
    case Given:
        record.SetAddressHigh(high);
        record.SetAddressLow(low);
        break;
    case HighOnly:
        record.SetAddressHigh(high);
        record.SetAddressLow(0);
        break;
    case HighLow1:
        record.SetAddressHigh(high);
        record.SetAddressLow(1);
        break;
    case Fixed: record.SetAddress16(e->fixedAddress); break;
    }
    uint8_t payload[CIHexRecord::kMaxData] = {};
    size_t n = 0;
    // Code 30 carries the guard value as its payload; its prefix and widths are not used.
    if (code == 30) {
        std::memcpy(payload, ModeRecord::kGuardValue, ModeRecord::kSize);
        n = ModeRecord::kSize;
    } else {
        if (e->prefix >= 0)
            payload[n++] = static_cast<uint8_t>(e->prefix);
        const uint32_t values[3] = {v1, v2, v3};
        for (int i = 0; i < 3; ++i) {
            if (e->widths[i] == 0)
                continue;
            // Code 242 always sends four zero bytes, whatever v1 is.
            PackBigEndian(payload + n, code == 242 ? 0 : values[i], e->widths[i]);
            n += static_cast<size_t>(e->widths[i]);
        }
    }
    record.SetData(payload, n);
    return true;
}

int CIHex::SendCommand(int code, uint8_t high, uint8_t low, uint32_t v1, uint32_t v2, uint32_t v3)
{
    CIHexRecord record;
    if (!BuildCommand(code, high, low, v1, v2, v3, record))
        return UnknownCommand;
    // Cleared here as well as in WaitAnswer because a cancelled or failed send returns before any
    // wait.
    if (code == 8)
        m_carryLength = 0;
    return SendAndWait(record);
}

int CIHex::SendCommandRaw(int code, uint16_t address, const uint8_t* data, size_t count)
{
    if (count > CIHexRecord::kMaxData)
        return LengthError;
    CIHexRecord record;
    record.SetType(GetRecordType(code));
    record.SetAddress16(address);
    record.SetData(data, count);
    return SendAndWait(record);
}

int CIHex::SendDataRecord(int code, CIHexRecord& record)
{
    // Codes 0, 30 and 248 go with the address already in the record; 4 and 15 take the link's high
    // address byte with low 0.
    switch (code) {
    case 0:
    case 30:
    case 248: break;
    case 4:
    case 15:
        record.SetAddressHigh(m_addressHigh);
        record.SetAddressLow(0);
        break;
    default: return UnknownCommand;
    }
    return SendAndWait(record);
}

int CIHex::SendAndWait(const CIHexRecord& record)
{
    // A pending cancel is returned before anything is written.
    if (m_cancel)
        return Cancelled;
    int result = SendRecord(record);
    if (result != 0)
        return result;
    return WaitAnswer();
}

int CIHex::SendRecord(const CIHexRecord& record)
{
    char text[50];
    size_t length = sizeof text;
    // Format sets `length` to the characters written; zero means the record did not fit or could
    // not be formatted.
    record.Format(text, length);
    if (length == 0)
        return FormatFailed;
    ClearInput();
    int w = m_port->Write(Channel(), reinterpret_cast<const uint8_t*>(text), length);
    return w == 0 ? 0 : SendFailed(w);
}

void CIHex::ClearInput()
{
    // An answer that comes after its wait ended is not this line's: taken
    // for it, a line the device refused or never got would pass as
    // acknowledged.
    if (m_answerMayCome) {
        m_answerMayCome = false;
        // The flag set by a timed-out or cancelled wait is used once; later lines purge the input
        // at once.
        m_port->Discard(Channel(), kLateAnswerMs);
    } else {
        m_port->Purge(Channel());
    }
}

int CIHex::SendFailed(int portResult)
{
    // A failure record is kept only when the port reports one, so an earlier failure is not
    // overwritten by an empty one.
    const SerialOpenFailure why = m_port->LastLineFailure(Channel());
    if (why.error != 0)
        m_lineFailure = why;
    // Offset by SendFailedBase so that port write codes do not collide with the link's own
    // results.
    return SendFailedBase + portResult;
}

int CIHex::WaitChunk(uint8_t* buffer, size_t& capacity)
{
    // Cancel pressed while the device is awaited ends the wait at once. An
    // event still signalled by a cancel before this operation, which has
    // cleared the flag (as end-of-communication after a cancel does), must
    // not end it.
    const int result = m_cancelEvent.IsSet() ? m_port->ReadWait(Channel(), buffer, capacity, m_timeout)
                                             : m_port->ReadWaitCancellable(Channel(), buffer, capacity,
                                                                           m_timeout, m_cancelEvent);
    if (result == Timeout || result == Cancelled)
        m_answerMayCome = true;
    return result;
}

int CIHex::SendBytes(const char* bytes, size_t count)
{
    return m_port->Write(Channel(), reinterpret_cast<const uint8_t*>(bytes), count);
}

int CIHex::WaitAnswer()
{
    // Cleared before every wait so that only this wait's ACK can leave bytes of a stream behind.
    m_carryLength = 0;
    uint8_t chunk[kAnswerBuffer];
    size_t length = sizeof chunk;
    int result = WaitChunk(chunk, length);
    if (result != 0)
        return result;
    for (size_t i = 0; i < length; ++i) {
        // The ACK byte (0x06) is taken to be followed by one carriage return. Bytes after that, up
        // to the first zero or the end of the chunk, are kept for the stream receiver; nothing is
        // kept if none follow.
        if (chunk[i] == 0x06) {
            // What follows the ACK's carriage return is the start of the
            // first record of a stream.
            size_t start = i + 2;
            size_t end = start;
            while (end < length && chunk[end] != 0)
                ++end;
            if (start < end) {
                m_carryLength = static_cast<uint16_t>(end - start);
                std::memcpy(m_carry, chunk + start, m_carryLength);
            }
            return Ok;
        }
        // The NAK byte (0x15) is followed by hex digits that form its code: 15 '1' 'A' gives 0x1A.
        // With no digits the code is 0.
        if (chunk[i] == 0x15) {
            // A run of digits longer than any device code saturates instead
            // of overflowing.
            uint32_t code = 0;
            for (size_t k = i + 1; k < length; ++k) {
                int digit = HexDigitValue(static_cast<char>(chunk[k]));
                if (digit < 0)
                    break;
                // Above 0x07FFFFFF one more digit would pass 0x7FFFFFFF, so the code sticks at
                // that value.
                code = code > 0x07FFFFFF ? 0x7FFFFFFF : code * 16 + static_cast<uint32_t>(digit);
            }
            m_lastNakCode = static_cast<int32_t>(code);
            return Nak;
        }
    }
    // The chunk held neither ACK nor NAK.
    return NoAckNak;
}

// ---- requests

template <class Send>
int CIHex::Tries(Send send, int stopNakAbove)
{
    // Ok and Cancelled end the tries at once. A NAK whose code is above stopNakAbove also ends
    // them when stopNakAbove is not negative: with 4, a NAK 5 stops and a NAK 3 is tried again.
    int result = Cancelled;
    for (int i = 0; i < kTries; ++i) {
        result = send();
        if (result == Ok || result == Cancelled)
            break;
        if (stopNakAbove >= 0 && result == Nak && m_lastNakCode > stopNakAbove)
            break;
    }
    return result;
}

int CIHex::SendCommandTries(int code, uint8_t high, uint8_t low, uint32_t v1, uint32_t v2, int stopNakAbove)
{
    return Tries([&] { return SendCommand(code, high, low, v1, v2); }, stopNakAbove);
}

int CIHex::StartCommunication()
{
    // Each of these clears a cancel left from an earlier operation so that it is still sent;
    // EndDownload is sent only once, the others with tries.
    m_cancel = 0;
    return SendCommandTries(6, m_addressHigh, m_addressLow, 0, 0);
}

int CIHex::EndCommunication()
{
    m_cancel = 0;
    return SendCommandTries(5, m_addressHigh, m_addressLow, 0, 0);
}

int CIHex::BeginDownload()
{
    m_cancel = 0;
    return SendCommandTries(245, m_addressHigh, m_addressLow, 0, 0);
}

int CIHex::EndDownload()
{
    m_cancel = 0;
    return SendCommand(247, m_addressHigh, m_addressLow);
}

int CIHex::ReadRounds(int code, uint8_t high, uint8_t low, uint32_t v1, uint32_t v2, uint8_t* buffer,
                      size_t& length, bool rawRecord, uint16_t rawAddress, int stopNakAbove)
{
    // A read is repeated in whole rounds, command and stream again, only while the stream fails
    // with NoRecord, TooManyRepeats or ReadError; any other result ends it.
    m_progressPosition = 0;
    m_cancel = 0;
    const size_t wanted = length;
    // A memory read names its area by its start address in v1, a read with
    // a raw command record by the record's address.
    const bool memoryRead = code == 8 && !rawRecord;
    const uint16_t areaStart = memoryRead ? static_cast<uint16_t>(v1) : rawRecord ? rawAddress : uint16_t(0);
    int result = Ok;
    for (int round = 0; round < kReadRounds; ++round) {
        if (rawRecord) {
            result = Tries([&] { return SendCommandRaw(code, rawAddress, nullptr, 0); });
        } else {
            result = SendCommandTries(code, high, low, v1, v2, stopNakAbove);
        }
        if (result == Ok) {
            // Each round asks for the full wanted length again; `length` changes only when a round
            // succeeds.
            size_t got = wanted;
            // Only plain memory reads pass the addressing state, which ResetRun sets back to
            // Unknown.
            result = ReceiveData(buffer, got, areaStart, memoryRead ? &m_memoryAddressing : nullptr);
            if (result == Ok)
                length = got;
        }
        if (result != NoRecord && result != TooManyRepeats && result != ReadError)
            break;
    }
    return result;
}

int CIHex::FetchPointerList(uint8_t* buffer, size_t& length)
{
    // The pointer list read stops retrying at a NAK code above 4.
    return ReadRounds(20, m_addressHigh, m_addressLow, 0, 0, buffer, length, false, 0, 4);
}

int CIHex::ReadMemoryAt(uint32_t address, uint8_t* buffer, size_t& length)
{
    // Record addresses are 16 bits: one stream cannot carry more than a page.
    if (length > kMaxStream)
        return LengthError;
    // Per the table, code 8 sends the address and the length as two four-byte values.
    return ReadRounds(8, m_addressHigh, m_addressLow, address, static_cast<uint32_t>(length), buffer, length,
                      false, 0, -1);
}

int CIHex::ReadWithCommand(int code, uint16_t address, uint8_t* buffer, size_t& length)
{
    if (length > kMaxStream)
        return LengthError;
    // Sends a bare record of the command's type at `address`, with no payload, in place of a
    // table-built command.
    return ReadRounds(code, 0, 0, 0, 0, buffer, length, true, address, -1);
}

int CIHex::ReadWithCommandType(int code, uint8_t* buffer, size_t& length)
{
    if (length > kMaxStream)
        return LengthError;
    return ReadRounds(code, m_addressHigh, m_addressLow, 0, 0, buffer, length, false, 0, -1);
}

int CIHex::WriteMemory(uint16_t start, const uint8_t* bytes, size_t count)
{
    m_progressPosition = 0;
    m_cancel = 0;
    // Refused before any command is sent. The order is command 3, command 7 with the memory type,
    // the data records, then command 1; the first failure ends it.
    if (count > kMaxStream - start)
        return LengthError;
    int result = SendCommandTries(3, m_addressHigh, m_addressLow, 0, 0);
    if (result != Ok)
        return result;
    result = SendCommandTries(7, m_addressHigh, m_addressLow, m_memoryType, 0);
    if (result != Ok)
        return result;
    result = WriteBlock(start, bytes, count);
    if (result != Ok)
        return result;
    return SendCommandTries(1, m_addressHigh, m_addressLow, 0, 0);
}

int CIHex::WriteBlock(uint16_t start, const uint8_t* bytes, size_t count)
{
    // A range past 0xFFFF would wrap onto the start of the page.
    if (count > kMaxStream - start)
        return LengthError;
    // Progress is counted in bytes of this block; position advances after each acknowledged
    // record.
    m_progressTotal = static_cast<int32_t>(count);
    if (m_cancel)
        return Cancelled;
    for (size_t offset = 0; offset < count;) {
        // Records of at most kMaxData bytes go to consecutive addresses: 40 bytes at kMaxData 16
        // go as 16, 16 and 8.
        size_t n = std::min<size_t>(CIHexRecord::kMaxData, count - offset);
        CIHexRecord record;
        record.SetType(0x00);
        record.SetAddress16(static_cast<uint16_t>(start + offset));
        record.SetData(bytes + offset, n);
        // Each record is retried on its own; one that keeps failing ends the block with the
        // records before it already written.
        int result = Tries([&] { return SendAndWait(record); });
        if (result != Ok)
            return result;
        m_progressPosition += static_cast<int32_t>(n);
        offset += n;
    }
    return Ok;
}

int CIHex::SendRawLine(const char* text, size_t length)
{
    int result = Cancelled;
    // Sent until its first acknowledgement: a line acknowledged once and
    // sent again would be programmed twice.
    for (int i = 0; i < kTries && !m_cancel; ++i) {
        ClearInput();
        int w = m_port->Write(Channel(), reinterpret_cast<const uint8_t*>(text), length);
        result = w == 0 ? WaitAnswer() : SendFailed(w);
        if (result == Ok)
            break;
    }
    // Advances progress by the data bytes of an Intel HEX line, taken as 11 characters of framing
    // and two hex digits per byte: a 43-character line counts 16, whether or not it was
    // acknowledged.
    if (length >= 11)
        m_progressPosition += static_cast<int32_t>((length - 11) / 2);
    return result;
}
