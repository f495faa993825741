/*
 * Implements the shared test pieces: a file system that refuses to open listed paths for writing,
 * and a fixture that builds a temporary root with bin, projects and config folders and points
 * XDG_CONFIG_HOME at config. Projects are written through the model, may then be patched as raw
 * bytes, and are opened by documents built with the fixture's recording prompt and fake host.
 */
#include "support/DocTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/DynamicLibrary.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace DocTest {

// Read-only opens pass even for protected paths, so a test can still load a file it has made
// unwritable.
std::unique_ptr<CFile> WriteProtectingFileSystem::Open(const std::string& p, FileMode mode)
{
    if (mode != FileMode::ReadOnly && IsProtected(p))
        throw FileException(FileCause::AccessDenied, p);
    return m_real.Open(p, mode);
}

// Exact string match only, so entries must be in the same form of path the caller passes.
bool WriteProtectingFileSystem::IsProtected(const std::string& p) const
{
    for (const auto& q : protectedPaths)
        if (q == p)
            return true;
    return false;
}

void DocFixture::SetUp()
{
    // The document names files by their full, normalised paths.
    m_temp = std::make_unique<TempDir>("kestrel-doc");
    ASSERT_FALSE(m_temp->Path().empty()) << "no temporary folder";
    m_root = fs::path(m_temp->Path()).lexically_normal();
    m_exeDir = m_root / "bin";
    m_projectDir = m_root / "projects";
    fs::create_directories(m_exeDir);
    fs::create_directories(m_projectDir);
    fs::create_directories(m_root / "config");
    SetEnv("XDG_CONFIG_HOME", (m_root / "config").string());
}

// Undoes SetUp in reverse: the file system and environment are let go before the folder is
// deleted.
void DocFixture::TearDown()
{
    SetFileSystem(nullptr);
    UnsetEnv("XDG_CONFIG_HOME");
    m_temp.reset();
}

void DocFixture::InstallPlugin(const std::string& name, const std::string& dir)
{
    const fs::path from = fs::path(dir) / (name + DynamicLibrary::Suffix());
    ASSERT_TRUE(fs::exists(from)) << from << " is not built";
    fs::copy_file(from, m_exeDir / from.filename(), fs::copy_options::overwrite_existing);
}

std::string DocFixture::MakeProject(const std::string& name, uint8_t protocol, uint8_t codeProtocol,
                                    const std::function<void(CDaten&)>& edit)
{
    const std::string path = (m_projectDir / name).string();
    CDaten daten;
    DatenInterface& d = daten;
    d.GetConfigRecordForUpdate()->Protocol = protocol;
    d.SetCodeProtocol(codeProtocol);
    if (edit)
        edit(daten);
    // EXPECT rather than ASSERT because the function returns a value; the path comes back even if
    // the save failed.
    EXPECT_TRUE(d.SaveProject(path)) << path;
    return path;
}

std::string DocFixture::ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Only the first occurrence is replaced; a missing `from` fails the test and leaves the file
// untouched.
void DocFixture::Patch(const std::string& path, const std::string& from, const std::string& to)
{
    std::string bytes = ReadAll(path);
    size_t pos = bytes.find(from);
    ASSERT_NE(pos, std::string::npos) << from;
    bytes.replace(pos, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::unique_ptr<CKestrelDoc> DocFixture::NewDoc()
{
    return std::make_unique<CKestrelDoc>(prompt, ExeDir(), &host);
}

std::unique_ptr<CKestrelDoc> DocFixture::OpenExampleCopy(const std::string& example)
{
    InstallPlugin("Kanta37");
    InstallPlugin("Varnex37");
    auto doc = NewDoc();
    const std::string project = ProjectDir() + "/plant.fat";
    // The copy always becomes "plant.fat", so a second call replaces the first copy.
    std::filesystem::copy_file(example, project, std::filesystem::copy_options::overwrite_existing);
    if (!doc->OpenPath(project))
        return nullptr;
    return doc;
}

}
