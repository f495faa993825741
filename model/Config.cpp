/*
 * Moves the packed 64-byte settings record between a text section of whitespace-separated tokens
 * and a raw device image. WriteSection prints the fields line by line in record order, and
 * ReadSection walks the same order through TokenSteps, which reads one token at a time, stops at
 * the next header and cuts each number to the byte or word it fills. Copies carry only m_record;
 * m_default keeps the all-zero record the constructor sets, and ResetConfig restores it.
 */
#include "model/Config.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "model/SectionFormat.h"

namespace {

const char kName[] = "[CONFIG]";
// A zero byte prints as "00", others as e.g. "0x1f"; ReadToken keeps the first and turns the
// second into "31", so both read back with base 10.
const char kHex8[] = "%#.2x  %#.2x  %#.2x  %#.2x  %#.2x  %#.2x  %#.2x  %#.2x\r\n";

bool IsParityLetter(char c)
{
    return c == 'n' || c == 'o' || c == 'e' || c == '0' || c == '1';
}

// A number token read with the C atoi rules (the caller cuts it to its field).
int64_t TokenNumber(const std::string& token)
{
    return std::strtoll(token.c_str(), nullptr, 10);
}

// The token reader of the settings body: a "[" token is the next header,
// which is given back (two bytes: the token and its terminator).
class TokenSteps {
public:
    explicit TokenSteps(CFile& file) : m_file(file) {}

    std::optional<std::string> Next(bool noHex = false)
    {
        std::string token = CDataPool::ReadToken(m_file, noHex);
        if (token == "[") {
            uint64_t pos = m_file.GetPosition();
            // Clamped at 0 so a "[" at the very start of the file never seeks before it.
            m_file.Seek(static_cast<int64_t>(pos >= 2 ? pos - 2 : 0), SeekFrom::Begin);
            return std::nullopt;
        }
        return token;
    }
    bool Byte(uint8_t& out)
    {
        auto t = Next();
        if (!t)
            return false;
        // Cut to the low 8 bits, e.g. token 300 stores 44.
        out = static_cast<uint8_t>(TokenNumber(*t));
        return true;
    }
    // Takes a pointer: the record is packed, so its 16-bit fields may not be
    // bound to references.
    bool Word(void* out)
    {
        auto t = Next();
        if (!t)
            return false;
        // Cut to 16 bits and copied in native order, which the header's static_assert pins to
        // little-endian.
        uint16_t value = static_cast<uint16_t>(TokenNumber(*t));
        std::memcpy(out, &value, sizeof value);
        return true;
    }

private:
    CFile& m_file;
};

}  // namespace

CConfig::CConfig()
{
    // Nothing else writes m_default, so ResetConfig always yields an all-zero record.
    std::memset(&m_record, 0, sizeof m_record);
    std::memset(&m_default, 0, sizeof m_default);
}

CConfig::CConfig(const CConfig& other) : CConfig()
{
    m_record = other.m_record;
}

CConfig& CConfig::operator=(const CConfig& other)
{
    m_record = other.m_record;
    return *this;
}

std::string CConfig::GetSectionName() const
{
    return kName;
}

void CConfig::GetDeviceImage(uint8_t* buffer, uint32_t& length)
{
    // A length of 100 copies and reports 64, a length of 10 copies 10; a null buffer reports 0.
    uint32_t n = length < sizeof m_record ? length : static_cast<uint32_t>(sizeof m_record);
    if (buffer && n)
        std::memcpy(buffer, &m_record, n);
    length = buffer ? n : 0;
}

