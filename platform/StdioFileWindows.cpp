/*
 * On Windows the path and mode both become UTF-16 for _wfopen.
 */
#include "platform/StdioFile.h"

#include "platform/WideText.h"

FILE* OpenStdioFile(const std::string& path, const char* mode)
{
    return _wfopen(Utf8ToWide(path).c_str(), Utf8ToWide(mode).c_str());
}
