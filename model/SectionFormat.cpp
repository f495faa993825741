#include "model/SectionFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

void WriteFormat(CFile& file, const char* format, ...)
{
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        va_end(again);
        file.Write(small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, again);
    va_end(again);
    file.Write(big.data(), static_cast<size_t>(n));
}

void WriteText(CFile& file, const std::string& text)
{
    if (!text.empty())
        file.Write(text.data(), text.size());
}

void GiveBackLine(CFile& file, const std::string& line)
{
    uint64_t back = line.size() + 1;
    uint64_t pos = file.GetPosition();
    file.Seek(static_cast<int64_t>(back > pos ? 0 : pos - back), SeekFrom::Begin);
}

std::string TrimChars(const std::string& text, const char* chars)
{
    size_t first = text.find_first_not_of(chars);
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(chars);
    return text.substr(first, last - first + 1);
}

std::string TrimBlanks(const std::string& text)
{
    return TrimChars(text, " \t\r\n");
}

bool IsBlankLine(const std::string& line)
{
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

void CopyPadded(char* dest, size_t size, const std::string& text)
{
    size_t n = text.size() < size ? text.size() : size;
    std::memcpy(dest, text.data(), n);
    std::memset(dest + n, 0, size - n);
}

std::string FieldText(const char* field, size_t size)
{
    size_t n = 0;
    while (n < size && field[n] != '\0')
        ++n;
    return std::string(field, n);
}
