/*
 * Holds the LED section: 3000 three-byte entries, of which numbers 1 to 2999 are addressable, and
 * an entry with both code bytes 0xFF is empty. The section is written as fixed-width text lines,
 * one per used entry. ScanLedLine reads those lines back with the same results sscanf would give
 * for that format. The device image packs entries 1 to 2999 as raw byte triples. ReadSection and
 * SetDeviceImage store how many rows or entries they took in m_usedLines, and ResetLeds sets it
 * back to 0.
 */
#include "model/Led.h"

#include <cctype>
#include <cstdio>

#include "model/SectionFormat.h"

namespace {

const char kName[] = "[LED]";

// Any colour outside the six known letters is written as "-".
char FileColour(char colour)
{
    switch (colour) {
    case 'r':
    case 'y':
    case 'b':
    case 'g':
    case 'w':
    case 'o': return colour;
    default: return '-';
    }
}

bool IsNumber(uint16_t number)
{
    // Number 0 is out of range here; only a file row numbered 0 can fill that entry.
    return number >= 1 && number < CLed::EntryCount;
}

}  // namespace

// The fast path accepts exactly eleven plain decimal numbers and an optional word. It returns 11
// with no word, or 12 with a word of 1 to 3 printable characters. Anything else, such as a sign, a
// tenth digit or a non-printable character, goes to sscanf itself.
int ScanLedLine(const char* line, unsigned (&v)[11], char (&word)[4])
{
    uint32_t values[11];
    if (const char* p = ScanPlainNumbers(line, values, 11, 0)) {
        int got = -1;
        if (*p == '\0') {
            got = 11;
        } else if (IsScanSpace(*p)) {
            while (IsScanSpace(*p))
                ++p;
            if (*p == '\0') {
                got = 11;
            } else {
                int n = 0;
                while (n < 3 && *p > 0x20 && *p < 0x7F)
                    word[n++] = *p++;
                // The word is cut after 3 characters, as %3s does. A shorter word must end at a
                // space or at the end of the line, otherwise the line goes to sscanf.
                if (n > 0 && (n == 3 || *p == '\0' || IsScanSpace(*p))) {
                    word[n] = '\0';
                    got = 12;
                }
            }
        }
        if (got > 0) {
            for (int i = 0; i < 11; ++i)
                v[i] = values[i];
            return got;
        }
    }
    // The word must be empty when sscanf stops before the twelfth field.
    for (char& c : word)
        c = '\0';
    return std::sscanf(line, "%u %u %u %u %u %u %u %u %u %u %u %3s", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                       &v[6], &v[7], &v[8], &v[9], &v[10], word);
}

CLed::CLed()
{
    ResetLeds();
}

std::string CLed::GetSectionName() const
{
    return kName;
}

LedEntry CLed::GetLedEntry(uint16_t number) const
{
    return IsNumber(number) ? m_entries[number] : SpareEntry;
}

void CLed::SetLedEntry(uint16_t number, LedEntry entry)
{
    if (IsNumber(number))
        m_entries[number] = entry;
}

// From base 10 with *step = 2, numbers 12, 13, 14 and so on are tried until one is used, and *step
// ends as its distance from base. A step of 0 first tries base itself, then moves downward. Going
// past 2999 sets *step to 0 and returns base; going below 0 returns -1.
int32_t CLed::FindUsedLed(uint16_t base, int32_t* step) const
{
    if (!step)
        return -1;
    // In 64 bits: a step near the ends of its range must not overflow.
    int64_t number = int64_t(base) + *step;
    while (number >= 0 && number < EntryCount) {
        if (!GetLedEntry(static_cast<uint16_t>(number)).IsEmpty())
            return static_cast<int32_t>(number);
        *step += *step <= 0 ? -1 : 1;
        number = int64_t(base) + *step;
    }
    if (number >= EntryCount) {
        *step = 0;
        return base;
    }
    return -1;
}

uint16_t CLed::FindLed(uint8_t code1, uint8_t code2) const
{
    // An empty code pair is never searched for, and 0 also means "not found".
    if (code1 == 0xFF && code2 == 0xFF)
        return 0;
    for (uint16_t n = 1; n < EntryCount; ++n)
        if (m_entries[n].CodeByte0 == code1 && m_entries[n].CodeByte1 == code2)
            return n;
    return 0;
}

uint32_t CLed::CountUsedLeds() const
{
    uint32_t count = 0;
    for (const LedEntry& e : m_entries)
        if (!e.IsEmpty())
            ++count;
    return count;
}

void CLed::ResetLeds()
{
    for (LedEntry& e : m_entries)
        e = SpareEntry;
    m_usedLines = 0;
}

