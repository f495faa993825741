// The project file: header search, load of all sections, and the save through
// a temporary file with a backup, with every step of the save made to fail.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "model/Daten.h"
#include "model/DatenPath.h"
#include "platform/FileSystem.h"
#include "platform/MemoryFile.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "support/RecordingPrompt.h"
#include "support/TestFiles.h"

namespace {

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// The save and the load as a caller runs them: what they have to tell the
// user is shown through `prompt`.
bool Save(CDaten& data, const std::string& path, IPrompt& prompt)
{
    const bool saved = data.SaveProject(path);
    ShowMessages(prompt, data.GetFileMessages());
    return saved;
}

bool LoadAll(CDaten& data, IPrompt& prompt)
{
    const bool loaded = data.LoadAllSections();
    ShowMessages(prompt, data.GetFileMessages());
    return loaded;
}

// A file that fails its writes after a budget of bytes, a write that begins
// with `failWrite` (when not empty), or its close.
class FailingFile : public CFile {
public:
    FailingFile(std::unique_ptr<CFile> inner, uint64_t writeBudget, std::string failWrite, bool closeFails)
        : m_inner(std::move(inner)), m_budget(writeBudget), m_failWrite(std::move(failWrite)),
          m_closeFails(closeFails)
    {
    }
    bool IsOpen() const override { return m_inner->IsOpen(); }
    uint64_t GetPosition() const override { return m_inner->GetPosition(); }
    uint64_t GetLength() const override { return m_inner->GetLength(); }
    size_t Read(void* b, size_t n) override { return m_inner->Read(b, n); }
    void Write(const void* b, size_t n) override
    {
        if (n > m_budget)
            throw FileException(FileCause::DiskFull);
        if (!m_failWrite.empty() &&
            std::string_view(static_cast<const char*>(b), n).substr(0, m_failWrite.size()) == m_failWrite)
            throw FileException(FileCause::HardIO);
        m_budget -= n;
        m_inner->Write(b, n);
    }
    uint64_t Seek(int64_t o, SeekFrom f) override { return m_inner->Seek(o, f); }
    void Close() override
    {
        bool wasOpen = m_inner->IsOpen();
        m_inner->Close();
        if (wasOpen && m_closeFails)
            throw FileException(FileCause::DiskFull);
    }

private:
    std::unique_ptr<CFile> m_inner;
    uint64_t m_budget;
    std::string m_failWrite;
    bool m_closeFails;
};

// The real file system with switches that make single steps fail, and
// in-memory files for the load tests.
struct FakeFileSystem : RealFileSystem {
    bool failCreate = false;
    std::string failRenameTo;  // every rename onto a name with this ending fails
    uint64_t writeBudget = UINT64_MAX;
    std::string failWrite;  // a write that begins with this fails
    bool closeFails = false;
    std::map<std::string, std::string> memoryFiles;
    std::vector<std::string> log;

    bool RenameNoReplace(const std::string& from, const std::string& to) override
    {
        log.push_back("rename " + to.substr(to.size() - 4));
        if (!failRenameTo.empty() && to.size() >= failRenameTo.size() &&
            to.compare(to.size() - failRenameTo.size(), failRenameTo.size(), failRenameTo) == 0)
            return false;
        return RealFileSystem::RenameNoReplace(from, to);
    }
    bool Remove(const std::string& path) override
    {
        log.push_back("remove " + path.substr(path.size() - 4));
        return RealFileSystem::Remove(path);
    }
    std::unique_ptr<CFile> Open(const std::string& path, FileMode mode) override
    {
        auto it = memoryFiles.find(path);
        if (it != memoryFiles.end())
            return std::make_unique<MemoryFile>(it->second);
        if (mode == FileMode::CreateWrite && failCreate)
            throw FileException(FileCause::AccessDenied, path);
        return std::make_unique<FailingFile>(RealFileSystem::Open(path, mode), writeBudget, failWrite,
                                             closeFails);
    }
};

struct FileSystemScope {
    FakeFileSystem fs;
    FileSystemScope() { SetFileSystem(&fs); }
    ~FileSystemScope() { SetFileSystem(nullptr); }
};

// Notes the first line of its body, so a test sees where the search left
// the file.
class Probe : public CDataPool {
public:
    explicit Probe(std::string key) : m_key(std::move(key)) {}
    bool ReadSection(CFile& file) override
    {
        firstLine = ReadLine(file);
        return true;
    }
    bool WriteSection(CFile&) override { return true; }
    std::string GetSectionName() const override { return m_key; }
    std::string firstLine;

private:
    std::string m_key;
};

std::string FixturePath()
{
    return std::string(KESTREL_SOURCE_DIR) + "/tests/model/data/core/full.fat";
}

}  // namespace

