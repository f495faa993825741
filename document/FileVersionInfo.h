#pragma once
// The version information of a program or plug-in file, read from the
// version record the build embeds in it (without loading the file). The
// operations keep the order and meaning of the classic version block; the
// record carries the version numbers and a file date only, so the type,
// subtype, operating-system and flag fields are 0.

#include <cstdint>
#include <string>

#include "platform/VersionInfo.h"

class FileVersionInfo {
public:
    // The running program's own file.
    FileVersionInfo();
    explicit FileVersionInfo(const std::string& fileName);
    virtual ~FileVersionInfo() = default;

    bool HasVersion() const { return m_has; }

    // "major<sep>minor<sep>build<sep>revision"; empty without a record.
    virtual std::string GetFileVersionString(char separator) const;
    // Major and minor in the upper half, build and revision in the lower.
    virtual uint64_t GetFileVersion() const;
    virtual std::string GetProductVersionString(char separator) const;
    virtual uint64_t GetProductVersion() const;
    virtual uint32_t GetFileType() const { return 0; }
    virtual uint32_t GetFileSubtype() const { return 0; }
    // Seconds since 1970 (UTC); 0 when the record names no date.
    virtual uint64_t GetFileDate() const;
    virtual uint32_t GetFileOS() const { return 0; }
    virtual uint32_t GetFileFlags() const { return 0; }
    virtual uint32_t GetFileFlagsMask() const { return 0; }

private:
    ModuleVersion m_version;
    bool m_has = false;
};
