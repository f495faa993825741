#include "model/DataPool.h"

#include <cstring>

#include "model/DatenIo.h"
#include "platform/MessagePump.h"

void CDataPool::GetDeviceImage(uint8_t*, uint32_t& length)
{
    length = 0;
}

bool CDataPool::SetDeviceImage(const uint8_t*, uint32_t)
{
    return true;
}

namespace {

bool ReadByte(CFile& file, uint8_t& byte)
{
    return file.Read(&byte, 1) == 1;
}

bool IsAsciiAlnum(uint8_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string CDataPool::ReadLine(CFile& file)
{
    std::string line;
    ReadLine(file, line);
    return line;
}

bool CDataPool::ReadLine(CFile& file, std::string& line)
{
    // One event per line keeps the progress dialog alive during a load.
    PumpOnePendingEvent();
    return ReadLineWithoutPump(file, line);
}

bool CDataPool::ReadLineWithoutPump(CFile& file, std::string& line)
{
    line.clear();
    // The file is read in pieces rather than a byte at a time; what was read
    // beyond the line end is given back by moving the position.
    constexpr size_t Size = 128;
    char piece[Size];
    for (;;) {
        const size_t got = file.Read(piece, Size);
        if (got == 0)
            return !line.empty();  // a last line without terminator, or none
        const char* stop = piece + got;
        if (const void* cr = std::memchr(piece, '\r', got))
            stop = static_cast<const char*>(cr);
        if (const void* lf = std::memchr(piece, '\n', static_cast<size_t>(stop - piece)))
            stop = static_cast<const char*>(lf);
        if (stop == piece + got) {
            line.append(piece, got);
            continue;
        }
        const size_t used = static_cast<size_t>(stop - piece) + 1;  // with the terminator
        size_t beyond = got - used;
        if (*stop == '\r') {
            // CR LF ends the line at the CR and consumes the LF; a byte other
            // than LF after a CR begins the next line.
            if (beyond > 0) {
                if (piece[used] == '\n')
                    --beyond;
            } else {
                char next;
                if (file.Read(&next, 1) == 1 && next != '\n')
                    beyond = 1;
            }
        }
        line.append(piece, used);
        if (beyond > 0)
            file.Seek(-static_cast<int64_t>(beyond), SeekFrom::Current);
        return true;
    }
}

std::string CDataPool::ReadToken(CFile& file, bool noHex)
{
    PumpOnePendingEvent();
    std::string token;
    uint8_t c;
    bool found = false;
    while (ReadByte(file, c)) {
        if (c >= 0x30 && c <= 0x7A) {
            found = true;
            break;
        }
    }
    if (!found)
        return " ";

    if (c == '@') {
        // Text up to the closing "@", which opens the next token.
        while (ReadByte(file, c)) {
            if (c == '@') {
                file.Seek(-1, SeekFrom::Current);
                break;
            }
            if (c == '\r' || c == '\n')
                break;
            if (c >= 0x20)
                token.push_back(static_cast<char>(c));
        }
        return token.empty() ? " " : token;
    }
    if (c == '[')
        return "[";
    if (!IsAsciiAlnum(c))
        return " ";

    token.push_back(static_cast<char>(c));
    while (ReadByte(file, c) && IsAsciiAlnum(c))
        token.push_back(static_cast<char>(c));

    if (!noHex && token.size() >= 2 && token[0] == '0' && token[1] == 'x') {
        uint32_t value = 0;
        for (size_t i = 2; i < token.size(); ++i) {
            int digit = HexDigitValue(token[i]);
            if (digit < 0)
                break;
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        token = std::to_string(static_cast<int32_t>(value));
    }
    return token;
}

uint8_t CDataPool::ToPcChar(uint8_t deviceChar)
{
    switch (deviceChar) {
    case 0xE1: return 0xE4;
    case 0xE2: return 0xDF;
    case 0xEF: return 0xF6;
    case 0xF5: return 0xFC;
    default: return deviceChar >= 0x20 && deviceChar <= 0xFE ? deviceChar : 0x00;
    }
}

uint8_t CDataPool::ToDeviceChar(uint8_t pcChar)
{
    return pcChar >= 0x20 && pcChar <= 0xFE ? pcChar : 0xFF;
}
