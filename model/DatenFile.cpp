// The project file operations of CDaten: open, header search, load all,
// and the save through a temporary file with a backup of the previous one.

#include <cctype>

#include "model/DataPool.h"
#include "model/Daten.h"
#include "model/DatenPath.h"
#include "platform/FileSystem.h"
#include "platform/Prompt.h"
#include "res/ResString.h"

namespace {

FileMode ToFileMode(ProjectOpenMode mode)
{
    switch (mode) {
    case ProjectOpenMode::ReadWrite: return FileMode::ReadWrite;
    case ProjectOpenMode::ReadOnly: return FileMode::ReadOnly;
    case ProjectOpenMode::CreateWrite:
    default: return FileMode::CreateWrite;
    }
}

PromptMessage ReadErrorMessage(int cause)
{
    return {LoadResString(StrId::ErrorReadFile) + ": " + std::to_string(cause), Box::Ok | Box::IconError};
}

PromptMessage SaveErrorMessage(int cause)
{
    return {LoadResString(StrId::ErrorSaveFile) + FormatNewString("Error: %d!\n", cause),
            Box::Ok | Box::IconError};
}

bool IsRequired(SectionId id)
{
    return id == SectionId::Config || id == SectionId::Code || id == SectionId::Text;
}

// The temporary file as the sections write it. A section answers a file
// error with false (the text section with a message of its own besides);
// this file keeps the cause of the first error, so that the save can tell
// why it failed.
class CauseKeepingFile final : public CFile {
public:
    explicit CauseKeepingFile(CFile& file) : m_file(file) {}
    // FileCause::None while no operation failed.
    int FirstCause() const { return m_cause; }

    bool IsOpen() const override { return m_file.IsOpen(); }
    uint64_t GetPosition() const override
    {
        return Keep([&] { return m_file.GetPosition(); });
    }
    uint64_t GetLength() const override
    {
        return Keep([&] { return m_file.GetLength(); });
    }
    size_t Read(void* buffer, size_t count) override
    {
        return Keep([&] { return m_file.Read(buffer, count); });
    }
    void Write(const void* buffer, size_t count) override
    {
        Keep([&] { m_file.Write(buffer, count); });
    }
    uint64_t Seek(int64_t offset, SeekFrom from) override
    {
        return Keep([&] { return m_file.Seek(offset, from); });
    }
    void Close() override
    {
        Keep([&] { m_file.Close(); });
    }

private:
    template <class Operation>
    auto Keep(Operation operation) const -> decltype(operation())
    {
        try {
            return operation();
        } catch (const FileException& e) {
            if (m_cause == FileCause::None)
                m_cause = e.Cause();
            throw;
        }
    }

    CFile& m_file;
    mutable int m_cause = FileCause::None;
};

}  // namespace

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
    } catch (const FileException& e) {
        m_file.reset();
        m_saveFailureCause = e.Cause();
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
    // A header is a line that begins with its key and ends with a line end,
    // as the section readers split lines: a text, detector or comment line
    // that merely holds a key is no header, nor is a last line without a line
    // end. The search runs from where the last section stopped to the end of
    // the file, then once more from its start.
    std::string line;
    for (int pass = 0; pass < 2; ++pass) {
        while (CDataPool::ReadLineWithoutPump(*m_file, line)) {
            const char end = line.back();
            if (line.size() > key.size() && (end == '\r' || end == '\n') &&
                line.compare(0, key.size(), key) == 0)
                return true;  // the file stands after the header's line end
        }
        m_file->Seek(0, SeekFrom::Begin);
    }
    return false;
}

bool CDaten::LoadSection(CDataPool& section)
{
    if (m_projectFileName.empty() || !m_file)
        return false;
    // The comment answers a blank for its name and has no header line: its
    // reader finds it at the head of the file itself.
    const std::string key = section.GetSectionName();
    if (key != " " && !FindSectionLine(key))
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
    m_fileMessages.clear();
    for (auto& [id, entry] : m_sectionMap)
        entry.ok = false;
    bool requiredMissing = false;
    // The one place where a read error of the project file is reported: the
    // load fails, whichever section or header search met it.
    try {
        for (auto& [id, entry] : m_sectionMap) {
            entry.ok = LoadSection(*entry.section);
            if (!entry.ok && IsRequired(id))
                requiredMissing = true;
        }
    } catch (const FileException& e) {
        m_fileMessages.push_back(ReadErrorMessage(e.Cause()));
        return false;
    }
    // A file without a section that every project has is no project file.
    if (requiredMissing)
        m_fileMessages.push_back({LoadResString(StrId::ErrorReadFile), Box::Ok | Box::IconError});
    return !requiredMissing;
}

bool CDaten::SaveProject(std::string path)
{
    path = ChosenSavePath(path);
    const std::string tempName = ReplaceExtension(path, ".$$$");
    m_saveFailureCause = FileCause::None;
    m_fileMessages.clear();
    if (!OpenProjectFile(tempName, ProjectOpenMode::CreateWrite)) {
        m_fileMessages.push_back(SaveErrorMessage(m_saveFailureCause));
        return false;
    }
    try {
        const bool saved = SaveAllSections(path, tempName);
        if (!saved && m_saveFailureCause == FileCause::None)
            m_saveFailureCause = FileCause::Generic;
        return saved;
    } catch (const FileException& e) {
        m_file.reset();
        m_saveFailureCause = e.Cause();
        m_fileMessages.push_back(SaveErrorMessage(e.Cause()));
        return false;
    }
}

bool CDaten::SaveAllSections(const std::string& path, const std::string& tempName)
{
    for (auto& [id, entry] : m_sectionMap)
        entry.ok = false;
    CauseKeepingFile file(*m_file);
    bool failed = false;
    bool told = false;
    for (auto& [id, entry] : m_sectionMap) {
        entry.ok = entry.section->WriteSection(file);
        if (entry.ok)
            continue;
        failed = true;
        if (const PromptMessage* why = entry.section->WriteFailure()) {
            m_fileMessages.push_back(*why);
            told = true;
        }
    }
    if (failed) {
        // The temporary file keeps what was written. The first error is
        // the one to tell, once: a close that fails after it adds nothing.
        CloseProjectFile();
        m_saveFailureCause = file.FirstCause() != FileCause::None ? file.FirstCause() : FileCause::Generic;
        if (!told)
            m_fileMessages.push_back(SaveErrorMessage(m_saveFailureCause));
        return false;
    }
    CloseFileOrThrow();

    IFileSystem& fs = GetFileSystem();
    const std::string backupName = ReplaceExtension(path, ".old");
    if (fs.Exists(path) && fs.CanOpenReadWrite(path)) {
        if (!fs.RenameNoReplace(path, backupName)) {
            fs.Remove(backupName);
            if (!fs.RenameNoReplace(path, backupName))
                m_fileMessages.push_back({LoadResString(StrId::UnableToCreateBackupFileOld), Box::Ok});
        }
    }

    const std::string finalName = ReplaceExtension(path, ".fat");
    if (!fs.RenameNoReplace(tempName, finalName)) {
        fs.Remove(finalName);
        if (!fs.RenameNoReplace(tempName, finalName)) {
            // The data is safe in the temporary file, but the project file
            // was not written: that is no success.
            m_fileMessages.push_back({LoadResString(StrId::UnableToCreateConfigurationFileFat), Box::Ok});
            return false;
        }
    }
    m_projectFileName = finalName;
    return true;
}
