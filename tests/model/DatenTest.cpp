// The configuration data object: its sections, the section map and copies.

#include <gtest/gtest.h>

#include <cstring>

#include "model/Daten.h"

namespace {

// clang-format off
const std::pair<SectionId, const char*> kSections[] = {
    {SectionId::Comment, " "},           {SectionId::Led, "[LED]"},
    {SectionId::Config, "[CONFIG]"},     {SectionId::Permled, "[PERMLED]"},
    {SectionId::TypClass, "[TYP_CLASS]"}, {SectionId::Code, "[CODE]"},
    {SectionId::Event, "[EVENT]"},       {SectionId::Text, "[TEXT]"},
    {SectionId::DNet, "[D-NET]"},        {SectionId::SystemOnyx, "[System Onyx]"},
    {SectionId::Ueberwachung, "[UEBERWACHUNG]"}, {SectionId::OutputOnyx, "[OUTPUT_ONYX]"},
    {SectionId::Sio, "[Sio]"},           {SectionId::Espa, "[ESPA]"},
    {SectionId::LogoImage, "[LOGO IMAGE]"}, {SectionId::Version, "[Kestrel-Win]"},
};
// clang-format on

// True when every map entry points inside `data`.
bool MapPointsInto(const CDaten& data)
{
    const auto* begin = reinterpret_cast<const char*>(&data);
    const auto* end = begin + sizeof(CDaten);
    // Compares each section pointer with the byte range of the CDaten object itself. Sections must
    // therefore be members of the object. A copy whose map still pointed into its source would
    // fail this check.
    for (const auto& [id, entry] : data.GetSectionMap()) {
        const auto* p = reinterpret_cast<const char*>(entry.section);
        if (p < begin || p >= end)
            return false;
    }
    return true;
}

}  // namespace

// The map is walked in key order, and that order must match kSections: the comment section, named
// " ", comes first and the version section comes last.
TEST(DatenTest, SectionMapHoldsTheSixteenSectionsInFileOrder)
{
    CDaten data;
    const SectionMap& map = data.GetSectionMap();
    ASSERT_EQ(map.size(), std::size(kSections));
    size_t i = 0;
    for (const auto& [id, entry] : map) {
        EXPECT_EQ(id, kSections[i].first);
        EXPECT_EQ(entry.section->GetSectionName(), kSections[i].second);
        ++i;
    }
    EXPECT_TRUE(MapPointsInto(data));
}

TEST(DatenTest, NewObjectAnswersDefaults)
{
    CDaten data;
    DatenInterface& d = data;
    EXPECT_EQ(d.GetProjectFileName(), "");
    EXPECT_EQ(d.GetComment(), "");
    EXPECT_EQ(d.GetConfigRecord(), d.GetConfigRecordForUpdate());
    EXPECT_EQ(d.GetTextCount(), 0u);
    EXPECT_EQ(d.CountDetectorRows(), 0);
    // A new object already holds 16 permanent LED entries and 8 classes, while the text and
    // detector tables start empty.
    EXPECT_EQ(d.GetPermLedCount(), 16);
    EXPECT_EQ(d.GetClassCount(), 8);
    EXPECT_TRUE(d.GetLogo().m_bytes.empty());
    EXPECT_TRUE(d.GetEspa().SameValues(CEspaKonfig()));
    EXPECT_EQ(d.GetCommentPtr(), d.GetCommentPtr());
    // LoadAllSections reports failure when no project file has been opened.
    EXPECT_FALSE(d.LoadAllSections());
}

