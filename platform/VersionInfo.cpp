#include "platform/VersionInfo.h"

#include <climits>
#include <unistd.h>

bool ReadModuleVersion(const std::string&, ModuleVersion&)
{
    return false;  // the embedded version record is not built yet
}

std::string ProgramPath()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<size_t>(n));
}

std::string ProgramDir()
{
    std::string path = ProgramPath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