bool CLed::WriteSection(CFile& file)
{
    try {
        // The lines of "%04u %3u %3u %3u %4u %3u %6u %3u %7u %5u %3u %c \r\n",
        // formatted by hand: printf would take most of a save.
        constexpr size_t MaxLine = 96;
        // The buffer is sized for every entry at the widest line plus the closing blank line,
        // because the writes through p below are not checked.
        SectionText text(std::string(kName) + "  \r\n", size_t(EntryCount) * MaxLine + 2);
        char* p = text.End();
        for (unsigned n = 0; n < EntryCount; ++n) {
            const LedEntry& e = m_entries[n];
            if (e.IsEmpty())
                continue;
            // The number is zero-padded to 4 digits, e.g. "0042". The six zero columns after it
            // are filler that ReadSection ignores.
            p = PutDecimal(p, n, 4, 1, true);
            p = PutText(p, "   0   0   0    0   0      0 ");
            // CodeByte0 0xA5 is written as 128 and 37, and CodeByte1 0x3C as 3 and 12.
            p = PutDecimal(p, e.CodeByte0 & 0x80u, 3);
            *p++ = ' ';
            p = PutDecimal(p, e.CodeByte0 & 0x7Fu, 7);
            *p++ = ' ';
            p = PutDecimal(p, e.CodeByte1 >> 4u, 5);
            *p++ = ' ';
            p = PutDecimal(p, e.CodeByte1 & 0x0Fu, 3);
            *p++ = ' ';
            *p++ = FileColour(e.Colour);
            p = PutText(p, " \r\n");
        }
        p = PutText(p, "\r\n");
        text.SetEnd(p);
        text.WriteTo(file);
    } catch (const FileException&) {
        return false;
    }
    return true;
}

bool CLed::ReadSection(CFile& file)
{
    // A row names the entry it fills.
    auto takeRow = [this](const std::string& line, int) {
        unsigned v[11] = {};
        char word[4] = {};
        int got = ScanLedLine(line.c_str(), v, word);
        if (got < 11)
            return false;
        LedEntry entry;
        // v[8] gives the low 7 bits and any nonzero v[7] sets bit 7, so 128 and 37 give 0xA5
        // again. Likewise 3 and 12 give 0x3C.
        entry.CodeByte0 = static_cast<uint8_t>(v[8] | (v[7] != 0 ? 0x80 : 0));
        entry.CodeByte1 = static_cast<uint8_t>((v[9] << 4) | v[10]);
        // Without a word the colour is a blank. A word starting with "ge" becomes 'y', and any
        // other word gives its first letter in lower case.
        if (got < 12)
            entry.Colour = ' ';
        else if (std::tolower(static_cast<unsigned char>(word[0])) == 'g' &&
                 std::tolower(static_cast<unsigned char>(word[1])) == 'e')
            entry.Colour = 'y';  // "gelb"
        else
            entry.Colour = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
        // Rows numbered 3000 or more are accepted but change no entry.
        if (v[0] < EntryCount)
            m_entries[v[0]] = entry;
        return true;
    };
    // The rows end at the file's end or the next header as well.
    const TableRows read = ReadTableRows(file, EntryCount, HeaderLine::GiveBack, takeRow);
    if (read.end == TableEnd::Unreadable)
        return false;
    m_usedLines = static_cast<uint32_t>(read.rows);
    return true;
}

void CLed::GetDeviceImage(uint8_t* buffer, uint32_t& length)
{
    uint32_t room = buffer ? length : 0;
    uint32_t written = 0;
    // written never exceeds room, so the unsigned difference cannot wrap. With length 10, three
    // entries fill 9 bytes and length becomes 9. A null buffer gives room 0 and length 0.
    for (int n = 1; n < EntryCount && room - written >= 3; ++n) {
        buffer[written++] = m_entries[n].CodeByte0;
        buffer[written++] = m_entries[n].CodeByte1;
        buffer[written++] = static_cast<uint8_t>(m_entries[n].Colour);
    }
    length = written;
}

bool CLed::SetDeviceImage(const uint8_t* buffer, uint32_t length)
{
    uint32_t taken = 0;
    // Entries are filled from 1 upward, one for each 3-byte group. A trailing 1 or 2 bytes are
    // ignored, and entries beyond the buffer keep their values.
    for (uint32_t pos = 0; buffer && length - pos >= 3 && taken < EntryCount - 1; pos += 3) {
        LedEntry& e = m_entries[++taken];
        e.CodeByte0 = buffer[pos];
        e.CodeByte1 = buffer[pos + 1];
        e.Colour = static_cast<char>(buffer[pos + 2]);
    }
    m_usedLines = taken;
    return true;
}
