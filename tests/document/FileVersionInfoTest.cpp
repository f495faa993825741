/*
 * Checks FileVersionInfo against three files: a temporary fixture holding a VersionRecord behind
 * filler bytes, a path that does not exist, and the test program itself. The fixture's record must
 * be found and read back as strings, packed numbers and a date. The missing file must give an
 * empty string and zeros.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "document/FileVersionInfo.h"
#include "platform/VersionRecord.h"

namespace fs = std::filesystem;

TEST(FileVersionInfo, ReadsTheRecordOfAFile)
{
    const std::string path = (fs::temp_directory_path() / "kestrel-fvi-fixture.so").string();
    auto rec = VersionRecord::Make(3, 2, 37, 1, 1500000000);
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(1000, '\x7F');  // marker bytes alone are no record
        out.write(reinterpret_cast<const char*>(rec.data()), static_cast<std::streamsize>(rec.size()));
    }
    FileVersionInfo info(path);
    EXPECT_TRUE(info.HasVersion());
    EXPECT_EQ(info.GetFileVersionString('.'), "3.2.37.1");
    EXPECT_EQ(info.GetProductVersionString(','), "3,2,37,1");
    // Each part takes 16 bits, highest first: 3, 2, 37 (0x25) and 1 pack into 0x0003000200250001.
    EXPECT_EQ(info.GetFileVersion(), 0x0003000200250001ull);
    EXPECT_EQ(info.GetProductVersion(), info.GetFileVersion());
    EXPECT_EQ(info.GetFileDate(), 1500000000u);
    fs::remove(path);

    FileVersionInfo none("/no/such/module.so");
    EXPECT_FALSE(none.HasVersion());
    EXPECT_EQ(none.GetFileVersionString('.'), "");
    EXPECT_EQ(none.GetFileVersion(), 0u);
    EXPECT_EQ(none.GetFileDate(), 0u);

    // The program itself, built with its record.
    FileVersionInfo program(std::string(KESTREL_BIN_DIR) + "/" KESTREL_PROGRAM_FILE);
    EXPECT_EQ(program.GetFileVersionString('.'), KESTREL_VERSION);
    EXPECT_EQ(program.GetFileDate(), 0u);
}