TEST(ProjectFilePathTest, NamesAroundASave)
{
    // clang-format off
    const struct { std::string chosen, used, temp, backup, final; } cases[] = {
        {"/p/a.fat", "/p/a.fat", "/p/a.$$$", "/p/a.old", "/p/a.fat"},
        {"/p/a.txt", "/p/a.txt", "/p/a.$$$", "/p/a.old", "/p/a.fat"},
        {"/p/a.old", "/p/a.cfg", "/p/a.$$$", "/p/a.old", "/p/a.fat"},
        {"/p/a.OLD", "/p/a.cfg", "/p/a.$$$", "/p/a.old", "/p/a.fat"},
        {"/p/a.$$$", "/p/a.cfg", "/p/a.$$$", "/p/a.old", "/p/a.fat"},
        {"/p/a.b.fat", "/p/a.b.fat", "/p/a.b.$$$", "/p/a.b.old", "/p/a.b.fat"},
        // Only the file name has an extension, never a folder.
        {"/p/v1.2/a", "/p/v1.2/a", "/p/v1.2/a.$$$", "/p/v1.2/a.old", "/p/v1.2/a.fat"},
        {"C:\\x.fat\\a", "C:\\x.fat\\a", "C:\\x.fat\\a.$$$", "C:\\x.fat\\a.old", "C:\\x.fat\\a.fat"},
        {"C:\\x.fat\\a.fat", "C:\\x.fat\\a.fat", "C:\\x.fat\\a.$$$", "C:\\x.fat\\a.old",
         "C:\\x.fat\\a.fat"},
        {"/p/bold", "/p/bold.cfg", "/p/bold.$$$", "/p/bold.old", "/p/bold.fat"},
        {"a", "a", "a.$$$", "a.old", "a.fat"},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string used = ChosenSavePath(c.chosen);
        EXPECT_EQ(used, c.used) << c.chosen;
        EXPECT_EQ(ReplaceExtension(used, ".$$$"), c.temp) << c.chosen;
        EXPECT_EQ(ReplaceExtension(used, ".old"), c.backup) << c.chosen;
        EXPECT_EQ(ReplaceExtension(used, ".fat"), c.final) << c.chosen;
    }
}

TEST(ProjectFileTest, HeaderSearchTwoPasses)
{
    TempDir dir;
    const std::string path = dir / "s.fat";
    WriteAll(path, " note [B] in a comment\r\n[A]  \r\na1\r\n[B]  \r\nb1\r\n[C]\tx\r\nc1\r\n[D]");
    CDaten data;
    Probe a("[A]"), b("[B]"), c("[C]"), d("[D]"), e("[E]"), lower("[a]");
    ASSERT_TRUE(data.OpenProjectFile(path, ProjectOpenMode::ReadOnly));
    // In file order each is found from where the last one stopped.
    EXPECT_TRUE(data.LoadSection(a));
    EXPECT_EQ(a.firstLine, "a1\r");
    EXPECT_TRUE(data.LoadSection(b));
    EXPECT_EQ(b.firstLine, "b1\r");
    EXPECT_TRUE(data.LoadSection(c));
    EXPECT_EQ(c.firstLine, "c1\r");
    // Earlier in the file: the second pass from the start finds the header,
    // not the comment line that merely holds the key.
    EXPECT_TRUE(data.LoadSection(b));
    EXPECT_EQ(b.firstLine, "b1\r");
    EXPECT_TRUE(data.LoadSection(a));
    EXPECT_EQ(a.firstLine, "a1\r");
    // A last line without a line end is never tested; keys are case-sensitive.
    EXPECT_FALSE(data.LoadSection(d));
    EXPECT_FALSE(data.LoadSection(e));
    EXPECT_FALSE(data.LoadSection(lower));
    // After a failed search the file stands at its start.
    EXPECT_TRUE(data.LoadSection(b));
    EXPECT_EQ(b.firstLine, "b1\r");
    data.CloseProjectFile();
    EXPECT_EQ(data.GetProjectFileName(), path);
    EXPECT_FALSE(data.FindSectionLine("[A]"));  // closed
}

