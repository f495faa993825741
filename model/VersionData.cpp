#include "model/VersionData.h"

#include <ctime>

#include "model/DatenIo.h"
#include "platform/LocalTime.h"
#include "platform/VersionInfo.h"
#include "res/ResString.h"

namespace {

std::string FormatDate(int64_t seconds)
{
    if (seconds == 0)
        return {};
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!LocalTime(t, tm))
        return {};
    char buf[32];
    size_t n = std::strftime(buf, sizeof buf, "%d.%m.%Y", &tm);
    return std::string(buf, n);
}

int64_t FileTime(const std::string& path)
{
    int64_t modified = 0;
    if (path.empty() || !FileModificationTime(path, modified))
        return 0;
    return modified;
}

}  // namespace

std::string VersionData::BuildText(const ModuleVersion* version, int64_t programFileTime)
{
    ModuleVersion v;
    if (version)
        v = *version;
    std::string number = FormatNewString("%u.%u.%u.%u", unsigned{v.parts[0]}, unsigned{v.parts[1]},
                                         unsigned{v.parts[2]}, unsigned{v.parts[3]});
    std::string date = FormatDate(v.fileDate != 0 ? v.fileDate : programFileTime);
    return "Version: " + number + " \r\nDatum: " + date + "\r\n";
}

VersionData::VersionData()
{
    // The running program does not change: read its record once, not for
    // every data object (reading it scans the program file).
    static const std::string text = [] {
        std::string program = ProgramPath();
        ModuleVersion version;
        bool haveVersion = !program.empty() && ReadModuleVersion(program, version);
        return BuildText(haveVersion ? &version : nullptr, FileTime(program));
    }();
    m_text = text;
}

bool VersionData::ReadSection(CFile&)
{
    return true;
}

bool VersionData::WriteSection(CFile& file)
{
    try {
        WriteText(file, FormatNewString("%s  \r\n", GetSectionName().c_str()));
        WriteText(file, m_text + "\r\n");
        return true;
    } catch (const FileException&) {
        return false;
    }
}
