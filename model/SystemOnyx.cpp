/*
 * Converts FBFOption to and from an integer, and reads and writes the "[System Onyx]" section. The
 * section holds, in order: 22 option bits as '0' and '1'; system address, panel count and two
 * flags; one "id,address" line per panel address; the leading-zeros flag, three digits and the
 * takeover flag; and a blank line. ReadSection expects the file just past the header line, and
 * gives back any header it meets early so that the next section search finds it.
 */
#include "model/SystemOnyx.h"

#include <cstdio>
#include <stdexcept>

#include "model/SectionFormat.h"

namespace {

const char kName[] = "[System Onyx]";

bool StartsHeader(const std::string& line)
{
    return !line.empty() && line[0] == '[';
}

// Reads a line and trims blanks, CR and LF at both ends; an empty result
// takes the next line instead. `raw` receives the line as read.
std::string ReadTrimmedLine(CFile& file, std::string& raw)
{
    // The untrimmed line is kept so that GiveBackLine moves back over its full length. The bits
    // are read byte by byte, so this first read gets the rest of the bit line, usually empty, and
    // the retry reaches the numbers line.
    raw = CDataPool::ReadLine(file);
    std::string line = TrimChars(raw, " \r\n");
    if (line.empty()) {
        raw = CDataPool::ReadLine(file);
        line = TrimChars(raw, " \r\n");
    }
    return line;
}

}  // namespace

FBFOption& FBFOption::operator=(uint32_t value)
{
    for (size_t i = 0; i < BitCount; ++i)
        m_bits.Set(i, (value >> i) & 1);
    return *this;
}

uint32_t FBFOption::ToInteger() const
{
    uint32_t value = 0;
    for (size_t i = 0; i < BitCount; ++i)
        if (m_bits.Get(i))
            value |= 1u << i;
    return value;
}

CSystemOnyx::CSystemOnyx() = default;

bool CSystemOnyx::operator==(const CSystemOnyx& o) const
{
    return m_fbfOption == o.m_fbfOption && m_systemAddress == o.m_systemAddress &&
           m_panelCount == o.m_panelCount && m_showSystemAddress == o.m_showSystemAddress &&
           m_assignAddressToTexts == o.m_assignAddressToTexts && m_panelAddresses == o.m_panelAddresses &&
           m_leadingZeros == o.m_leadingZeros && m_digits[0] == o.m_digits[0] &&
           m_digits[1] == o.m_digits[1] && m_digits[2] == o.m_digits[2] &&
           m_noRepresentationTakeover == o.m_noRepresentationTakeover;
}

std::string CSystemOnyx::GetSectionName() const
{
    return kName;
}

void CSystemOnyx::ResetSystemOnyx()
{
    *this = CSystemOnyx();
}

void CSystemOnyx::GetDigits(int32_t& first, int32_t& second, int32_t& third) const
{
    first = m_digits[0];
    second = m_digits[1];
    third = m_digits[2];
}

void CSystemOnyx::SetDigits(int32_t first, int32_t second, int32_t third)
{
    m_digits[0] = first;
    m_digits[1] = second;
    m_digits[2] = third;
}

PanelAddress CSystemOnyx::GetPanelAddress(size_t index) const
{
    if (index >= m_panelAddresses.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return m_panelAddresses[index];
}

void CSystemOnyx::AddPanelAddress(int32_t firePanelId, int32_t systemAddress)
{
    m_panelAddresses.push_back({firePanelId, systemAddress});
}

bool CSystemOnyx::WriteSection(CFile& file)
{
    try {
        WriteFormat(file, "%s  \r\n", kName);
        std::string bits;
        for (size_t i = 0; i < FBFOption::BitCount; ++i)
            bits += m_fbfOption[i] ? '1' : '0';
        WriteText(file, bits + "\r\n");
        WriteFormat(file, "%d %d %d %d\r\n", m_systemAddress, m_panelCount, int(m_showSystemAddress),
                    int(m_assignAddressToTexts));
        for (const PanelAddress& p : m_panelAddresses)
            WriteFormat(file, "%d,%d\r\n", p.firePanelId, p.systemAddress);
        WriteFormat(file, "%d %d %d %d %d\r\n", int(m_leadingZeros), m_digits[0], m_digits[1], m_digits[2],
                    int(m_noRepresentationTakeover));
        WriteText(file, "\r\n");
    } catch (const FileException&) {
        return false;
    }
    return true;
}

bool CSystemOnyx::ReadSection(CFile& file)
{
    // Reading again must give the same list, not the pairs twice.
    m_panelAddresses.clear();
    for (size_t i = 0; i < FBFOption::BitCount; ++i) {
        char c = 0;
        // Any byte other than '0' or '1', or the end of the file, fails the read; the bits taken
        // before it stay set.
        if (file.Read(&c, 1) != 1 || (c != '0' && c != '1'))
            return false;
        m_fbfOption[i] = c == '1';
    }
    std::string raw;
    std::string line = ReadTrimmedLine(file, raw);
    if (StartsHeader(line)) {
        GiveBackLine(file, raw);
        return false;
    }
    int v[4] = {0, 0, 0, 0};
    int got = std::sscanf(line.c_str(), "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]);
    // The fourth number is optional: "5 3 1" sets system address 5 and panel count 3 and shows the
    // address, while fewer than three numbers fail.
    if (got < 3)
        return false;
    m_systemAddress = v[0];
    m_panelCount = v[1];
    m_showSystemAddress = v[2] == 1;
    if (got >= 4)
        m_assignAddressToTexts = v[3] == 1;

    line = ReadTrimmedLine(file, raw);
    if (StartsHeader(line)) {
        GiveBackLine(file, raw);
        return true;
    }
    int id = 0, address = 0;
    // Each pair line after the first is read untrimmed. The loop stops at the first line that is
    // not number, comma, number, so the digits line "0 2 5 2 0" ends it at the blank after its
    // first number.
    while (std::sscanf(line.c_str(), "%d,%d", &id, &address) == 2) {
        m_panelAddresses.push_back({id, address});
        raw = line = ReadLine(file);
    }
    // This replaces the value set above: it is true only when the fourth number was missing or
    // nonzero and at most one pair was read, so "5 3 1 1" followed by two pairs gives false.
    m_assignAddressToTexts = (got < 4 || v[3] != 0) && m_panelAddresses.size() <= 1;

    if (StartsHeader(line)) {
        GiveBackLine(file, raw);
        return true;
    }
    int d[5] = {0, 0, 0, 0, 0};
    if (std::sscanf(line.c_str(), "%d %d %d %d %d", &d[0], &d[1], &d[2], &d[3], &d[4]) == 5) {
        m_leadingZeros = d[0] != 0;
        SetDigits(d[1], d[2], d[3]);
        m_noRepresentationTakeover = d[4] != 0;
    } else {
        m_leadingZeros = false;
        // A line that is not five numbers, such as the closing blank line, is consumed here, and
        // the constructor's defaults are used.
        SetDigits(2, 5, 2);
        m_noRepresentationTakeover = false;
    }
    return true;
}