TEST(DatenTest, SectionImagesOnlyForSections)
{
    CDaten data;
    const uint8_t image[] = {' ', 'h', 'i'};
    // Ids 5, 10, 18 and -1 name no section. Setting fails, and getting leaves the length at 77,
    // untouched.
    for (SectionId none : {SectionId(5), SectionId(10), SectionId(18), SectionId(-1)}) {
        EXPECT_FALSE(data.SetSectionImage(none, image, sizeof image));
        uint32_t length = 77;
        data.GetSectionImage(none, nullptr, &length);
        EXPECT_EQ(length, 77u);
    }
    // A failed lookup adds nothing to the map, which still holds 16 sections.
    EXPECT_EQ(data.GetSectionMap().size(), 16u);

    EXPECT_TRUE(data.SetSectionImage(SectionId::Comment, image, sizeof image));
    EXPECT_EQ(data.GetComment(), " hi");
    uint8_t out[8];
    uint32_t length = sizeof out;
    data.GetSectionImage(SectionId::Comment, out, &length);
    // The three bytes became the comment, and the length comes back as 3.
    EXPECT_EQ(length, 3u);
    // A section without an image of its own takes one without effect.
    EXPECT_TRUE(data.SetSectionImage(SectionId::Espa, image, sizeof image));
    length = sizeof out;
    data.GetSectionImage(SectionId::Espa, out, &length);
    EXPECT_EQ(length, 0u);
}

TEST(DatenTest, CopyFromCopiesContentNotIdentity)
{
    CDaten source;
    source.SetComment(" the comment\r\n");
    CEspaKonfig espa;
    espa.m_flags = 0x11;
    source.SetEspa(espa);
    CLogoImage logo;
    logo.m_bytes.assign(CLogoImage::LogoSize, 0x5A);
    source.SetLogo(logo);
    source.SetCodeProtocol(37);
    source.SetLogoFileName("/logos/source.fatLogo");
    DlgInfo info{};
    // Filling the descriptor with 0x42 makes it differ from the copy's own descriptor, so the
    // non-zero memcmp below shows that CopyFrom skipped it.
    std::memset(&info, 0x42, sizeof info);
    source.SetDescriptor(&info);

    CDaten copy;
    copy.SetLogoFileName("/logos/copy.fatLogo");
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetComment(), " the comment\r\n");
    EXPECT_EQ(copy.GetEspa().m_flags, 0x11);
    EXPECT_EQ(copy.GetLogo().m_bytes, logo.m_bytes);
    EXPECT_EQ(copy.GetCodeProtocol(), 37);
    // Not copied: logo file name, descriptor, project file name.
    EXPECT_EQ(copy.GetLogoFileName(), "/logos/copy.fatLogo");
    EXPECT_NE(std::memcmp(copy.GetDescriptor(), &info, sizeof info), 0);
    EXPECT_EQ(copy.GetProjectFileName(), "");
    // The copy's map points at its own sections, and the two are independent.
    EXPECT_TRUE(MapPointsInto(copy));
    EXPECT_TRUE(MapPointsInto(source));
    // The changes made to the copy must not reach the source.
    copy.SetComment(" changed");
    copy.GetEspaPtr()->m_flags = 0x22;
    EXPECT_EQ(source.GetComment(), " the comment\r\n");
    EXPECT_EQ(source.GetEspa().m_flags, 0x11);
}

TEST(DatenTest, DescriptorIsKeptAsACopy)
{
    CDaten data;
    DlgInfo info{};
    std::memset(&info, 0x07, sizeof info);
    data.SetDescriptor(&info);
    // SetDescriptor stores its own copy, not the caller's pointer. Refilling info afterwards
    // changes only the caller's struct until ApplyDescriptor takes it over.
    EXPECT_NE(data.GetDescriptor(), &info);
    EXPECT_EQ(std::memcmp(data.GetDescriptor(), &info, sizeof info), 0);
    std::memset(&info, 0x09, sizeof info);
    EXPECT_TRUE(data.ApplyDescriptor(&info));
    EXPECT_EQ(std::memcmp(data.GetDescriptor(), &info, sizeof info), 0);
}

TEST(DatenTest, ProtocolConsistency)
{
    CDaten data;
    // Consistency compares Protocol in the configuration record with the code section's protocol:
    // 23 and 23 agree, 23 and 24 do not.
    data.GetConfigRecordForUpdate()->Protocol = 23;
    data.SetCodeProtocol(23);
    EXPECT_TRUE(data.IsProtocolConsistent());
    data.SetCodeProtocol(24);
    EXPECT_FALSE(data.IsProtocolConsistent());
}
