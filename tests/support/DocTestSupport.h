#pragma once
// Shared pieces of the document and frame tests: a program folder of their
// own with chosen plug-ins copied in, a per-user folder, a recording prompt,
// a fake host and project files written by the model itself.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/IDocumentHost.h"
#include "document/KestrelDoc.h"
#include "platform/FileSystem.h"
#include "platform/Prompt.h"
#include "support/RecordingPrompt.h"
#include "support/TestFiles.h"

namespace DocTest {

class FakeHost : public IDocumentHost {
public:
    void OnTitleChanged(const std::string& t) override { title = t; }
    void OnPathNameChanged(const std::string& p, bool addToRecent) override
    {
        pathName = p;
        if (addToRecent)
            recent.push_back(p);
    }
    void RemoveFromRecent(const std::string& p) override { removed.push_back(p); }
    void UpdateAllViews() override { ++viewUpdates; }
    bool CanShowOpenProgress() override { return progressWindow; }
    bool RunOpenProgress(CKestrelDoc& doc) override
    {
        ++progressRuns;
        return progressCancels ? false : doc.ReadData();
    }
    bool ChooseOpenPath(const std::string& startDir, std::string& p) override
    {
        lastStartDir = startDir;
        if (openPath.empty())
            return false;
        p = openPath;
        return true;
    }
    bool ChooseSaveAsPath(const std::string& startDir, std::string& p) override
    {
        ++saveAsDialogs;
        lastStartDir = startDir;
        if (saveAsPath.empty())
            return false;
        p = saveAsPath;
        return true;
    }

    std::string title, pathName, openPath, saveAsPath, lastStartDir;
    std::vector<std::string> recent, removed;
    int viewUpdates = 0, progressRuns = 0, saveAsDialogs = 0;
    bool progressWindow = false, progressCancels = false;
};

// A file system that refuses to open chosen paths for writing, as a
// write-protected file does (the tests run with rights that ignore modes).
class WriteProtectingFileSystem : public IFileSystem {
public:
    bool Exists(const std::string& p) override { return m_real.Exists(p); }
    bool CanOpenReadWrite(const std::string& p) override
    {
        return !IsProtected(p) && m_real.CanOpenReadWrite(p);
    }
    bool RenameNoReplace(const std::string& f, const std::string& t) override
    {
        return m_real.RenameNoReplace(f, t);
    }
    bool Remove(const std::string& p) override { return m_real.Remove(p); }
    std::unique_ptr<CFile> Open(const std::string& p, FileMode mode) override;
    std::vector<std::string> protectedPaths;

private:
    bool IsProtected(const std::string& p) const;
    RealFileSystem m_real;
};

// A temporary program folder and per-user folder; the documents it makes
// ask through its recording prompt.
class DocFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies a built plug-in module ("Kanta37") into the program folder;
    // `from` is the folder it was built in.
    void InstallPlugin(const std::string& name, const std::string& from = KESTREL_BIN_DIR);
    std::string ExeDir() const { return m_exeDir.string() + "/"; }
    std::string ProjectDir() const { return m_projectDir.string(); }
    // A file in the project folder, and the folder with its trailing
    // separator, in the document's full form of a path.
    std::string ProjectPath(const std::string& name) const { return (m_projectDir / name).string(); }
    std::string ProjectFolder() const { return (m_projectDir / "").string(); }

    // Writes a project through the model: protocol in CONFIG and the code
    // table, `edit` may change the data before the save. Returns its path.
    std::string MakeProject(const std::string& name, uint8_t protocol, uint8_t codeProtocol,
                            const std::function<void(CDaten&)>& edit = {});
    // Replaces `from` by `to` in a file's bytes.
    static void Patch(const std::string& path, const std::string& from, const std::string& to);
    static std::string ReadAll(const std::string& path);

    std::unique_ptr<CKestrelDoc> NewDoc();
    // Installs the protocol 37 modules (Kanta37, Varnex37) and opens a copy
    // of the project `example` as "plant.fat" in the project folder; null
    // when it does not open.
    std::unique_ptr<CKestrelDoc> OpenExampleCopy(const std::string& example);

    RecordingPrompt prompt;
    FakeHost host;

private:
    std::unique_ptr<TempDir> m_temp;
    std::filesystem::path m_root, m_exeDir, m_projectDir;
};

}