TEST(ProjectFileTest, HeaderIsALineThatBeginsWithItsKey)
{
    const struct {
        const char* name;
        std::string content;
        bool found;
        std::string firstLine;  // the line the section reader sees first
    } cases[] = {
        {"key inside a text line", "1 @[B] Halle@\r\n[B]  \r\nb1\r\n", true, "b1\r"},
        {"key after a blank", " [B]\r\n[B]\r\nb1\r\n", true, "b1\r"},
        {"only inside lines", "x[B]\r\n [B]\r\n", false, ""},
        {"header with CR LF", "a\r\n[B]  \r\nb1\r\n", true, "b1\r"},
        {"header with LF", "a\n[B]  \nb1\n", true, "b1\n"},
        {"header with a lone CR", "a\r[B]  \rb1\r\n", true, "b1\r"},
        {"line before it ends in a lone CR", "x [B]\r[B]\nb1\n", true, "b1\n"},
        {"lone CR at the end of the file", "a\r\n[B]\r", true, ""},
        {"CR of a CR LF at a block end", std::string(4095, 'x') + "\r\n[B]\r\nb1\r\n", true, "b1\r"},
        {"header CR at a block end", std::string(4092, '\n') + "[B]\r\nb1\r\n", true, "b1\r"},
        {"header lone CR at a block end", std::string(4092, '\n') + "[B]\rb1\r\n", true, "b1\r"},
        {"shorter than the key", "[B\r\n[\r\n", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteAll(dir / "h.fat", c.content);
        CDaten data;
        ASSERT_TRUE(data.OpenProjectFile(dir / "h.fat", ProjectOpenMode::ReadOnly));
        Probe b("[B]");
        EXPECT_EQ(data.LoadSection(b), c.found);
        EXPECT_EQ(b.firstLine, c.firstLine);
    }
}

TEST(ProjectFileTest, HeaderSearchNeedsAnOpenedFile)
{
    CDaten data;
    EXPECT_EQ(data.GetProjectFileName(), "");
    EXPECT_FALSE(data.FindSectionLine("[CONFIG]"));
    EXPECT_FALSE(data.LoadAllSections());
    EXPECT_FALSE(data.OpenProjectFile("/no/such/dir/x.fat", ProjectOpenMode::ReadOnly));
    EXPECT_EQ(data.GetProjectFileName(), "");
}

TEST(ProjectFileTest, ReadErrorDuringSearchFailsTheLoad)
{
    RecordingPrompt prompt;
    CDaten data;
    // A file that fails to read: the fake hands out a failing memory file.
    struct FailingFs : FakeFileSystem {
        std::unique_ptr<CFile> Open(const std::string&, FileMode) override
        {
            auto f = std::make_unique<MemoryFile>("[A]\r\nline\r\n");
            f->SetReadFailAt(2);
            return f;
        }
    } failing;
    SetFileSystem(&failing);
    ASSERT_TRUE(data.OpenProjectFile("/mem/x.fat", ProjectOpenMode::ReadOnly));
    SetFileSystem(nullptr);
    EXPECT_THROW(data.FindSectionLine("[A]"), FileException);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(LoadAll(data, prompt));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], LoadResString(StrId::ErrorReadFile) + ": 10");
    EXPECT_EQ(prompt.types[0] & Box::IconMask, Box::IconError);
}

TEST(ProjectFileSaveTest, NewFileAndBackupOfThePrevious)
{
    TempDir dir;
    RecordingPrompt prompt;
    const std::string fat = dir / "a.fat";
    CDaten data;
    data.SetComment(" first\r\n");
    ASSERT_TRUE(Save(data, fat, prompt));
    EXPECT_EQ(data.GetProjectFileName(), fat);
    const std::string first = ReadAll(fat);
    EXPECT_EQ(first.rfind(" first\r\n", 0), 0u);
    EXPECT_FALSE(Exists(dir / "a.$$$"));
    EXPECT_FALSE(Exists(dir / "a.old"));

    data.SetComment(" second\r\n");
    ASSERT_TRUE(Save(data, fat, prompt));
    EXPECT_EQ(ReadAll(dir / "a.old"), first);
    EXPECT_EQ(ReadAll(fat).rfind(" second\r\n", 0), 0u);

    // An existing backup is replaced.
    const std::string second = ReadAll(fat);
    data.SetComment(" third\r\n");
    ASSERT_TRUE(Save(data, fat, prompt));
    EXPECT_EQ(ReadAll(dir / "a.old"), second);
    EXPECT_FALSE(Exists(dir / "a.$$$"));
    EXPECT_TRUE(prompt.messages.empty());
}

