/*
 * Loads and stores the ESPA section body as one line of five numbers after its header. Copying and
 * comparing cover only those five values, never the section name.
 */
#include "model/EspaKonfig.h"

#include <cstdio>

#include "model/DatenIo.h"
#include "res/ResString.h"

// The name is left untouched, so Reset and assignment keep the "[ESPA]" key used to find the
// section.
void CEspaKonfig::CopyValues(const CEspaKonfig& other)
{
    m_flags = other.m_flags;
    m_remoteStation = other.m_remoteStation;
    m_ownAddress = other.m_ownAddress;
    m_minDelay = other.m_minDelay;
    m_maxWait = other.m_maxWait;
}

bool CEspaKonfig::SameValues(const CEspaKonfig& other) const
{
    return m_flags == other.m_flags && m_remoteStation == other.m_remoteStation &&
           m_ownAddress == other.m_ownAddress && m_minDelay == other.m_minDelay &&
           m_maxWait == other.m_maxWait;
}

bool CEspaKonfig::ReadSection(CFile& file)
{
    // The start of the line is kept so that a header line can be handed back to the next section's
    // search.
    uint64_t start = file.GetPosition();
    std::string line = TrimRight(ReadLine(file), "\r\n\t ");
    // An empty body keeps the current values and still counts as a successful read.
    if (line.empty())
        return true;
    // A '[' anywhere in the line marks the next section's header.
    if (line.find('[') != std::string::npos) {
        GiveBackLine(file, start);
        return true;
    }
    unsigned flags = 0, maxWait = 0;
    int remote = 0, own = 0, minDelay = 0;
    // All five fields must parse, or every value stays as it was. For example, "0013 2 1 500 0"
    // gives flags 0x13, station bytes 2 and 1, delay 500 and wait 0. The casts keep only the low
    // bits, so a remote of 300 becomes 44.
    if (std::sscanf(line.c_str(), "%04X %d %d %d %u", &flags, &remote, &own, &minDelay, &maxWait) == 5) {
        m_flags = static_cast<uint16_t>(flags);
        m_remoteStation = static_cast<uint8_t>(remote);
        m_ownAddress = static_cast<uint8_t>(own);
        m_minDelay = static_cast<uint16_t>(minDelay);
        m_maxWait = static_cast<uint16_t>(maxWait);
    }
    return true;
}

bool CEspaKonfig::WriteSection(CFile& file)
{
    try {
        // The header is followed by two blanks, and the value line is followed by an empty line
        // that ends the section.
        WriteText(file, FormatNewString("%s  \r\n", m_name.c_str()));
        WriteText(file, FormatNewString("%04X %d %d %d %u \r\n\r\n", unsigned{m_flags}, int{m_remoteStation},
                                        int{m_ownAddress}, int{m_minDelay}, unsigned{m_maxWait}));
        return true;
    } catch (const FileException&) {
        return false;
    }
}
