// ESPA, logo and version sections: their file form and how they read back.

#include <gtest/gtest.h>

#include "model/EspaKonfig.h"
#include "model/LogoImage.h"
#include "model/VersionData.h"
#include "platform/MemoryFile.h"
#include "platform/VersionInfo.h"

namespace {

// Writes one section into an empty in-memory file and returns its bytes. The test fails if
// WriteSection returns false.
std::string Written(CDataPool& section)
{
    MemoryFile f;
    EXPECT_TRUE(section.WriteSection(f));
    return f.Content();
}

// Fills LogoSize bytes with i * 7 + 3 truncated to 8 bits, so the first three are 03, 0A and 11.
CLogoImage FullLogo()
{
    CLogoImage logo;
    for (size_t i = 0; i < CLogoImage::LogoSize; ++i)
        logo.m_bytes.push_back(static_cast<uint8_t>(i * 7 + 3));
    return logo;
}

// Reads a section body that follows its header line in `content`.
template <class Section>
bool ReadBody(Section& section, const std::string& content, uint64_t* endPos = nullptr)
{
    MemoryFile f(content);
    // Skipping the header leaves the file where a section reader expects to start. endPos reports
    // where the reader left the file.
    CDataPool::ReadLine(f);  // the header
    bool ok = section.ReadSection(f);
    if (endPos)
        *endPos = f.GetPosition();
    return ok;
}

}  // namespace

TEST(EspaTest, DefaultFormAndRoundTrip)
{
    CEspaKonfig espa;
    // The default values give one line: the flags as four hex digits, then four decimals. A blank
    // line ends the section.
    EXPECT_EQ(Written(espa), "[ESPA]  \r\n0000 2 1 500 0 \r\n\r\n");

    espa.m_flags = 0xBEEF;
    espa.m_remoteStation = 200;
    espa.m_ownAddress = 7;
    espa.m_minDelay = 65535;
    espa.m_maxWait = 1234;
    std::string text = Written(espa);
    EXPECT_EQ(text, "[ESPA]  \r\nBEEF 200 7 65535 1234 \r\n\r\n");
    CEspaKonfig back;
    // The next header is appended so that the reader has a section start to stop at.
    EXPECT_TRUE(ReadBody(back, text + "[LOGO IMAGE]  \r\n"));
    EXPECT_TRUE(back.SameValues(espa));
}

// The values are only taken when all five are on the first body line. Otherwise the defaults stay.
// The read still returns true in every case, and a line without a terminator still counts.
TEST(EspaTest, ReadCases)
{
    // clang-format off
    const struct { const char* name; std::string body; bool changed; } cases[] = {
        {"five values", "0001 3 4 5 6 \r\n", true},
        {"four values leave all unchanged", "0001 3 4 5\r\n", false},
        {"empty line", "\r\n0001 3 4 5 6\r\n", false},
        {"next header", "[LOGO IMAGE]  \r\n", false},
        {"end of file", "", false},
        {"no terminator", "0001 3 4 5 6", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        CEspaKonfig espa;
        EXPECT_TRUE(ReadBody(espa, "[ESPA]  \r\n" + c.body)) << c.name;
        EXPECT_EQ(!espa.SameValues(CEspaKonfig()), c.changed) << c.name;
    }
}

TEST(EspaTest, NextHeaderIsGivenBackWhole)
{
    CEspaKonfig espa;
    uint64_t pos = 0;
    EXPECT_TRUE(ReadBody(espa, "[ESPA]  \r\n[LOGO IMAGE]  \r\n", &pos));
    // 10 is the length of "[ESPA]  \r\n". The reader rewinds to the start of the header line so
    // that the next section reader sees the whole header.
    EXPECT_EQ(pos, 10u);  // the start of the header line
}

TEST(EspaTest, CopyTakesValuesNotName)
{
    CEspaKonfig a;
    a.m_name = "[OTHER]";
    a.m_flags = 9;
    CEspaKonfig b;
    // Both assignment and copy construction take the values, but each object keeps its own
    // "[ESPA]" name.
    b = a;
    EXPECT_EQ(b.m_flags, 9);
    EXPECT_EQ(b.GetSectionName(), "[ESPA]");
    CEspaKonfig c(a);
    EXPECT_EQ(c.m_flags, 9);
    EXPECT_EQ(c.GetSectionName(), "[ESPA]");
}

TEST(LogoTest, FullLogoRoundTrip)
{
    CLogoImage logo = FullLogo();
    std::string text = Written(logo);
    // 769 values, 30 per line: 25 full lines and one of 19 with the check byte.
    size_t lines = 0;
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2))
        ++lines;
    // One header line, 26 data lines and the blank line that ends the section.
    EXPECT_EQ(lines, 1u + 26u + 1u);
    EXPECT_EQ(text.substr(0, 16), "[LOGO IMAGE]  \r\n");
    // 16 is the length of the header line, so the first data bytes start there.
    EXPECT_EQ(text.substr(16, 9), "03 0A 11 ");
    EXPECT_EQ(text.substr(text.size() - 5), " \r\n\r\n");

    CLogoImage back;
    EXPECT_TRUE(ReadBody(back, text + "[Kestrel-Win]  \r\n"));
    EXPECT_EQ(back.m_bytes, logo.m_bytes);
}