TEST(ProjectFileSaveTest, OtherChosenNames)
{
    TempDir dir;
    RecordingPrompt prompt;
    CDaten data;
    data.SetComment(" new\r\n");

    // A ".txt" name: backed up as ".old", written as ".fat".
    WriteAll(dir / "t.txt", "text file");
    ASSERT_TRUE(Save(data, dir / "t.txt", prompt));
    EXPECT_EQ(ReadAll(dir / "t.old"), "text file");
    EXPECT_FALSE(Exists(dir / "t.txt"));
    EXPECT_TRUE(Exists(dir / "t.fat"));

    // A ".old" or ".$$$" name goes through ".cfg": the existing ".fat" is
    // replaced without a backup, and the existing ".old" stays.
    for (const char* chosen : {"b.old", "b.$$$"}) {
        WriteAll(dir / "b.fat", "previous");
        WriteAll(dir / "b.old", "older");
        ASSERT_TRUE(Save(data, dir / chosen, prompt)) << chosen;
        EXPECT_EQ(ReadAll(dir / "b.fat").rfind(" new\r\n", 0), 0u) << chosen;
        EXPECT_EQ(ReadAll(dir / "b.old"), "older") << chosen;
        EXPECT_FALSE(Exists(dir / "b.cfg"));
        EXPECT_FALSE(Exists(dir / "b.$$$"));
    }

    // A folder whose name carries an extension keeps the file inside it.
    ASSERT_TRUE(std::filesystem::create_directory(dir / "x.fat"));
    ASSERT_TRUE(Save(data, dir / "x.fat/a", prompt));
    EXPECT_TRUE(Exists(dir / "x.fat/a.fat"));
    EXPECT_EQ(data.GetProjectFileName(), dir / "x.fat/a.fat");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST(ProjectFileSaveTest, InjectedFailures)
{
    enum class Fault { CreateTemp, Write, Close, Backup, Final };
    const struct {
        const char* name;
        Fault fault;
        bool result;
        const char* message;  // the text of messageId, followed by this ("" = no message)
        std::optional<StrId> messageId;
        bool tempStays;
        const char* fatContent;  // "old" = unchanged, "new" = written
        bool backup;
        int cause;  // GetSaveFailureCause
    } cases[] = {
        {"temporary file cannot be created", Fault::CreateTemp, false, "Error: 5!\n", StrId::ErrorSaveFile,
         false, "old", false, FileCause::AccessDenied},
        {"a section write fails", Fault::Write, false, "", std::nullopt, true, "old", false,
         FileCause::DiskFull},
        {"closing the temporary file fails", Fault::Close, false, "Error: 13!\n", StrId::ErrorSaveFile, true,
         "old", false, FileCause::DiskFull},
        {"backup rename fails twice", Fault::Backup, true, "", StrId::UnableToCreateBackupFileOld, false,
         "new", false, FileCause::None},
        {"final rename fails twice", Fault::Final, false, "", StrId::UnableToCreateConfigurationFileFat, true,
         "old", true, FileCause::Generic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RecordingPrompt prompt;
        FileSystemScope scope;
        FakeFileSystem& fs = scope.fs;
        const std::string fat = dir / "a.fat";
        WriteAll(fat, "previous");
        switch (c.fault) {
        case Fault::CreateTemp: fs.failCreate = true; break;
        case Fault::Write: fs.writeBudget = 3; break;
        case Fault::Close: fs.closeFails = true; break;
        case Fault::Backup: fs.failRenameTo = ".old"; break;
        case Fault::Final: fs.failRenameTo = ".fat"; break;
        }
        CDaten data;
        data.SetComment(" new data\r\n");
        EXPECT_EQ(Save(data, fat, prompt), c.result);
        EXPECT_EQ(data.GetSaveFailureCause(), c.cause);

        if (!c.messageId) {
            // Section writers may report their own errors; the save adds none.
            for (const std::string& text : prompt.messages)
                for (StrId id : {StrId::ErrorSaveFile, StrId::UnableToCreateConfigurationFileFat,
                                 StrId::UnableToCreateBackupFileOld})
                    EXPECT_EQ(text.find(LoadResString(id)), std::string::npos) << text;
        } else {
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.messages[0], LoadResString(*c.messageId) + c.message);
        }
        EXPECT_EQ(Exists(dir / "a.$$$"), c.tempStays);
        if (c.tempStays && c.fault == Fault::Final) {
            EXPECT_EQ(ReadAll(dir / "a.$$$").rfind(" new data\r\n", 0), 0u);
        }
        EXPECT_EQ(Exists(dir / "a.old"), c.backup);
        if (std::string(c.fatContent) == "old") {
            if (c.backup) {
                EXPECT_EQ(ReadAll(dir / "a.old"), "previous");
            } else {
                EXPECT_EQ(ReadAll(fat), "previous");
            }
        } else {
            EXPECT_EQ(ReadAll(fat).rfind(" new data\r\n", 0), 0u);
        }
        // The name answers where the data is.
        if (c.fault == Fault::Final) {
            EXPECT_EQ(data.GetProjectFileName(), dir / "a.$$$");
        } else if (c.result) {
            EXPECT_EQ(data.GetProjectFileName(), fat);
        }
    }
}

TEST(ProjectFileSaveTest, TextSectionWriteErrorIsHandedOnOnce)
{
    // The text section tells why it could not write; the save hands that on
    // to its caller, once, and fails.
    TempDir dir;
    RecordingPrompt prompt;
    FileSystemScope scope;
    scope.fs.writeBudget = 3;
    CDaten data;
    EXPECT_FALSE(Save(data, dir / "a.fat", prompt));
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{"Error: 13!\nError writing Text data.\n Data wasn't updated!"});
    EXPECT_EQ(prompt.types, std::vector<unsigned>{Box::Ok | Box::IconError});
}

