/*
 * There is no system version resource here. Modification time comes from stat, and the program's
 * path is read from the /proc/self/exe link.
 */
#include "platform/VersionInfo.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

bool ReadSystemVersion(const std::string&, ModuleVersion&)
{
    // Executables here carry no version resource of the system's.
    return false;
}

bool FileModificationTime(const std::string& path, int64_t& out)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    out = static_cast<int64_t>(st.st_mtime);
    return true;
}

std::string ProgramPath()
{
    char buf[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length n.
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
