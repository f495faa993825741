/*
 * Writes and reads the "[Sio]" section. After the header line comes one line of eight upper-case
 * hex fields per entry, in the order Kind, Baud, DataBits, Parity, StopBits, SioReserved, Port and
 * SioExtra, and then a blank line.
 */
#include "model/Sio.h"

#include <cstdio>

#include "model/SectionFormat.h"

namespace {
const char kName[] = "[Sio]";
}

std::string CSio::GetSectionName() const
{
    return kName;
}

bool CSio::WriteSection(CFile& file)
{
    try {
        WriteFormat(file, "%s\t\r\n", kName);
        for (size_t i = 0; i < EntryCount; ++i) {
            const SioEntry& e = m_entries[i];
            // For example, a default entry is written as "01 04B0 07 02 02 00 00000000 00000000".
            WriteFormat(file, "%02X %04X %02X %02X %02X %02X %08X %08X\r\n", unsigned(e.Kind), e.Baud,
                        unsigned(e.DataBits), unsigned(e.Parity), unsigned(e.StopBits),
                        unsigned(e.SioReserved), e.Port, e.SioExtra);
        }
        WriteText(file, "\r\n");
    } catch (const FileException&) {
        return false;
    }
    return true;
}

bool CSio::ReadSection(CFile& file)
{
    // Values that cannot be read keep the values read last.
    unsigned kind = 0, baud = 0, dataBits = 0, parity = 0, stopBits = 0, reserved = 0;
    unsigned port = 0, extra = 0;
    for (size_t i = 0; i < EntryCount; ++i) {
        std::string line = TrimChars(ReadLine(file), " \t\r\n");
        // A blank line, or a line holding "[", ends the read with success. That line is not given
        // back to the file, and the entries not reached keep their values.
        if (line.empty() || line.find('[') != std::string::npos)
            return true;
        // The baud rate takes up to eight digits: a rate above 0xFFFF is
        // written with five and must read back the same.
        std::sscanf(line.c_str(), "%2X %8X %2X %2X %2X %2X %8X %8X", &kind, &baud, &dataBits, &parity,
                    &stopBits, &reserved, &port, &extra);
        SioEntry& e = m_entries[i];
        // The one-byte fields are read with "%2X", so they never exceed 0xFF and these casts lose
        // nothing.
        e.Kind = static_cast<uint8_t>(kind);
        e.Baud = baud;
        e.DataBits = static_cast<uint8_t>(dataBits);
        e.Parity = static_cast<uint8_t>(parity);
        e.StopBits = static_cast<uint8_t>(stopBits);
        e.SioReserved = static_cast<uint8_t>(reserved);
        e.Port = port;
        e.SioExtra = extra;
    }
    return true;
}