TEST(ProjectFileSaveTest, AFailedSectionWriteIsToldOnceWithItsCause)
{
    // Whichever section meets the file error, the save fails with its cause
    // and tells it once: in the text section's words when that section
    // failed, else in its own; a close that fails afterwards adds nothing.
    const std::string textFailure = "Error: 13!\nError writing Text data.\n Data wasn't updated!";
    const struct {
        const char* name;
        uint64_t writeBudget;
        const char* failWrite;
        bool closeFails;
        int cause;
        std::string message;
    } cases[] = {
        {"every section from the first on", 3, "", false, FileCause::DiskFull, textFailure},
        {"the text section and then the close", 3, "", true, FileCause::DiskFull, textFailure},
        {"only the version record", UINT64_MAX, "[Kestrel-Win]", false, FileCause::HardIO,
         LoadResString(StrId::ErrorSaveFile) + "Error: 10!\n"},
        {"only the text section", UINT64_MAX, "[TEXT]", true, FileCause::HardIO,
         "Error: 10!\nError writing Text data.\n Data wasn't updated!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RecordingPrompt prompt;
        FileSystemScope scope;
        scope.fs.writeBudget = c.writeBudget;
        scope.fs.failWrite = c.failWrite;
        scope.fs.closeFails = c.closeFails;
        CDaten data;
        data.SetComment(" new data\r\n");
        EXPECT_FALSE(Save(data, dir / "a.fat", prompt));
        EXPECT_EQ(data.GetSaveFailureCause(), c.cause);
        EXPECT_EQ(prompt.messages, std::vector<std::string>{c.message});
        EXPECT_FALSE(Exists(dir / "a.fat"));
        EXPECT_TRUE(Exists(dir / "a.$$$"));
    }
}

TEST(ProjectFileSaveTest, RetriesAfterDeletingTheTarget)
{
    TempDir dir;
    FileSystemScope scope;
    WriteAll(dir / "a.fat", "previous");
    WriteAll(dir / "a.old", "older");
    CDaten data;
    ASSERT_TRUE(data.SaveProject(dir / "a.fat"));
    const std::vector<std::string> expected = {"rename .old", "remove .old", "rename .old", "rename .fat"};
    EXPECT_EQ(scope.fs.log, expected);
}

namespace {

std::string Fixture()
{
    return ReadAll(FixturePath());
}

// Everything the sections would write, for comparing two data objects.
std::string Dump(const CDaten& data)
{
    MemoryFile f;
    for (const auto& [id, entry] : data.GetSectionMap())
        if (id != SectionId::Version)
            entry.section->WriteSection(f);
    return f.Content();
}

// Resets the sections as the document does, then loads `content`.
bool LoadFromMemory(CDaten& data, const std::string& content)
{
    FileSystemScope scope;
    scope.fs.memoryFiles["/mem/p.fat"] = content;
    if (!data.OpenProjectFile("/mem/p.fat", ProjectOpenMode::ReadWrite))
        return false;
    bool ok = data.LoadAllSections();
    data.CloseProjectFile();
    DlgInfo info{};
    data.ApplyDescriptor(&info);
    return ok;
}

std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    size_t p = s.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos)
        s.replace(p, from.size(), to);
    return s;
}

