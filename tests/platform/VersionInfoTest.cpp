/*
 * Checks that ReadModuleVersion finds a version record, built by VersionRecord::Make, at any
 * offset in a file and rejects files with only a broken, truncated or no record. It also pins the
 * record's byte layout. Each case writes its bytes to a fixture file in the temporary folder,
 * reads it and removes it again.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/VersionInfo.h"
#include "platform/VersionRecord.h"

namespace fs = std::filesystem;

namespace {

std::string WriteFixture(const std::string& name, const std::string& bytes)
{
    // Binary mode writes the bytes unchanged; every case reuses the same name and overwrites the
    // last fixture.
    std::string path = (fs::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string RecordBytes(uint16_t a, uint16_t b, uint16_t c, uint16_t d, int64_t date = 0)
{
    auto rec = VersionRecord::Make(a, b, c, d, date);
    // The record becomes a string so that cases can join it with padding and markers.
    return std::string(rec.begin(), rec.end());
}

}

TEST(VersionInfo, FindsTheRecordWhereverItLies)
{
    std::string rec = RecordBytes(3, 2, 37, 0, 1700000000);
    std::string marker(VersionRecord::kMarker, VersionRecord::kMarkerSize);
    std::string broken = rec;
    broken[20] ^= 1;  // check word no longer matches
    struct Case {
        const char* name;
        std::string bytes;
        bool found;
    } cases[] = {
        {"start", rec + std::string(100, 'x'), true},
        {"across a block border", std::string(65536 - 17, '\0') + rec + "tail", true},
        {"at the very end", std::string(200000, 'y') + rec, true},
        {"after a bare marker and a broken record", marker + "junk" + broken + rec, true},
        {"only a broken record", std::string(10, 'a') + broken, false},
        {"cut short", rec.substr(0, 30), false},
        {"empty", "", false},
    };
    // The cases cover a record split across a 65536-byte boundary and one that ends the file; a
    // marker or broken record ahead of a valid one must not stop the search.
    for (const Case& c : cases) {
        std::string path = WriteFixture("kestrel-version-fixture", c.bytes);
        ModuleVersion v;
        EXPECT_EQ(ReadModuleVersion(path, v), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(FormatModuleVersion(v), "3.2.37.0") << c.name;
            EXPECT_EQ(v.fileDate, 1700000000) << c.name;
        }
        fs::remove(path);
    }
    ModuleVersion v;
    // A missing file reports false instead of failing the test.
    EXPECT_FALSE(ReadModuleVersion("/no/such/file", v));
}

TEST(VersionInfo, RecordLayout)
{
    auto rec = VersionRecord::Make(0x0102, 3, 4, 0xFFFF);
    // The record starts with 0x7F, and the version parts start at byte 16, two bytes each, low
    // byte first: part 0 0x0102 gives 0x02, 0x01 at 16 and 17, and part 3 0xFFFF fills 22 and 23.
    EXPECT_EQ(rec[0], 0x7F);
    EXPECT_EQ(rec[16], 0x02);
    EXPECT_EQ(rec[17], 0x01);
    EXPECT_EQ(rec[22], 0xFF);
    EXPECT_EQ(rec[23], 0xFF);
    ModuleVersion v;
    v.parts[0] = 1;
    // The second argument replaces the dot separator; parts left unset read as zero.
    EXPECT_EQ(FormatModuleVersion(v, ','), "1,0,0,0");
}
