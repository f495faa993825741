/*
 * On POSIX systems fopen takes the UTF-8 path bytes unchanged.
 */
#include "platform/StdioFile.h"

FILE* OpenStdioFile(const std::string& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}
