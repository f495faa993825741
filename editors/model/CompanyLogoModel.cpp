#include "editors/model/CompanyLogoModel.h"

#include "model/Daten.h"
#include "model/LogoImage.h"
#include "platform/DiskFile.h"

const char* const CompanyLogoModel::DefaultLine1 = "   Normalbetrieb    ";
const char* const CompanyLogoModel::DefaultLine2 = "  Norvik GmbH Tarn  ";
const char* const CompanyLogoModel::PreviewLine1 = "      FAT Vela      ";

namespace {

// The idle lines are kept blank-padded to their 20 characters; the edits
// show them without the padding, so that typing at the end goes in.
std::string WithoutTrailingBlanks(const std::string& line)
{
    const size_t end = line.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

// What OK stores for an edited line, and whether that counts as a change.
// A line that reads as it was shown is kept as stored: its trailing blanks
// are padding. Else an empty edit stores the default; an empty stored line
// was shown as the default, so storing the default for it is no change the
// operator made.
bool CommitLine(const std::string& edited, const std::string& stored, const char* defaultLine,
                std::string& result)
{
    const std::string line = edited.substr(0, CompanyLogoModel::LineLength);
    const std::string shown = stored.empty() ? std::string(defaultLine) : stored;
    if (WithoutTrailingBlanks(line) == WithoutTrailingBlanks(shown)) {
        result = shown;
        return false;
    }
    result = line.empty() ? std::string(defaultLine) : line;
    if (result == stored)
        return false;
    return !(stored.empty() && result == defaultLine);
}

}

void CompanyLogoModel::Load(CDaten& data)
{
    DatenInterface& d = data;
    const std::string* stored1 = d.GetIdleLine1Ptr();
    const std::string* stored2 = d.GetIdleLine2Ptr();
    line1 = WithoutTrailingBlanks(stored1->empty() ? DefaultLine1 : *stored1);
    line2 = WithoutTrailingBlanks(stored2->empty() ? DefaultLine2 : *stored2);
    logoFileName = data.GetLogoFileName();
    logo = d.GetLogoPtr()->m_bytes;
}

CompanyLogoModel::LoadResult CompanyLogoModel::LoadLogoFile(const std::string& path)
{
    const std::string previousPath = logoFileName;
    logoFileName = path;
    DiskFile file;
    try {
        file.Open(path, FileMode::ReadOnly);
    } catch (const FileException&) {
        return LoadResult::NotOpened;
    }
    try {
        std::vector<uint8_t> bytes(CLogoImage::LogoSize);
        size_t got = 0;
        while (got < bytes.size()) {
            const size_t n = file.Read(bytes.data() + got, bytes.size() - got);
            if (n == 0)
                break;
            got += n;
        }
        file.Close();
        // A file that ends before a whole logo is refused with its length.
        if (got < bytes.size()) {
            logoFileName = previousPath;
            m_refusedLength = got;
            return LoadResult::TooShort;
        }
        logo = std::move(bytes);
    } catch (const FileException&) {
        return LoadResult::ReadError;
    }
    return LoadResult::Loaded;
}

bool CompanyLogoModel::Commit(CDaten& data) const
{
    DatenInterface& d = data;
    bool modified = false;
    std::string result;
    modified |= CommitLine(line1, *d.GetIdleLine1Ptr(), DefaultLine1, result);
    d.SetIdleLine1(result);
    modified |= CommitLine(line2, *d.GetIdleLine2Ptr(), DefaultLine2, result);
    d.SetIdleLine2(result);
    data.SetLogoFileName(logoFileName);
    if (d.GetLogoPtr()->m_bytes != logo) {
        CLogoImage image;
        image.m_bytes = logo;
        d.SetLogo(image);
        modified = true;
    }
    return modified;
}

std::string CompanyLogoModel::TimeLine(const std::tm& local)
{
    char buf[64];
    const size_t n = std::strftime(buf, sizeof buf, " %d.%m.%y  %H:%M:%S ", &local);
    return std::string(buf, n);
}
