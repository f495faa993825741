/*
 * Keeps the GSM destination list, the PIN and the service-centre number, and moves them through a
 * text section and a checksummed 545-byte device image. A free slot equals EmptyEntry: all event
 * codes 0xFF and an empty number. GetGsmEntry returns it for indexes past the list, so the writers
 * always produce sixteen slots, and the readers drop any entry equal to it. The text section is
 * read by line with two regular expressions, one for code rows and one for bare numbers.
 */
#include "model/DNet.h"

#include <cstdlib>
#include <cstring>

#include "model/RegexLine.h"
#include "model/SectionFormat.h"

namespace {

const char kName[] = "[D-NET]";

const boost::regex& CodeLinePattern()
{
    // Eight numbers of one to three digits, then an optional "+" and digits for the phone number,
    // which may be empty; anything after is ignored.
    static const boost::regex pattern(
        "^\\s*(\\d{1,3})\\s+(\\d{1,3})\\s+(\\d{1,3})\\s+(\\d{1,3})\\s+(\\d{1,3})\\s+(\\d{1,3})\\s+"
        "(\\d{1,3})\\s+(\\d{1,3})\\s+(\\+?\\d*).*$",
        boost::regex::perl);
    return pattern;
}

const boost::regex& NumberLinePattern()
{
    // A PIN or centre line: four to 24 digits with an optional "+", only blanks after.
    static const boost::regex pattern("^(\\+?\\d{4,24})\\s*$", boost::regex::perl);
    return pattern;
}

bool Match(const std::string& line, boost::smatch& m, const boost::regex& pattern)
{
    return MatchLine(line, m, pattern, RegexMode::WholeLine);
}

}  // namespace

GsmEntry CDNet::EmptyEntry()
{
    GsmEntry e;
    std::memset(e.EventCodes, 0xFF, sizeof e.EventCodes);
    std::memset(e.PhoneNumber, 0, sizeof e.PhoneNumber);
    return e;
}

CDNet::CDNet()
{
    std::memset(m_smsCentre, 0, sizeof m_smsCentre);
}

CDNet::CDNet(const CDNet& other) : CDNet()
{
    *this = other;
}

CDNet& CDNet::operator=(const CDNet& other)
{
    if (this == &other)
        return *this;
    m_entries = other.m_entries;
    m_pin = other.m_pin.substr(0, 8);
    std::memcpy(m_smsCentre, other.m_smsCentre, sizeof m_smsCentre);
    m_smsCentre[23] = '\0';
    m_smsCentre[24] = '\0';
    return *this;
}

std::string CDNet::GetSectionName() const
{
    return kName;
}

GsmEntry CDNet::GetGsmEntry(uint8_t index) const
{
    // Indexes past the list give the free entry, which WriteSection uses to pad to sixteen rows.
    return index < m_entries.size() ? m_entries[index] : EmptyEntry();
}

void CDNet::SetGsmEntry(uint8_t index, GsmEntry entry)
{
    m_entries.resize(size_t(index) + 1, EmptyEntry());
    m_entries[index] = entry;
}

void CDNet::ResetGsm()
{
    m_entries.clear();
    m_pin.clear();
    std::memset(m_smsCentre, 0, sizeof m_smsCentre);
}

std::string CDNet::GetSmsCentre() const
{
    return FieldText(m_smsCentre, 24);
}

void CDNet::SetSmsCentre(std::string number)
{
    std::memset(m_smsCentre, 0, sizeof m_smsCentre);
    // Longer numbers are cut to 24 characters; the guard byte at index 24 stays NUL from the
    // memset.
    std::memcpy(m_smsCentre, number.data(), number.size() < 24 ? number.size() : 24);
}

bool CDNet::WriteSection(CFile& file)
{
    try {
        WriteFormat(file, "%s  \r\n", kName);
        for (uint8_t n = 0; n < MaxEntries; ++n) {
            GsmEntry e = GetGsmEntry(n);
            const uint8_t* c = e.EventCodes;
            std::string number = FieldText(e.PhoneNumber, sizeof e.PhoneNumber);
            // %.3u pads each code to three digits, e.g. 7 as "007"; a free row of eight "255" and
            // no number still matches the row pattern, and the reader drops it as equal to
            // EmptyEntry.
            WriteFormat(file, "%.3u %.3u %.3u %.3u %.3u %.3u %.3u %.3u %s \r\n", c[0], c[1], c[2], c[3], c[4],
                        c[5], c[6], c[7], number.c_str());
        }
        WriteText(file, m_pin);
        WriteText(file, "\r\n");
        WriteText(file, GetSmsCentre());
        WriteText(file, "\r\n\r\n");
    } catch (const FileException&) {
        return false;
    }
    return true;
}

