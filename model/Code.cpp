/*
 * Keeps sixteen code entries in a fixed array, each starting as the default free entry, and moves
 * them to and from the text section. WriteSection recounts the used entries, writes the protocol
 * and that count on one line, then all sixteen rows. ReadSection takes the two numbers back and
 * hands each row to the table reader. The free functions turn entry values into string-table
 * texts, and the two message-kind functions translate through the shared kMessageKinds table.
 */
#include "model/Code.h"

#include <cstdio>
#include <cstdlib>

#include "model/SectionFormat.h"
#include "res/ResString.h"

namespace {

const char kName[] = "[CODE]";

bool InRange(uint8_t index)
{
    return index < CCode::EntryCount;
}

}  // namespace

// Every slot starts as the default, whose PanelCode 0xFFFF marks it free, so CountUsedCodes starts
// at zero.
CCode::CCode()
{
    for (CodeEntry& e : m_entries)
        e = m_defaultEntry;
}

std::string CCode::GetSectionName() const
{
    return kName;
}

CodeEntry CCode::GetCodeEntry(uint8_t index) const
{
    return InRange(index) ? m_entries[index] : m_defaultEntry;
}

void CCode::SetCodeEntry(uint8_t index, CodeEntry entry)
{
    if (InRange(index))
        m_entries[index] = entry;
}

void CCode::SetCodeEntry(uint8_t index, int32_t panelCode, int32_t internalCode, int32_t flags,
                         int32_t ledNumber, int32_t extra)
{
    SetCodeEntry(index, CodeEntry{panelCode, internalCode, flags, ledNumber, extra});
}

// The pointer aims into this object's array and is valid only while the object lives.
CodeEntry* CCode::GetCodeEntryPtr(uint8_t index)
{
    return InRange(index) ? &m_entries[index] : nullptr;
}

// Counts entries whose PanelCode is not 0xFFFF; there are at most 16, so a uint8_t holds the
// count.
uint8_t CCode::CountUsedCodes() const
{
    uint8_t n = 0;
    for (const CodeEntry& e : m_entries)
        if (e.PanelCode != 0xFFFF)
            ++n;
    return n;
}

void CCode::ResetCodes()
{
    for (CodeEntry& e : m_entries)
        e = m_defaultEntry;
}

bool CCode::WriteSection(CFile& file)
{
    try {
        WriteFormat(file, "%s  \r\n", kName);
        // Recounted here so the count written beside the protocol matches the rows that follow,
        // whatever count a read left behind.
        m_usedCount = CountUsedCodes();
        // The default protocol 0xFF is written as "0xff"; ReadToken turns a 0x token into decimal
        // text, which is why ReadSection parses these with base 10.
        WriteFormat(file, "%#.2x  %#x\r\n", unsigned(m_protocol), unsigned(m_usedCount));
        // Free rows are written too; a panel code 0x12 appears as "0x0012", which the %x of the
        // row reader accepts with its prefix.
        for (const CodeEntry& e : m_entries)
            WriteFormat(file, "%#.4x   %#.2x   %#.2x  %d  %d\r\n", unsigned(e.PanelCode),
                        unsigned(e.InternalCode), unsigned(e.CodeFlags), e.LedNumber, e.CodeExtra);
        WriteText(file, "\r\n");
    } catch (const FileException&) {
        return false;
    }
    return true;
}

bool CCode::ReadSection(CFile& file)
{
    for (int i = 0; i < 2; ++i) {
        std::string token = ReadToken(file, false);
        if (token == "[") {
            // The next header follows at once: give it back.
            uint64_t pos = file.GetPosition();
            file.Seek(static_cast<int64_t>(pos >= 2 ? pos - 2 : 0), SeekFrom::Begin);
            return false;
        }
        uint8_t value = static_cast<uint8_t>(std::strtoll(token.c_str(), nullptr, 10));
        (i == 0 ? m_protocol : m_usedCount) = value;
    }
    auto takeRow = [this](const std::string& line, int n) {
        unsigned code = 0, internal = 0, flags = 0;
        int led = 0, extra = 0;
        // A row with fewer than five numbers returns false and leaves slot n unchanged.
        if (std::sscanf(line.c_str(), "%x %x %x %d %d", &code, &internal, &flags, &led, &extra) != 5)
            return false;
        m_entries[n] = CodeEntry{int32_t(code), int32_t(internal), int32_t(flags), led, extra};
        return true;
    };
    return ReadTableRows(file, EntryCount, HeaderLine::GiveBack, takeRow).end == TableEnd::Full;
}

std::string BuzzerModeText(int mode)
{
    static const StrId ids[] = {StrId::Off40220, StrId::StaticOn, StrId::PulsOn};
    return mode >= 0 && mode < 3 ? LoadResString(ids[mode]) : std::string();
}

std::string RelayText(int relay)
{
    static const StrId ids[] = {StrId::Off40230, StrId::On};
    return relay >= 0 && relay < 2 ? LoadResString(ids[relay]) : std::string();
}

std::string EspaModeText(int codeFlags)
{
    // Only bits 6 and 7 decide, e.g. flags 0x41 give the 0x40 text; 0x80 gives an empty string.
    switch (codeFlags & 0xC0) {
    case 0x00: return LoadResString(StrId::Off40240);
    case 0x40: return LoadResString(StrId::Coming40241);
    case 0xC0: return LoadResString(StrId::ComingGoing);
    default: return {};
    }
}

std::string CodeColumnTitle(int column)
{
    return column >= 0 && column < 6 ? LoadResString(StrIdAt(StrId::PanelCode, column)) : std::string();
}

std::string MeaningText(int index)
{
    // Index 6 and 7 take their texts crosswise.
    static const StrId ids[] = {StrId::General,       StrId::Fire40201,     StrId::Fault40202,
                                StrId::Disabled40203, StrId::Prealarm40204, StrId::TechnAlarm40205,
                                StrId::RevFire40207,  StrId::Hint,          StrId::Ignore};
    if (index < 0)
        return {};
    return index <= 8 ? LoadResString(ids[index]) : std::string("\n");
}

namespace {
// Message-kind code of each meaning index.
const uint8_t kMessageKinds[9] = {0xFE, 0x00, 0x01, 0x13, 0x2F, 0x25, 0x49, 0x05, 0xFD};
}

std::string MessageKindToIndex(uint8_t messageKind)
{
    // Starts at 1, so index 0 serves only as the fallback: an unknown kind gives the text of index
    // 0.
    for (int i = 1; i < 9; ++i)
        if (kMessageKinds[i] == messageKind)
            return MeaningText(i);
    return MeaningText(0);
}

uint8_t IndexToMessageKind(const std::string& meaning)
{
    // Compares with the loaded texts, so the meaning must equal a string-table text exactly;
    // otherwise 0xFF.
    for (int i = 0; i < 9; ++i)
        if (MeaningText(i) == meaning)
            return kMessageKinds[i];
    return 0xFF;
}
