// The Windows back ends of files, modules and versions: file names are the
// program's UTF-8 text and reach the system in its wide form, so names
// beyond the local code page work everywhere.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <windows.h>

#include "platform/DiskFile.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "platform/FileSystemAtomic.h"
#include "platform/IniFile.h"
#include "platform/PathText.h"
#include "platform/VersionInfo.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own whose name holds characters beyond any code page of
// one byte (Greek and the euro sign), removed afterwards.
class WideFolder {
public:
    WideFolder()
    {
        const std::string name = "kestrel-\xCE\xB1\xCE\xB2-\xE2\x82\xAC-" +
                                 std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
        m_path = PathToString(fs::temp_directory_path());
        while (!m_path.empty() && (m_path.back() == '\\' || m_path.back() == '/'))
            m_path.pop_back();
        m_path += "\\" + name;
        fs::create_directories(PathFromString(m_path));
    }
    ~WideFolder()
    {
        std::error_code error;
        fs::remove_all(PathFromString(m_path), error);
    }
    std::string operator/(const std::string& name) const { return m_path + "\\" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(PathFromString(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}

TEST(FilesWindows, ProjectFileUnderAWideName)
{
    WideFolder dir;
    const std::string path = dir / "Anlage \xCE\xB3.fat";
    DiskFile out;
    out.Open(path, FileMode::CreateWrite);
    out.Write("[Kestrel-Win]\r\n", 15);
    out.Close();
    EXPECT_TRUE(fs::exists(PathFromString(path)));

    DiskFile in;
    in.Open(path, FileMode::ReadOnly);
    EXPECT_EQ(in.GetLength(), 15u);
    char text[16] = {};
    EXPECT_EQ(in.Read(text, sizeof text), 15u);
    EXPECT_EQ(std::string(text), "[Kestrel-Win]\r\n");
    in.Close();

    // A folder is no project file; a missing file says so.
    try {
        DiskFile folder;
        folder.Open(dir.Path(), FileMode::ReadOnly);
        ADD_FAILURE() << "a folder opened";
    } catch (const FileException& e) {
        EXPECT_EQ(e.Cause(), FileCause::AccessDenied);
    }
    try {
        DiskFile missing;
        missing.Open(dir / "none.fat", FileMode::ReadOnly);
        ADD_FAILURE() << "a missing file opened";
    } catch (const FileException& e) {
        EXPECT_EQ(e.Cause(), FileCause::FileNotFound);
    }
}

TEST(FilesWindows, RenameNeverReplacesAndSaveReplacesWhole)
{
    WideFolder dir;
    RealFileSystem files;
    ASSERT_TRUE(WriteFileReplacing(dir / "a.fat", "A"));
    ASSERT_TRUE(WriteFileReplacing(dir / "b.fat", "B"));
    EXPECT_FALSE(files.RenameNoReplace(dir / "a.fat", dir / "b.fat"));
    EXPECT_EQ(ReadAll(dir / "b.fat"), "B");
    EXPECT_TRUE(files.RenameNoReplace(dir / "a.fat", dir / "c.$$$"));
    EXPECT_FALSE(files.Exists(dir / "a.fat"));
    EXPECT_TRUE(files.Exists(dir / "c.$$$"));

    // The replacing save leaves the new text and nothing beside it.
    ASSERT_TRUE(WriteFileReplacing(dir / "b.fat", "the new text"));
    EXPECT_EQ(ReadAll(dir / "b.fat"), "the new text");
    EXPECT_FALSE(files.Exists(dir / "b.fat.tmp"));
    EXPECT_TRUE(files.Remove(dir / "b.fat"));
    EXPECT_FALSE(files.Remove(dir / "b.fat"));

    EXPECT_TRUE(MakeFolders(dir / "one\\two/three"));
    EXPECT_TRUE(fs::is_directory(PathFromString(dir / "one\\two\\three")));
}

// "kestrel.ini" beside a program in a folder with such a name.
TEST(FilesWindows, SettingsFileUnderAWideName)
{
    WideFolder dir;
    CIniFile ini(dir / "kestrel.ini");
    EXPECT_EQ(ini.GetInt("Common", "Baud", 57600), 57600);
    ASSERT_TRUE(ini.WriteInt("Common", "Baud", 19200));
    ASSERT_TRUE(ini.WriteString("Common", "Path", "C:\\Firmware\\"));
    EXPECT_EQ(ini.GetInt("common", "BAUD", 57600), 19200);
    EXPECT_EQ(ReadAll(dir / "kestrel.ini"), "[Common]\r\nBaud=19200\r\nPath=C:\\Firmware\\\r\n");
    EXPECT_EQ(FullPath(dir / "x\\..\\kestrel.ini"), dir / "kestrel.ini");
}

// Plug-ins load by absolute path only, also when the path was joined with
// a slash; the version comes from the module's version resource.
TEST(ModulesWindows, LoadByAbsolutePathAndReadTheirVersion)
{
    const std::string kanta = std::string(KESTREL_BIN_DIR) + "/Kanta37" + DynamicLibrary::Suffix();
    EXPECT_STREQ(DynamicLibrary::Suffix(), ".dll");
    DynamicLibrary relative;
    EXPECT_FALSE(relative.Load("Kanta37.dll"));
    EXPECT_FALSE(relative.Load("bin\\Kanta37.dll"));

    DynamicLibrary module;
    ASSERT_TRUE(module.Load(kanta)) << kanta;
    EXPECT_NE(module.GetSymbol("GetDlgInfo"), nullptr);
    EXPECT_EQ(module.GetSymbol("NoSuchExport"), nullptr);
    EXPECT_EQ(DynamicLibrary::LoadedCount(), 1);
    module.Free();
    EXPECT_EQ(DynamicLibrary::LoadedCount(), 0);

    // Kanta37 is 2.0.0.0 of the program 3.0.0.0; the resource has no date.
    ModuleVersion version;
    ASSERT_TRUE(ReadSystemVersion(kanta, version));
    EXPECT_EQ(FormatModuleVersion(version), "2.0.0.0");
    EXPECT_EQ(version.productParts[0], 3);
    EXPECT_EQ(version.fileDate, 0);
    ModuleVersion none;
    EXPECT_FALSE(ReadSystemVersion(std::string(KESTREL_SOURCE_DIR) + "/README.md", none));

    int64_t modified = 0;
    ASSERT_TRUE(FileModificationTime(kanta, modified));
    EXPECT_GT(modified, 1600000000);  // after 2020: a date since 1970, not since 1601

    const std::string program = ProgramPath();
    EXPECT_EQ(program.substr(program.size() - 4), ".exe");
    EXPECT_EQ(ProgramDir() + "\\", program.substr(0, program.find_last_of('\\') + 1));
}
