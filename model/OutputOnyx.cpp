/*
 * Writes and reads the outputs section as one line per output: the logic as a decimal and the
 * value as hexadecimal. Logic 1 with value 10 is written as "1 \t0x0A".
 */
#include "model/OutputOnyx.h"

#include <cstdio>

#include "model/SectionFormat.h"

namespace {
const char kName[] = "[OUTPUT_ONYX]";
}

std::string COutputOnyx::GetSectionName() const
{
    return kName;
}

bool COutputOnyx::WriteSection(CFile& file)
{
    try {
        WriteFormat(file, "%s\t\r\n", kName);
        for (size_t i = 0; i < OutputCount; ++i)
            WriteFormat(file, "%d \t0x%.2X\r\n", int(m_outputs[i].OutputLogic), m_outputs[i].OutputValue);
        WriteText(file, "\r\n");
    } catch (const FileException&) {
        return false;
    }
    return true;
}

bool COutputOnyx::ReadSection(CFile& file)
{
    // Values that cannot be read keep the values read last.
    int logic = 0;
    unsigned value = 0;
    size_t taken = 0;
    for (;;) {
        // Reading ends with success at the first empty line or at any line that contains '['.
        // Lines after the third are read but dropped.
        std::string line = TrimChars(ReadLine(file), " \t\r\n");
        if (line.empty() || line.find('[') != std::string::npos)
            return true;
        // %x also accepts the "0x" prefix. Reading "2 zz" after "1 0x0A" gives logic 2 and value
        // 0x0A.
        std::sscanf(line.c_str(), "%d %x", &logic, &value);
        if (taken < OutputCount) {
            m_outputs[taken].OutputLogic = static_cast<uint8_t>(logic);
            m_outputs[taken].OutputValue = value;
            ++taken;
        }
    }
}
