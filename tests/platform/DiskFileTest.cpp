// The project file object on disk and in memory, and the file-system seam.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "platform/DiskFile.h"
#include "platform/FileSystem.h"
#include "platform/MemoryFile.h"
#include "support/TestFiles.h"

namespace {

// Returns the cause of a thrown FileException, or -1 when the action throws nothing. Other
// exception types pass through.
int CauseOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileException& e) {
        return e.Cause();
    }
    return -1;
}

// The same contract, checked on both implementations.
void CheckContract(CFile& f)
{
    const std::string text = "hello, world";
    f.Write(text.data(), text.size());
    // After writing 12 bytes into an empty file, both the position and the length are 12.
    EXPECT_EQ(f.GetPosition(), text.size());
    EXPECT_EQ(f.GetLength(), text.size());
    EXPECT_EQ(f.Seek(7, SeekFrom::Begin), 7u);
    char buf[16] = {};
    // Asking for 16 bytes at position 7 returns only the 5 that remain (12 minus 7).
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_EQ(std::string(buf, 5), "world");
    EXPECT_EQ(f.Read(buf, 1), 0u);  // at the end
    // Seek returns the new absolute position: from 12, moving back 5 gives 7.
    EXPECT_EQ(f.Seek(-5, SeekFrom::Current), 7u);
    f.Write("W", 1);  // overwrite in the middle, then read on after it
    // Writing the one byte at 7 moved the position to 8, so this read continues with "orld".
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "orld");
    // A seek from the end counts back from the length: 12 minus 1 is 11.
    EXPECT_EQ(f.Seek(-1, SeekFrom::End), text.size() - 1);
    EXPECT_EQ(f.Read(buf, 1), 1u);
    EXPECT_EQ(buf[0], 'd');
    // A seek before the start must throw BadSeek.
    EXPECT_EQ(CauseOf([&] { f.Seek(-1, SeekFrom::Begin); }), FileCause::BadSeek);
    f.Seek(0, SeekFrom::Begin);
    EXPECT_EQ(f.Read(buf, 12), 12u);
    EXPECT_EQ(std::string(buf, 12), "hello, World");
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    // The second Close must neither throw nor change anything.
    f.Close();  // closing twice does nothing
}

}  // namespace

TEST(MemoryFileTest, Contract)
{
    MemoryFile f;
    CheckContract(f);
    // The memory file keeps its content after Close, so it can be checked here.
    EXPECT_EQ(f.Content(), "hello, World");
}

TEST(DiskFileTest, Contract)
{
    TempDir dir;
    DiskFile f;
    f.Open(dir / "a.fat", FileMode::CreateWrite);  // write-only; the contract needs reading
    f.Close();
    // ReadWrite fails on a missing file (see OpenModes), which is why the file is created first.
    f.Open(dir / "a.fat", FileMode::ReadWrite);
    CheckContract(f);
    EXPECT_EQ(ReadAll(dir / "a.fat"), "hello, World");
}

TEST(DiskFileTest, OpenModes)
{
    TempDir dir;
    const std::string path = dir / "p.fat";
    DiskFile f;
    // Both reading modes report a missing file as FileNotFound, and a failed open leaves the
    // object closed.
    EXPECT_EQ(CauseOf([&] { f.Open(path, FileMode::ReadWrite); }), FileCause::FileNotFound);
    EXPECT_EQ(CauseOf([&] { f.Open(path, FileMode::ReadOnly); }), FileCause::FileNotFound);
    EXPECT_FALSE(f.IsOpen());

    WriteAll(path, "old content that is longer");
    f.Open(path, FileMode::CreateWrite);  // truncates
    f.Write("new", 3);
    f.Close();
    EXPECT_EQ(ReadAll(path), "new");

    f.Open(path, FileMode::ReadOnly);
    EXPECT_EQ(f.GetLength(), 3u);
    // Write and Close are both inside the lambda, so the test passes whichever of them reports the
    // failure.
    EXPECT_NE(CauseOf([&] {
                  f.Write("x", 1);
                  f.Close();
              }),
              -1);  // read-only
    // After that failure the file is closed anyway, and the content on disk is unchanged.
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(ReadAll(path), "new");

    // A path that goes through a regular file as if it were a folder gives BadPath. Opening a
    // folder gives AccessDenied. Seeking on the closed object gives InvalidFile.
    EXPECT_EQ(CauseOf([&] { f.Open(path + "/x", FileMode::ReadOnly); }), FileCause::BadPath);
    EXPECT_EQ(CauseOf([&] { f.Open(dir.Path(), FileMode::ReadOnly); }), FileCause::AccessDenied);
    EXPECT_EQ(CauseOf([&] { f.Seek(0, SeekFrom::Begin); }), FileCause::InvalidFile);
}

TEST(DiskFileTest, LargeFileThroughTheBuffer)
{
    TempDir dir;
    std::string data;
    // The alphabet repeats every 26 bytes, so a dropped or shifted byte changes the content.
    for (int i = 0; i < 200000; ++i)
        data.push_back(static_cast<char>('a' + i % 26));
    DiskFile f;
    f.Open(dir / "big", FileMode::CreateWrite);
    // The one-byte writes here and the one-byte reads below push the whole 200000 bytes through
    // the buffering.
    for (char c : data)
        f.Write(&c, 1);
    f.Close();
    ASSERT_EQ(ReadAll(dir / "big"), data);
    f.Open(dir / "big", FileMode::ReadOnly);
    std::string back;
    char c;
    while (f.Read(&c, 1) == 1)
        back.push_back(c);
    EXPECT_EQ(back, data);
    // After a read to the end, a seek must drop what was read ahead. The byte at 100000 is 'a'
    // plus 100000 mod 26, which is 4, so 'e'.
    f.Seek(100000, SeekFrom::Begin);
    ASSERT_EQ(f.Read(&c, 1), 1u);
    EXPECT_EQ(c, data[100000]);
}