// The block of one section: from its header line to the next header line.
std::string Block(const std::string& s, const std::string& key)
{
    size_t begin = s.find("\r\n" + key) + 2;
    size_t end = s.find("\r\n[", begin);
    return s.substr(begin, end == std::string::npos ? std::string::npos : end + 2 - begin);
}

}  // namespace

TEST(ProjectFileLoadTest, FullFixtureLoadsAndSavesBackTheSameBytes)
{
    RecordingPrompt prompt;
    CDaten data;
    ASSERT_TRUE(data.OpenProjectFile(FixturePath(), ProjectOpenMode::ReadOnly));
    ASSERT_TRUE(LoadAll(data, prompt));
    data.CloseProjectFile();
    DlgInfo info{};
    data.ApplyDescriptor(&info);  // the text table builds its entries from the records
    for (const auto& [id, entry] : data.GetSectionMap())
        EXPECT_TRUE(entry.ok) << entry.section->GetSectionName();
    EXPECT_EQ(data.GetComment().rfind(" Fixture project\r\n with every section; plan [see page 2]", 0), 0u);
    EXPECT_EQ(data.GetEspa().m_flags, 0x13);
    EXPECT_EQ(data.GetLogo().m_bytes.size(), CLogoImage::LogoSize);
    EXPECT_EQ(data.GetCodeProtocol(), 37);
    EXPECT_TRUE(data.IsProtocolConsistent());

    TempDir dir;
    ASSERT_TRUE(Save(data, dir / "copy.fat", prompt));
    std::string saved = ReadAll(dir / "copy.fat");
    // Everything but the version record, which names the saving program.
    const std::string fixture = Fixture();
    const std::string tail = "[Kestrel-Win]  \r\n";
    ASSERT_NE(saved.find(tail), std::string::npos);
    EXPECT_EQ(saved.substr(0, saved.find(tail)), fixture.substr(0, fixture.find(tail)));
    EXPECT_NE(saved.find(VersionData().GetText(), saved.find(tail)), std::string::npos);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST(ProjectFileLoadTest, MissingSections)
{
    const std::string fixture = Fixture();
    CDaten reference;
    ASSERT_TRUE(LoadFromMemory(reference, fixture));
    // clang-format off
    const struct { const char* key; bool loads; } cases[] = {
        {"[CONFIG]", false}, {"[CODE]", false}, {"[TEXT]", false},
        {"[LED]", true}, {"[PERMLED]", true}, {"[TYP_CLASS]", true}, {"[EVENT]", true},
        {"[D-NET]", true}, {"[System Onyx]", true}, {"[UEBERWACHUNG]", true},
        {"[OUTPUT_ONYX]", true}, {"[Sio]", true}, {"[ESPA]", true},
        {"[LOGO IMAGE]", true}, {"[Kestrel-Win]", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::string key = c.key;
        std::string broken = Replace(fixture, "\r\n" + key, "\r\n[X" + key.substr(1));
        CDaten data;
        EXPECT_EQ(LoadFromMemory(data, broken), c.loads);
        if (key == "[LOGO IMAGE]") {
            EXPECT_TRUE(data.GetLogo().m_bytes.empty());
        }
        if (key == "[ESPA]") {
            EXPECT_EQ(data.GetEspa().m_flags, 0);
        }
        for (const auto& [id, entry] : data.GetSectionMap()) {
            if (entry.section->GetSectionName() == key) {
                EXPECT_FALSE(entry.ok);
            }
        }
    }
    // Without a comment the file loads all the same.
    std::string noComment = fixture.substr(fixture.find("[LED]"));
    CDaten data;
    EXPECT_TRUE(LoadFromMemory(data, noComment));
    EXPECT_EQ(data.GetComment(), "");
    EXPECT_FALSE(data.GetSectionMap().at(SectionId::Comment).ok);
}

TEST(ProjectFileLoadTest, SectionsInAnotherOrder)
{
    const std::string fixture = Fixture();
    std::string reordered = fixture;
    // Move CONFIG and LED behind the version record, and CODE before PERMLED.
    for (const char* key : {"[CONFIG]", "[LED]"}) {
        std::string block = Block(reordered, key);
        reordered = Replace(reordered, block, "");
        reordered += block;
    }
    std::string code = Block(reordered, "[CODE]");
    reordered = Replace(reordered, code, "");
    reordered = Replace(reordered, "[PERMLED]", code + "[PERMLED]");
    ASSERT_EQ(reordered.size(), fixture.size());
    ASSERT_NE(reordered, fixture);

    CDaten inOrder, outOfOrder;
    ASSERT_TRUE(LoadFromMemory(inOrder, fixture));
    ASSERT_TRUE(LoadFromMemory(outOfOrder, reordered));
    EXPECT_EQ(Dump(outOfOrder), Dump(inOrder));
}

TEST(ProjectFileLoadTest, EveryPrefixLoadsWithoutCrashOrHang)
{
    const std::string fixture = Fixture();
    FileSystemScope scope;
    for (size_t n = 0; n <= fixture.size(); ++n) {
        scope.fs.memoryFiles["/mem/p.fat"] = fixture.substr(0, n);
        CDaten data;
        ASSERT_TRUE(data.OpenProjectFile("/mem/p.fat", ProjectOpenMode::ReadOnly));
        bool ok = data.LoadAllSections();
        data.CloseProjectFile();
        // The text section comes after CONFIG and CODE; without its header
        // line, which a lone CR at the end of the file ends, no prefix can load.
        if (n < fixture.find("[TEXT]\t\r\n") + 8) {
            EXPECT_FALSE(ok) << n;
        }
    }
    CDaten whole;
    EXPECT_TRUE(LoadFromMemory(whole, fixture));
}

TEST(ProjectFileLoadTest, ReadErrorInsideASectionFailsTheLoad)
{
    const std::string fixture = Fixture();
    struct FailAt : FakeFileSystem {
        uint64_t at = 0;
        std::string content;
        std::unique_ptr<CFile> Open(const std::string&, FileMode) override
        {
            auto f = std::make_unique<MemoryFile>(content);
            f->SetReadFailAt(at);
            return f;
        }
    } fs;
    fs.content = fixture;
    // A disk that fails inside a section body, required section or not: the
    // load fails with the read error, never as if the section were absent.
    for (const char* key :
         {"[LED]", "[CONFIG]", "[PERMLED]", "[TYP_CLASS]", "[CODE]", "[EVENT]", "[TEXT]", "[D-NET]",
          "[System Onyx]", "[UEBERWACHUNG]", "[OUTPUT_ONYX]", "[Sio]", "[ESPA]", "[LOGO IMAGE]"}) {
        SCOPED_TRACE(key);
        size_t header = fixture.find(std::string("\r\n") + key);
        ASSERT_NE(header, std::string::npos);
        size_t body = fixture.find('\n', header + 2) + 1;
        fs.at = body + 3;
        RecordingPrompt prompt;
        SetFileSystem(&fs);
        CDaten data;
        ASSERT_TRUE(data.OpenProjectFile("/mem/p.fat", ProjectOpenMode::ReadOnly));
        SetFileSystem(nullptr);
        EXPECT_FALSE(LoadAll(data, prompt));
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0], LoadResString(StrId::ErrorReadFile) + ": 10");
        EXPECT_EQ(prompt.types[0] & Box::IconMask, Box::IconError);
    }
    // Inside the comment, which is read first.
    fs.at = 5;
    RecordingPrompt prompt;
    SetFileSystem(&fs);
    CDaten data;
    ASSERT_TRUE(data.OpenProjectFile("/mem/p.fat", ProjectOpenMode::ReadOnly));
    SetFileSystem(nullptr);
    EXPECT_FALSE(LoadAll(data, prompt));
    EXPECT_EQ(prompt.messages.size(), 1u);
}
