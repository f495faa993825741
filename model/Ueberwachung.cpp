/*
 * Writes and reads the supervision section as a header line followed by three number lines, and
 * compares two sections field by field. ReadSection takes the number lines in order and skips
 * blank ones. It fills only the fields a line actually supplies, so fields that a short line lacks
 * keep their current values.
 */
#include "model/Ueberwachung.h"

#include <cstdio>

#include "model/SectionFormat.h"

namespace {
const char kName[] = "[UEBERWACHUNG]";
}

bool CUeberwachung::operator==(const CUeberwachung& o) const
{
    return AdDrop == o.AdDrop && SioAdOff == o.SioAdOff && KeepUbIsolator == o.KeepUbIsolator &&
           AdCount == o.AdCount && AdInc == o.AdInc && AdDec == o.AdDec && MinimumUb == o.MinimumUb &&
           Option1 == o.Option1 && Option2 == o.Option2 && LoopWord1 == o.LoopWord1 &&
           LoopWord2 == o.LoopWord2 && LoopWord3 == o.LoopWord3 && LoopWord4 == o.LoopWord4 &&
           GndInOffset == o.GndInOffset;
}

std::string CUeberwachung::GetSectionName() const
{
    return kName;
}

bool CUeberwachung::WriteSection(CFile& file)
{
    try {
        WriteFormat(file, "%s  \r\n", kName);
        WriteFormat(file, "%d %d %d %d %d %d\r\n", AdDrop, SioAdOff, KeepUbIsolator, AdCount, AdInc, AdDec);
        // Options go out as 8 hex digits, which the reader's "0x%X" pattern expects.
        WriteFormat(file, "%u 0x%08X 0x%08X\r\n", unsigned(MinimumUb), Option1, Option2);
        WriteFormat(file, "%u %u %u %u %u\r\n", unsigned(LoopWord1), unsigned(LoopWord2), unsigned(LoopWord3),
                    unsigned(LoopWord4), unsigned(GndInOffset));
        WriteText(file, "\r\n");
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool CUeberwachung::ReadSection(CFile& file)
{
    int taken = 0;
    std::string raw;
    // Stops at the file's end or at the next section header, which is handed back for the next
    // reader; either counts as success once one number line was taken.
    while (taken < 3) {
        if (!ReadLine(file, raw))
            return taken > 0;
        if (!raw.empty() && raw[0] == '[') {
            GiveBackLine(file, raw);
            return taken > 0;
        }
        std::string line = TrimChars(raw, " \r\n");
        if (line.empty())
            continue;
        if (taken == 0) {
            int v[6] = {0, 0, 0, 0, 0, 0};
            int got = std::sscanf(line.c_str(), "%d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4],
                                  &v[5]);
            // At least AdDrop, SioAdOff and KeepUbIsolator must parse; with only those, the three
            // AD fields keep their values.
            if (got < 3)
                return false;
            uint8_t* fields[6] = {&AdDrop, &SioAdOff, &KeepUbIsolator, &AdCount, &AdInc, &AdDec};
            for (int i = 0; i < got; ++i)
                *fields[i] = static_cast<uint8_t>(v[i]);
        } else if (taken == 1) {
            unsigned minimum = 0, option1 = 0, option2 = 0;
            int got = std::sscanf(line.c_str(), "%u 0x%X 0x%X", &minimum, &option1, &option2);
            if (got >= 1)
                MinimumUb = static_cast<uint8_t>(minimum);
            if (got >= 2)
                Option1 = option1;
            if (got >= 3)
                Option2 = option2;
        } else {
            unsigned w[5] = {0, 0, 0, 0, 0};
            int got = std::sscanf(line.c_str(), "%u %u %u %u %u", &w[0], &w[1], &w[2], &w[3], &w[4]);
            // The four loop words are set together or not at all; a line with three numbers
            // changes none of them.
            if (got >= 4) {
                LoopWord1 = static_cast<uint16_t>(w[0]);
                LoopWord2 = static_cast<uint16_t>(w[1]);
                LoopWord3 = static_cast<uint16_t>(w[2]);
                LoopWord4 = static_cast<uint16_t>(w[3]);
            }
            if (got >= 5)
                GndInOffset = static_cast<uint16_t>(w[4]);
        }
        ++taken;
    }
    return true;
}
