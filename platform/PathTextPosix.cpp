/*
 * POSIX back end: paths are the file system's own bytes, passed through unconverted.
 */
#include "platform/PathText.h"

bool PathsAreUtf8()
{
    return false;
}

std::filesystem::path PathFromString(const std::string& path)
{
    return std::filesystem::path(path);
}

std::string PathToString(const std::filesystem::path& path)
{
    return path.string();
}
