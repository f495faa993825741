#pragma once
// The version record: which program version wrote the file, and its date.
// A loaded record is not kept; every save writes the saving program's own.

#include <cstdint>
#include <string>

#include "model/DataPool.h"

struct ModuleVersion;

class VersionData : public CDataPool {
public:
    VersionData();

    bool ReadSection(CFile& file) override;
    bool WriteSection(CFile& file) override;
    std::string GetSectionName() const override { return "[Kestrel-Win]"; }

    const std::string& GetText() const { return m_text; }

    // "Version: <v> \r\nDatum: <d>\r\n" from the program's version record
    // (null when it has none) and the program file's modification time
    // (0 when unknown). The record's own date wins when it is not 0.
    static std::string BuildText(const ModuleVersion* version, int64_t programFileTime);

private:
    std::string m_text;
};