TEST(DiskFileTest, LargeBlocksAndSmallWritesKeepTheirOrder)
{
    // A block of the buffer's size or more goes to the disk directly; what
    // is buffered before it must land first, and read-ahead must not hide it.
    TempDir dir;
    std::string block(100000, 'b');
    for (size_t i = 0; i < block.size(); i += 7)
        block[i] = static_cast<char>('0' + i % 10);
    DiskFile f;
    f.Open(dir / "mix", FileMode::CreateWrite);
    f.Write("head", 4);
    f.Write(block.data(), block.size());
    f.Write("tail", 4);
    // Seeking back over buffered and direct data and overwriting bytes 1 and 2 must turn "head"
    // into "hEAd".
    f.Seek(1, SeekFrom::Begin);
    f.Write("EA", 2);
    f.Close();
    std::string expected = "hEAd" + block + "tail";
    ASSERT_EQ(ReadAll(dir / "mix"), expected);

    f.Open(dir / "mix", FileMode::ReadWrite);
    char c;
    ASSERT_EQ(f.Read(&c, 1), 1u);  // fills the read-ahead
    const std::string other(70000, 'o');
    // After the one-byte read the position is 1. These 70000 bytes overwrite from there, and
    // reading back from 0 must see them rather than the stale read-ahead.
    f.Write(other.data(), other.size());
    f.Seek(0, SeekFrom::Begin);
    std::string back(expected.size(), '\0');
    ASSERT_EQ(f.Read(back.data(), back.size()), back.size());
    expected.replace(1, other.size(), other);
    EXPECT_EQ(back, expected);
    f.Close();
    EXPECT_EQ(ReadAll(dir / "mix"), expected);
}

TEST(MemoryFileTest, InjectedFaults)
{
    MemoryFile f("abcdef");
    // The first read stops after 3 of its 8 bytes, and the next read throws HardIO.
    f.SetReadFailAt(3);
    char buf[8];
    EXPECT_EQ(f.Read(buf, 8), 3u);
    EXPECT_EQ(CauseOf([&] { f.Read(buf, 1); }), FileCause::HardIO);

    MemoryFile w;
    w.SetWriteLimit(4);
    w.Write("abc", 3);
    // With a limit of 4, the 3 bytes fit, but 3 plus 2 is 5 and exceeds the limit, so DiskFull is
    // thrown.
    EXPECT_EQ(CauseOf([&] { w.Write("de", 2); }), FileCause::DiskFull);
    w.SetCloseFails(true);
    EXPECT_EQ(CauseOf([&] { w.Close(); }), FileCause::HardIO);
    // A Close that throws still leaves the file closed.
    EXPECT_FALSE(w.IsOpen());
}

TEST(FileSystemTest, RenameNeverReplaces)
{
    TempDir dir;
    RealFileSystem fs;
    WriteAll(dir / "a", "A");
    WriteAll(dir / "b", "B");
    // An existing target makes the rename fail, and both files keep their content.
    EXPECT_FALSE(fs.RenameNoReplace(dir / "a", dir / "b"));
    EXPECT_EQ(ReadAll(dir / "a"), "A");
    EXPECT_EQ(ReadAll(dir / "b"), "B");
    EXPECT_TRUE(fs.RenameNoReplace(dir / "a", dir / "c"));
    EXPECT_FALSE(fs.Exists(dir / "a"));
    EXPECT_EQ(ReadAll(dir / "c"), "A");
    // A missing source also fails the rename.
    EXPECT_FALSE(fs.RenameNoReplace(dir / "missing", dir / "d"));

    EXPECT_TRUE(fs.CanOpenReadWrite(dir / "b"));
    EXPECT_FALSE(fs.CanOpenReadWrite(dir / "missing"));
    // A folder is not reported as openable for reading and writing.
    EXPECT_FALSE(fs.CanOpenReadWrite(dir.Path()));
    EXPECT_TRUE(fs.Remove(dir / "b"));
    EXPECT_FALSE(fs.Exists(dir / "b"));
    // Removing a file that is already gone returns false.
    EXPECT_FALSE(fs.Remove(dir / "b"));

    auto file = fs.Open(dir / "n", FileMode::CreateWrite);
    file->Write("xy", 2);
    file->Close();
    EXPECT_EQ(ReadAll(dir / "n"), "xy");
}

TEST(FileSystemTest, FoldersAreToldFromFiles)
{
    TempDir dir;
    WriteAll(dir / "file", "F");
    EXPECT_TRUE(IsFolder(dir.Path()));
    EXPECT_FALSE(IsFolder(dir / "file"));
    EXPECT_FALSE(IsFolder(dir / "missing"));
}

TEST(FileSystemTest, InjectedFileSystemIsUsedUntilRemoved)
{
    // Only Exists is overridden; everything else comes from RealFileSystem.
    struct Fake : RealFileSystem {
        bool Exists(const std::string&) override { return true; }
    } fake;
    SetFileSystem(&fake);
    EXPECT_TRUE(GetFileSystem().Exists("/no/such/file"));
    // Passing nullptr brings back the real file system, which finds no such file.
    SetFileSystem(nullptr);
    EXPECT_FALSE(GetFileSystem().Exists("/no/such/file"));
}