TEST(LogoTest, CheckByteStaysOnTheLineOfTheLastByte)
{
    // Logo bytes of 0x01; the check byte never opens a line of its own.
    auto row = [](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += "01 ";
        return s;
    };
    // clang-format off
    const struct { size_t bytes; std::string body; } cases[] = {
        {0, "00 \r\n"},
        {29, row(29) + "E3 \r\n"},
        {30, row(30) + "E2 \r\n"},
        {31, row(30) + "\r\n" + row(1) + "E1 \r\n"},
        {60, row(30) + "\r\n" + row(30) + "C4 \r\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        CLogoImage logo;
        logo.m_bytes.assign(c.bytes, 0x01);
        EXPECT_EQ(Written(logo), "[LOGO IMAGE]  \r\n" + c.body + "\r\n") << c.bytes;
    }
}

TEST(LogoTest, DamagedOrShortLogosLoadEmpty)
{
    std::string good = Written(*std::make_unique<CLogoImage>(FullLogo()));
    std::string badDigit = good;
    // Changing the first hex digit of the first value breaks the zero sum.
    badDigit[16] = badDigit[16] == '1' ? '2' : '1';  // sum no longer 0
    std::string badChar = good;
    // 'G' is not a hex digit.
    badChar[17] = 'G';
    std::string shortLogo;
    {
        CLogoImage s;
        s.m_bytes.assign(100, 0x55);
        shortLogo = Written(s);
    }
    CLogoImage empty;
    std::string emptyText = Written(empty);
    EXPECT_EQ(emptyText, "[LOGO IMAGE]  \r\n00 \r\n\r\n");

    // Bad sums, bad digits, a short logo, an empty logo, a bare header and a cut-off file all
    // fail. Each one leaves the logo empty even though it held a full image before.
    for (const std::string& text : {badDigit, badChar, shortLogo, emptyText,
                                    std::string("[LOGO IMAGE]  \r\n"), good.substr(0, good.size() / 2)}) {
        CLogoImage logo = FullLogo();
        EXPECT_FALSE(ReadBody(logo, text));
        EXPECT_TRUE(logo.m_bytes.empty());
    }
}

TEST(LogoTest, CheckByteAndCopy)
{
    CLogoImage logo;
    EXPECT_EQ(logo.CheckByte(), 0);
    logo.m_bytes = {0x01, 0xFE, 0x10};
    // 0x01 + 0xFE + 0x10 = 0x10F, whose low byte is 0x0F, and 0x100 - 0x0F = 0xF1.
    EXPECT_EQ(logo.CheckByte(), 0xF1);
    CLogoImage copy(logo);
    EXPECT_EQ(copy.m_bytes, logo.m_bytes);
    logo.Clear();
    EXPECT_TRUE(logo.m_bytes.empty());
}

TEST(VersionTest, TextFromRecordOrProgramDate)
{
    ModuleVersion v;
    v.parts[0] = 3;
    v.parts[1] = 1;
    v.parts[2] = 0;
    v.parts[3] = 42;
    // Noon UTC keeps the date the same in every time zone.
    const int64_t may5 = 1746446400;   // 2025-05-05 12:00 UTC
    const int64_t jan31 = 1706702400;  // 2024-01-31 12:00 UTC
    v.fileDate = may5;
    EXPECT_EQ(VersionData::BuildText(&v, jan31), "Version: 3.1.0.42 \r\nDatum: 05.05.2025\r\n");
    v.fileDate = 0;
    EXPECT_EQ(VersionData::BuildText(&v, jan31), "Version: 3.1.0.42 \r\nDatum: 31.01.2024\r\n");
    EXPECT_EQ(VersionData::BuildText(nullptr, 0), "Version: 0.0.0.0 \r\nDatum: \r\n");
}

TEST(VersionTest, LoadedRecordIsReplacedOnSave)
{
    VersionData version;
    std::string file = "[Kestrel-Win]  \r\nVersion: 0.9.9.9 \r\nDatum: 01.01.1999\r\n\r\n";
    EXPECT_TRUE(ReadBody(version, file));
    std::string written = Written(version);
    // The written body is GetText() and not the text that was read, so the loaded version number
    // is gone from the output.
    EXPECT_EQ(written, "[Kestrel-Win]  \r\n" + version.GetText() + "\r\n");
    EXPECT_EQ(written.find("0.9.9.9"), std::string::npos);
    EXPECT_EQ(version.GetText().rfind("Version: ", 0), 0u);
}
