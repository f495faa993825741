// The per-user store as a file under the user's configuration folder.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/UserStore.h"
#include "support/TestFiles.h"

TEST(UserStore, KeepsValuesUnderTheConfigFolder)
{
    TempDir dir;
    // Pointing the configuration folder at a fresh temporary folder keeps the test away from the
    // real user's settings; the path check then shows that the first key segment is dropped and
    // the last becomes the ini file's name.
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    UserStore store;
    ASSERT_TRUE(store.Open("Software\\Norvik\\Kestrel-Win"));
    EXPECT_EQ(store.GetFilePath(), dir.Path() + "/Norvik/Kestrel-Win.ini");
    EXPECT_EQ(store.GetValue("LastPathKonfig"), "");
    ASSERT_TRUE(store.SetValue("LastPathKonfig", "/home/a/proj/"));

    // A second store on the same key reads what the first wrote, so values live in the file, not
    // in the object.
    UserStore again;
    ASSERT_TRUE(again.Open("Software\\Norvik\\Kestrel-Win"));
    EXPECT_EQ(again.GetValue("LastPathKonfig"), "/home/a/proj/");
    // The second argument caps the length: five characters of "/home/a/proj/" give "/home".
    EXPECT_EQ(again.GetValue("LastPathKonfig", 5), "/home");

    UserStore bad;
    // A key with a ".." segment is refused, and a store left unopened neither writes nor reads.
    EXPECT_FALSE(bad.Open("Software\\..\\x"));
    EXPECT_FALSE(bad.SetValue("LastPathKonfig", "x"));
    EXPECT_EQ(bad.GetValue("LastPathKonfig"), "");

    // A folder that cannot be created leaves the store closed.
    WriteAll(dir.File("blocked"), "a file, not a folder");
    // A regular file where the folder should be blocks creating it.
    setenv("XDG_CONFIG_HOME", dir.File("blocked").c_str(), 1);
    UserStore blocked;
    EXPECT_FALSE(blocked.Open("Software\\Norvik\\Kestrel-Win"));
    // Unsetting the variable keeps it from reaching later tests.
    unsetenv("XDG_CONFIG_HOME");
}