bool CDNet::ReadSection(CFile& file)
{
    // Reading again must give the same list, not the entries twice.
    m_entries.clear();
    m_pin.clear();
    std::memset(m_smsCentre, 0, sizeof m_smsCentre);
    // codeLines counts every matching row, free ones included, so rows past the sixteenth are
    // skipped.
    int codeLines = 0;
    bool pinTaken = false;
    bool centreTaken = false;
    std::string line;
    while (ReadLine(file, line)) {
        if (!line.empty() && line[0] == '[') {
            GiveBackLine(file, line);
            break;
        }
        boost::smatch m;
        if (Match(line, m, CodeLinePattern())) {
            if (codeLines++ >= MaxEntries)
                continue;
            GsmEntry e = EmptyEntry();
            for (int i = 0; i < 8; ++i)
                e.EventCodes[i] = static_cast<uint8_t>(std::strtoul(m[i + 1].str().c_str(), nullptr, 10));
            // Cut to 23 characters so the zeroed byte 23 still ends the C string.
            std::string number = m[9].str().substr(0, 23);
            std::memcpy(e.PhoneNumber, number.data(), number.size());
            if (!(e == EmptyEntry()))
                m_entries.push_back(e);
            continue;
        }
        // The first line that is not a code row is the PIN line whatever it holds, so the centre
        // is looked for only on later lines.
        if (!pinTaken) {
            pinTaken = true;
            if (Match(line, m, NumberLinePattern()))
                m_pin = m[1].str();
            else
                m_pin = TrimBlanks(line);
            // Blanks the cut leaves at the end would be gone at the next
            // read: the PIN would change with every save and load.
            m_pin = TrimBlanks(m_pin.substr(0, 8));
            // Written on a line of its own, a PIN that begins with "[" would
            // read as the next section and take the service centre with it.
            if (!m_pin.empty() && m_pin[0] == '[')
                m_pin.clear();
            continue;
        }
        // Only the first later line that is a plain number becomes the centre; other lines are
        // ignored.
        if (!centreTaken && Match(line, m, NumberLinePattern())) {
            centreTaken = true;
            std::string number = m[1].str().substr(0, 23);
            std::memcpy(m_smsCentre, number.data(), number.size());
        }
    }
    return true;
}

void CDNet::GetDeviceImage(uint8_t* buffer, uint32_t& length)
{
    // Layout: n entries of 32 bytes, then 8 PIN bytes, 24 centre bytes and one check byte, 33
    // bytes after the entries.
    uint32_t room = buffer ? length : 0;
    if (room < 33) {
        length = 0;  // not even the PIN, centre and check byte fit
        return;
    }
    // Room 545 gives (545 - 33) / 32 = 16 entries and size 545; room 100 gives 2 entries and size
    // 97.
    uint32_t n = (room - 33) / 32;
    if (n > uint32_t(MaxEntries))
        n = MaxEntries;
    uint32_t size = n * 32 + 33;
    std::memset(buffer, 0, size);
    for (uint32_t i = 0; i < n; ++i) {
        GsmEntry e = GetGsmEntry(static_cast<uint8_t>(i));
        std::memcpy(buffer + i * 32, &e, 32);
    }
    std::memcpy(buffer + n * 32, m_pin.data(), m_pin.size() < 8 ? m_pin.size() : 8);
    std::memcpy(buffer + n * 32 + 8, m_smsCentre, 24);
    unsigned sum = 0;
    for (uint32_t i = 0; i < size - 1; ++i)
        sum += buffer[i];
    // The check byte makes all bytes sum to 0 modulo 256: if the others sum to 0x1234, it is 0xCC.
    buffer[size - 1] = static_cast<uint8_t>(0u - sum);
    length = size;
}

bool CDNet::SetDeviceImage(const uint8_t* buffer, uint32_t length)
{
    // The fixed offsets below assume sixteen slots, so anything shorter than 545 bytes is refused.
    if (!buffer || length < ImageSize)
        return false;
    unsigned sum = 0;
    for (uint32_t i = 0; i < ImageSize; ++i)
        sum += buffer[i];
    if ((sum & 0xFF) != 0)
        return false;
    for (int i = 0; i < MaxEntries; ++i) {
        const uint8_t* src = buffer + i * 32;
        bool allFF = true;
        for (int k = 0; k < 32; ++k)
            if (src[k] != 0xFF)
                allFF = false;
        if (allFF)
            continue;
        GsmEntry e = EmptyEntry();
        std::memcpy(e.EventCodes, src, 3);
        std::memcpy(e.PhoneNumber, src + 8, 24);
        e.PhoneNumber[23] = '\0';  // readers take the number as a C string
        if (e == EmptyEntry())
            continue;
        m_entries.push_back(e);
    }
    m_pin.clear();
    // The PIN sits at offset 512 = 16 × 32 and takes up to eight digits, stopping at the first
    // non-digit, so zero padding ends it.
    for (int i = 512; i < 520 && buffer[i] >= '0' && buffer[i] <= '9'; ++i)
        m_pin += static_cast<char>(buffer[i]);
    std::memcpy(m_smsCentre, buffer + 520, 24);
    m_smsCentre[24] = '\0';
    return true;
}
