#include "platform/PathText.h"

bool PathsAreUtf8()
{
    return true;
}

std::filesystem::path PathFromString(const std::string& path)
{
    // UTF-8, not the local code page that a plain string would be read in.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string PathToString(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