bool CConfig::WriteSection(CFile& file)
{
    const ConfigRecord& r = m_record;
    // A parity byte outside the five letters would be written as a byte the
    // token reader skips, shifting every later value; "n" keeps the file readable.
    char parity = IsParityLetter(r.SIOparity) ? r.SIOparity : 'n';
    try {
        WriteFormat(file, "%s  \r\n", kName);
        // Protocol goes out with %.2d, so 5 is written "05" and read back as 5.
        WriteFormat(file, "%d  %d  %d  %d  %c  %.2d\r\n", r.ICDeep[0], r.ICDeep[1], int(r.ZetaAddress),
                    int(r.SIObaud), parity, r.Protocol);
        WriteFormat(file, "%#.2x  %d  %d  %d  %d  %d\r\n", r.ZetaCtrl, r.PermLEDNr, r.ClassNr, r.CodeNr,
                    int(r.EventNr), r.OptionFlags1);
        // Sys goes out as four groups of three bytes, each six hex digits without prefix, e.g.
        // 0x0a 0x1b 0x2c as "0a1b2c".
        WriteFormat(file, "%#.2x  %#.2x  %.2x%.2x%.2x  %.2x%.2x%.2x  %.2x%.2x%.2x  %.2x%.2x%.2x\r\n", r.Ctrl1,
                    r.Ctrl2, r.Sys[0], r.Sys[1], r.Sys[2], r.Sys[3], r.Sys[4], r.Sys[5], r.Sys[6], r.Sys[7],
                    r.Sys[8], r.Sys[9], r.Sys[10], r.Sys[11]);
        WriteFormat(file, "%d  %#.4x  %d  %d\r\n", r.Printer, unsigned(r.ExtendWord), r.Norvikadr,
                    r.IntEventLatches);
        for (int half = 0; half < 2; ++half) {
            const uint8_t* m = r.IntEventMask + half * 8;
            WriteFormat(file, kHex8, m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7]);
        }
        WriteFormat(file, "%d  %d  %d  %d  %d\r\n", r.lkgdisp, r.LEDIntensity, r.SelfChkLen, r.Impuls,
                    r.SIOProtChk);
        const uint8_t* s = r.Special;
        WriteFormat(file, kHex8, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
        WriteFormat(file, "%d\r\n\r\n", r.FileOnly);
    } catch (const FileException&) {
        return false;
    }
    return true;
}

bool CConfig::ReadSection(CFile& file)
{
    ConfigRecord& r = m_record;
    auto at = [&r](size_t offset) { return reinterpret_cast<uint8_t*>(&r) + offset; };
    TokenSteps t(file);
    // A missing token ends the read with false; fields read before it keep their new values.
    if (!t.Byte(r.ICDeep[0]) || !t.Byte(r.ICDeep[1]) || !t.Word(at(offsetof(ConfigRecord, ZetaAddress))) ||
        !t.Word(at(offsetof(ConfigRecord, SIObaud))))
        return false;
    auto parity = t.Next();
    if (!parity)
        return false;
    // ReadToken's " " for no token leaves parity NUL; otherwise only the first character is kept,
    // so "e" gives 'e'.
    r.SIOparity = *parity == " " ? '\0' : (*parity)[0];
    if (!t.Byte(r.Protocol) || !t.Byte(r.ZetaCtrl) || !t.Byte(r.PermLEDNr) || !t.Byte(r.ClassNr) ||
        !t.Byte(r.CodeNr) || !t.Word(at(offsetof(ConfigRecord, EventNr))) || !t.Byte(r.OptionFlags1) ||
        !t.Byte(r.Ctrl1) || !t.Byte(r.Ctrl2))
        return false;
    for (int group = 0; group < 4; ++group) {
        // noHex keeps a group that starts with "0x" as text, so it is parsed below as hex rather
        // than first turned into decimal.
        auto token = t.Next(true);
        if (!token)
            return false;
        const char* digits = token->c_str();
        if (std::strncmp(digits, "0x", 2) == 0)
            digits += 2;
        char* end = nullptr;
        // Example: "0a1b2c" gives 0x0A1B2C, split below into 0x0A, 0x1B and 0x2C; a longer value
        // keeps only its low three bytes.
        unsigned long value = std::strtoul(digits, &end, 16);
        if (end == digits || *digits == '-' || *digits == '+' || *digits == ' ')
            continue;  // not hexadecimal: the three bytes stay
        r.Sys[group * 3] = static_cast<uint8_t>(value >> 16);
        r.Sys[group * 3 + 1] = static_cast<uint8_t>(value >> 8);
        r.Sys[group * 3 + 2] = static_cast<uint8_t>(value);
    }
    if (!t.Byte(r.Printer) || !t.Word(at(offsetof(ConfigRecord, ExtendWord))) || !t.Byte(r.Norvikadr) ||
        !t.Byte(r.IntEventLatches))
        return false;
    for (uint8_t& b : r.IntEventMask)
        if (!t.Byte(b))
            return false;
    if (!t.Byte(r.lkgdisp) || !t.Byte(r.LEDIntensity) || !t.Byte(r.SelfChkLen) || !t.Byte(r.Impuls) ||
        !t.Byte(r.SIOProtChk))
        return false;
    for (uint8_t& b : r.Special)
        if (!t.Byte(b))
            return false;
    if (!t.Byte(r.FileOnly))
        return false;
    return true;
}
