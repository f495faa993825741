/*
 * Builds the version record's text once per process from the running program's version and file
 * time, writes it under the section header on save, and ignores the record when loading.
 */
#include "model/VersionData.h"

#include "model/DateText.h"
#include "model/DatenIo.h"
#include "platform/VersionInfo.h"
#include "res/ResString.h"

namespace {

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
    // A record date of 0 falls back to the program file's time; when both are 0 the date after
    // "Datum: " stays empty.
    const int64_t moment = v.fileDate != 0 ? v.fileDate : programFileTime;
    std::string date = moment != 0 ? LocalDateText(moment) : std::string();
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
        // A missing path or an unreadable record passes null; FileTime gives 0 when the time is
        // unknown.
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
        // The text already ends in \r\n, so this adds the blank line that ends the section.
        WriteText(file, m_text + "\r\n");
        return true;
    } catch (const FileException&) {
        return false;
    }
}
