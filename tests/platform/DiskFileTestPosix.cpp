// The file-error causes of the POSIX back end's errors.

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/DiskFileSystem.h"

TEST(DiskFileTest, ErrnoMapping)
{
    const struct { int err; int cause; } cases[] = {
        {ENOENT, FileCause::FileNotFound}, {ENOTDIR, FileCause::BadPath},
        {EMFILE, FileCause::TooManyOpenFiles}, {EACCES, FileCause::AccessDenied},
        {EROFS, FileCause::AccessDenied}, {EBADF, FileCause::InvalidFile},
        {EIO, FileCause::HardIO}, {EBUSY, FileCause::SharingViolation},
        {ENOLCK, FileCause::LockViolation}, {ENOSPC, FileCause::DiskFull},
        {EDQUOT, FileCause::DiskFull}, {EXDEV, FileCause::Generic},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileCauseFromSystemError(static_cast<unsigned long>(c.err)), c.cause) << c.err;
}
