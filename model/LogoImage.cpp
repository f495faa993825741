#include "model/LogoImage.h"

#include "model/DatenIo.h"
#include "res/ResString.h"

namespace {

// One group of up to two characters as hexadecimal: leading blanks skipped,
// at least one digit, the value of the digits that follow.
bool ParseGroup(const std::string& group, uint8_t& value)
{
    size_t i = 0;
    while (i < group.size() && (group[i] == ' ' || group[i] == '\t'))
        ++i;
    if (i >= group.size() || HexDigitValue(group[i]) < 0)
        return false;
    unsigned v = 0;
    for (; i < group.size() && HexDigitValue(group[i]) >= 0; ++i)
        v = v * 16 + static_cast<unsigned>(HexDigitValue(group[i]));
    value = static_cast<uint8_t>(v);
    return true;
}

}  // namespace

uint8_t CLogoImage::CheckByte() const
{
    unsigned sum = 0;
    for (uint8_t b : m_bytes)
        sum += b;
    return static_cast<uint8_t>(0x100 - (sum & 0xFF));
}

bool CLogoImage::ReadSection(CFile& file)
{
    m_bytes.clear();
    std::vector<uint8_t> collected;
    bool unreadable = false;
    std::string raw;
    while (collected.size() < LogoSize && !unreadable) {
        uint64_t start = file.GetPosition();
        if (!ReadLine(file, raw))
            break;
        std::string line = Trim(raw, " \t\r\n\v\f");
        if (line.empty())
            continue;
        if (line[0] == '[') {
            GiveBackLine(file, start);
            break;
        }
        for (size_t offset = 0; offset < line.size(); offset += 3) {
            uint8_t value;
            if (ParseGroup(line.substr(offset, 2), value))
                collected.push_back(value);
            else
                unreadable = true;
        }
    }
    unsigned sum = 0;
    for (uint8_t b : collected)
        sum += b;
    if (unreadable || collected.size() != LogoSize + 1 || (sum & 0xFF) != 0)
        return false;
    collected.pop_back();
    m_bytes = std::move(collected);
    return true;
}

bool CLogoImage::WriteSection(CFile& file)
{
    try {
        WriteText(file, FormatNewString("%s  \r\n", m_name.c_str()));
        // 30 bytes a line; the check byte always follows the last logo
        // byte on its line, even when that line is already full.
        // Each byte as "%02X ".
        auto appendByte = [](std::string& text, uint8_t b) {
            text += "0123456789ABCDEF"[b >> 4];
            text += "0123456789ABCDEF"[b & 15];
            text += ' ';
        };
        std::string body;
        body.reserve(m_bytes.size() * 3 + m_bytes.size() / 15 + 8);
        for (size_t i = 0; i < m_bytes.size(); ++i) {
            if (i > 0 && i % 30 == 0)
                body += "\r\n";
            appendByte(body, m_bytes[i]);
        }
        appendByte(body, CheckByte());
        body += "\r\n\r\n";
        WriteText(file, body);
        return true;
    } catch (const FileException&) {
        return false;
    }
}
