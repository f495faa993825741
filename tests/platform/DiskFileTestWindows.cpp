// The file-error causes of the Windows back end's errors, as the class
// library gives them for the same errors.

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/DiskFile.h"
#include "platform/DiskFileSystem.h"
#include "support/TestFiles.h"

TEST(DiskFileTest, SystemErrorMapping)
{
    // clang-format off
    const struct { DWORD error; int cause; } cases[] = {
        {ERROR_FILE_NOT_FOUND, FileCause::FileNotFound}, {ERROR_PATH_NOT_FOUND, FileCause::BadPath},
        {ERROR_TOO_MANY_OPEN_FILES, FileCause::TooManyOpenFiles},
        {ERROR_ACCESS_DENIED, FileCause::AccessDenied}, {ERROR_INVALID_HANDLE, FileCause::InvalidFile},
        {ERROR_SHARING_VIOLATION, FileCause::SharingViolation},
        {ERROR_LOCK_VIOLATION, FileCause::LockViolation}, {ERROR_DISK_FULL, FileCause::DiskFull},
        {ERROR_HANDLE_DISK_FULL, FileCause::DiskFull}, {ERROR_NOT_SAME_DEVICE, FileCause::Generic},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(FileCauseFromSystemError(c.error), c.cause) << c.error;
}

// The system tells a missing folder from a missing file: the path is bad.
TEST(DiskFileTest, CreatingInAMissingFolder)
{
    TempDir dir;
    DiskFile f;
    try {
        f.Open(dir / "missing/p.fat", FileMode::CreateWrite);
        ADD_FAILURE() << "opened";
    } catch (const FileException& e) {
        EXPECT_EQ(e.Cause(), FileCause::BadPath);
    }
}
