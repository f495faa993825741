// The project file operations of CDaten: open, header search, load all,
// and the save through a temporary file with a backup of the previous one.

#include <cctype>
#include <vector>

#include "model/Daten.h"
#include "model/DatenPath.h"
#include "platform/FileSystem.h"
#include "platform/Prompt.h"
#include "res/ResString.h"

namespace {

FileMode ToFileMode(ProjectOpenMode mode)
{
    switch (mode) {
    case ProjectOpenMode::ReadWrite:
        return FileMode::ReadWrite;
    case ProjectOpenMode::ReadOnly:
        return FileMode::ReadOnly;
    case ProjectOpenMode::CreateWrite:
    default:
        return FileMode::CreateWrite;
    }
}

void ShowReadError(int cause)
{
    ShowPrompt(LoadResString(30001) + ": " + std::to_string(cause), Box::Ok | Box::IconError);
}

bool IsRequired(SectionId id)
{
    return id == SectionId::Config || id == SectionId::Code || id == SectionId::Text;
}

} // namespace

// --- file names -------------------------------------------------------------

size_t ExtensionStart(const std::string& path)
{
    size_t nameStart = path.find_last_of("/\\");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return std::string::npos;
    return dot;
}

std::string ReplaceExtension(const std::string& path, const std::string& extension)
{
    size_t dot = ExtensionStart(path);
    return (dot == std::string::npos ? path : path.substr(0, dot)) + extension;
}

std::string ChosenSavePath(const std::string& path)
{
    // A temporary or backup name chosen by the user becomes the older ".cfg"
    // name, so that the save does not rename a file onto itself.
    std::string result = path;
    auto endsWith = [&](const char* tail, bool anyCase) {
        if (result.size() < 3)
            return false;
        for (size_t i = 0; i < 3; ++i) {
            char c = result[result.size() - 3 + i];
            if (anyCase)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (c != tail[i])
                return false;
        }
        return true;
    };
    if (endsWith("$$$", false))
        result = ReplaceExtension(result, ".cfg");
    if (endsWith("old", true))
        result = ReplaceExtension(result, ".cfg");
    return result;
}

// --- open, close, search ----------------------------------------------------

bool CDaten::OpenProjectFile(std::string path, ProjectOpenMode mode)
{
    CloseProjectFile();
    try {
        m_file = GetFileSystem().Open(path, ToFileMode(mode));
    } catch (const FileException&) {
        m_file.reset();
        return false;
    }
    m_projectFileName = std::move(path);
    return true;
}

void CDaten::CloseProjectFile()
{
    try {
        CloseFileOrThrow();
    } catch (const FileException&) {
        // Nothing was written that a caller could still save.
    }
}

void CDaten::CloseFileOrThrow()
{
    if (!m_file)
        return;
    std::unique_ptr<CFile> file = std::move(m_file);
    file->Close();
}

std::string CDaten::GetProjectFileName()
{
    return m_projectFileName;
}

bool CDaten::FindSectionLine(const std::string& key)
{
    if (m_projectFileName.empty() || !m_file)
        return false;
    try {
        std::vector<uint8_t> block(4096);
        for (int pass = 0; pass < 2; ++pass) {
            std::string line;
            uint64_t pos = m_file->GetPosition();
            for (;;) {
                size_t n = m_file->Read(block.data(), block.size());
                if (n == 0)
                    break;
                for (size_t i = 0; i < n; ++i) {
                    if (block[i] != '\n') {
                        line.push_back(static_cast<char>(block[i]));
                        continue;
                    }
                    if (line.find(key) != std::string::npos) {
                        m_file->Seek(static_cast<int64_t>(pos + i + 1), SeekFrom::Begin);
                        return true;
                    }
                    line.clear();
                }
                pos += n;
            }
            // A last line without a line feed is never tested.
            m_file->Seek(0, SeekFrom::Begin);
        }
        return false;
    } catch (const FileException& e) {
        ShowReadError(e.Cause());
        return false;
    }
}

bool CDaten::LoadSection(CDataPool& section)
{
    if (!FindSectionLine(section.GetSectionName()))
        return false;
    return section.ReadSection(*m_file);
}

bool CDaten::SaveSection(CDataPool& section)
{
    if (!m_file)
        return false;
    return section.WriteSection(*m_file);
}

// --- load and save ----------------------------------------------------------

bool CDaten::LoadAllSections()
{
    for (auto& [id, entry] : m_sectionMap)
        entry.ok = false;
    bool requiredMissing = false;
    try {
        for (auto& [id, entry] : m_sectionMap) {
            entry.ok = LoadSection(*entry.section);
            if (!entry.ok && IsRequired(id))
                requiredMissing = true;
        }
    } catch (const FileException& e) {
        ShowReadError(e.Cause());
        return false;
    }
    return !requiredMissing;
}

bool CDaten::SaveProject(std::string path)
{
    path = ChosenSavePath(path);
    const std::string tempName = ReplaceExtension(path, ".$$$");
    if (!OpenProjectFile(tempName, ProjectOpenMode::CreateWrite))
        return false;
    try {
        return SaveAllSections(path, tempName);
    } catch (const FileException& e) {
        m_file.reset();
        ShowPrompt(LoadResString(30003) + FormatNewString("Error: %d!\n", e.Cause()),
                   Box::Ok | Box::IconError);
        return false;
    }
}

bool CDaten::SaveAllSections(const std::string& path, const std::string& tempName)
{
    bool failed = false;
    for (auto& [id, entry] : m_sectionMap)
        entry.ok = false;
    for (auto& [id, entry] : m_sectionMap) {
        entry.ok = SaveSection(*entry.section);
        if (!entry.ok)
            failed = true;
    }
    CloseFileOrThrow();
    if (failed)
        return false;  // the temporary file keeps what was written

    IFileSystem& fs = GetFileSystem();
    const std::string backupName = ReplaceExtension(path, ".old");
    if (fs.Exists(path) && fs.CanOpenReadWrite(path)) {
        if (!fs.RenameNoReplace(path, backupName)) {
            fs.Remove(backupName);
            if (!fs.RenameNoReplace(path, backupName))
                ShowPrompt(LoadResString(30005), Box::Ok);
        }
    }

    const std::string finalName = ReplaceExtension(path, ".fat");
    if (!fs.RenameNoReplace(tempName, finalName)) {
        fs.Remove(finalName);
        if (!fs.RenameNoReplace(tempName, finalName)) {
            // The data is safe in the temporary file, but the project file
            // was not written: that is no success.
            ShowPrompt(LoadResString(30004), Box::Ok);
            return false;
        }
    }
    m_projectFileName = finalName;
    return true;
}
