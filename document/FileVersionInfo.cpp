/*
 * Reads the version record of one file once, at construction, and keeps it with the flag `m_has`.
 * Each getter checks that flag first and returns empty text or 0 when there is no record, so
 * callers need no separate check. The numeric getters pack the 16-bit parts in order, the first
 * part highest.
 */
#include "document/FileVersionInfo.h"

FileVersionInfo::FileVersionInfo() : FileVersionInfo(ProgramPath()) {}

FileVersionInfo::FileVersionInfo(const std::string& fileName)
{
    // An empty name reads nothing, so `m_has` stays false.
    m_has = !fileName.empty() && ReadModuleVersion(fileName, m_version);
}

std::string FileVersionInfo::GetFileVersionString(char separator) const
{
    return m_has ? FormatModuleVersion(m_version, separator) : std::string();
}

uint64_t FileVersionInfo::GetFileVersion() const
{
    if (!m_has)
        return 0;
    uint64_t v = 0;
    // Each part shifts the earlier ones up by 16 bits; parts 1, 2, 3, 4 give 0x0001000200030004.
    for (uint16_t part : m_version.parts)
        v = (v << 16) | part;
    return v;
}

std::string FileVersionInfo::GetProductVersionString(char separator) const
{
    if (!m_has)
        return {};
    // The copy swaps in the product numbers so the same formatter prints them.
    ModuleVersion product = m_version;
    for (size_t i = 0; i < 4; ++i)
        product.parts[i] = m_version.productParts[i];
    return FormatModuleVersion(product, separator);
}

uint64_t FileVersionInfo::GetProductVersion() const
{
    if (!m_has)
        return 0;
    uint64_t v = 0;
    for (uint16_t part : m_version.productParts)
        v = (v << 16) | part;
    return v;
}

uint64_t FileVersionInfo::GetFileDate() const
{
    return m_has ? static_cast<uint64_t>(m_version.fileDate) : 0;
}
