// The file-error causes of the POSIX back end's errors.

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/DiskFile.h"
#include "platform/DiskFileSystem.h"
#include "support/TestFiles.h"

TEST(DiskFileTest, ErrnoMapping)
{
    // clang-format off
    const struct { int err; int cause; } cases[] = {
        {ENOENT, FileCause::FileNotFound}, {ENOTDIR, FileCause::BadPath},
        {EMFILE, FileCause::TooManyOpenFiles}, {EACCES, FileCause::AccessDenied},
        {EROFS, FileCause::AccessDenied}, {EBADF, FileCause::InvalidFile},
        {EIO, FileCause::HardIO}, {EBUSY, FileCause::SharingViolation},
        {ENOLCK, FileCause::LockViolation}, {ENOSPC, FileCause::DiskFull},
        {EDQUOT, FileCause::DiskFull}, {EXDEV, FileCause::Generic},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(FileCauseFromSystemError(static_cast<unsigned long>(c.err)), c.cause) << c.err;
}

// A folder that is missing makes a missing file here (ENOENT).
TEST(DiskFileTest, CreatingInAMissingFolder)
{
    TempDir dir;
    DiskFile f;
    try {
        f.Open(dir / "missing/p.fat", FileMode::CreateWrite);
        ADD_FAILURE() << "opened";
    } catch (const FileException& e) {
        EXPECT_EQ(e.Cause(), FileCause::FileNotFound);
    }
}
