#pragma once
// The edited copy behind the company name and logo dialog: the two idle
// display lines, the logo bytes and the logo file they came from.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class CDaten;

class CompanyLogoModel {
public:
    static constexpr size_t LineLength = 20;
    static const char* const DefaultLine1;  // "   Normalbetrieb    "
    static const char* const DefaultLine2;  // "  Norvik GmbH Tarn  "
    static const char* const PreviewLine1;  // "      FAT Vela      "

    enum class LoadResult { Loaded, NotOpened, ReadError, TooShort };

    void Load(CDaten& data);

    // Reads the first 768 bytes of a logo file as the new logo. A file that
    // does not open, fails while read, or is shorter than a logo (the
    // project file would not read such a logo back) leaves the logo as it
    // was; a short file leaves the logo file path as it was too.
    LoadResult LoadLogoFile(const std::string& path);
    // The length of the last file refused as too short.
    uint64_t RefusedLength() const { return m_refusedLength; }
    void RemoveLogo() { logo.clear(); }

    // Writes back; true when the document is to be marked modified.
    bool Commit(CDaten& data) const;

    // The preview's last line: " %d.%m.%y  %H:%M:%S ".
    static std::string TimeLine(const std::tm& local);

    std::string line1;
    std::string line2;
    std::string logoFileName;
    std::vector<uint8_t> logo;

private:
    uint64_t m_refusedLength = 0;
};
