#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/HelpViewer.h"

namespace fs = std::filesystem;

TEST(HelpViewer, HandsThePathToTheViewerAsOneArgument)
{
    std::string tmpl = (fs::temp_directory_path() / "kestrel-help-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    // A stand-in for the desktop's opener that records what it was given.
    const fs::path record = dir / "opened.txt";
    const fs::path opener = dir / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    setenv("PATH", dir.c_str(), 1);

    const std::string help = (dir / "help; rm -rf x $(id).hlp").string();
    EXPECT_FALSE(OpenHelpFile(help));  // not there yet
    EXPECT_FALSE(fs::exists(record));
    std::ofstream(help) << "help";
    EXPECT_TRUE(HelpFilePresent(help));
    EXPECT_TRUE(OpenHelpFile(help));
    // The opener runs on its own; wait for its record.
    std::string got;
    for (int i = 0; i < 500 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::stringstream ss;
        ss << in.rdbuf();
        got = ss.str();
    }
    EXPECT_EQ(got, "1|" + help);

    // No opener at all: reported, not hidden.
    fs::remove(opener);
    EXPECT_FALSE(OpenHelpFile(help));

    setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(dir);
}
