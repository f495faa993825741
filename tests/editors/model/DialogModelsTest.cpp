// The ESPA, GSM, company logo and comment editors' models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "editors/model/CommentModel.h"
#include "editors/model/CompanyLogoModel.h"
#include "editors/model/EspaModel.h"
#include "editors/model/GsmModel.h"
#include "model/DNet.h"
#include "model/Daten.h"
#include "model/LogoImage.h"
#include "model/ProjectLoad.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "res/ResString.h"
#include "support/TestFiles.h"

TEST(EspaModel, SampleLineFollowsTheHideFlags)
{
    CEspaKonfig k;
    EspaModel model(k);
    EXPECT_EQ(model.SampleLine(), "Fire  4/1  Floor 1 storeroom");
    // Hiding a field takes out its text but keeps the blanks around it, so the remaining parts
    // stay in their places.
    model.SetFlag(EspaModel::HideEventCode, true);
    EXPECT_EQ(model.SampleLine(), "  4/1  Floor 1 storeroom");
    model.SetFlag(EspaModel::HideGroupInfo, true);
    EXPECT_EQ(model.SampleLine(), "    Floor 1 storeroom");
    model.SetFlag(EspaModel::HideEventCode, false);
    EXPECT_EQ(model.SampleLine(), "Fire    Floor 1 storeroom");
}

TEST(EspaModel, FieldsRangesAndWaitInWholeSeconds)
{
    CEspaKonfig k;
    k.m_maxWait = 2500;
    k.m_flags = 0x140;  // bits no check shows
    EspaModel model(k);
    // m_maxWait 2500 shows as 2 whole seconds, and StoreFields writes back 2000, so the half
    // second is lost.
    EXPECT_EQ(model.maxWaitSeconds, 2);
    EXPECT_EQ(model.FirstInvalidField(), -1);
    model.SetFlag(EspaModel::Active, true);
    model.SetFlag(EspaModel::WaitForText, true);
    model.StoreFields();
    EXPECT_EQ(model.GetKonfig().m_maxWait, 2000);
    // The bits 0x140 that no check shows are kept; the Active and WaitForText flags add 0x28 to
    // them, giving 0x168.
    EXPECT_EQ(model.GetKonfig().m_flags, 0x168);

    // clang-format off
    struct Case {
        int own, remote, wait, delay, bad;
    } cases[] = {
        {10, 0, 0, 0, 0}, {9, 10, 0, 0, 1}, {9, 9, 31, 0, 2}, {0, 0, 30, 30001, 3},
        {-1, 0, 0, 0, 0}, {9, 9, 30, 30000, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        model.ownAddress = c.own;
        model.remoteStation = c.remote;
        model.maxWaitSeconds = c.wait;
        model.minDelay = c.delay;
        // The fields are numbered own address 0, remote station 1, wait 2 and delay 3. The cases
        // put the limits at 9, 9, 30 and 30000, with an own address of -1 also failing, and only
        // the first failing field is reported.
        EXPECT_EQ(model.FirstInvalidField(), c.bad);
    }
}

TEST(GsmModel, ListsOfferNamedEventTypesAfterTheNoneItem)
{
    // The first item is the none item, code 255. After it come only event types that have a name,
    // in rising code order.
    const auto& items = GsmModel::EventItems();
    ASSERT_GT(items.size(), 2u);
    EXPECT_EQ(items[0].text, "------    ");
    EXPECT_EQ(items[0].code, 255);
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_NE(items[i].text, LoadResString(StrId::Unknown));
        EXPECT_NE(items[i].text, EventTypeName(255));
        if (i > 1) {
            EXPECT_LT(items[i - 1].code, items[i].code);
        }
    }
}

namespace {

GsmEntry MakeEntry(std::initializer_list<int> codes, const char* number)
{
    // Starts from CDNet::EmptyEntry, so every code not given keeps its value. The number is copied
    // up to the size of PhoneNumber with no terminator of its own, and the rest of the field stays
    // as EmptyEntry left it.
    GsmEntry e = CDNet::EmptyEntry();
    int i = 0;
    for (int c : codes)
        e.EventCodes[i++] = static_cast<uint8_t>(c);
    std::memcpy(e.PhoneNumber, number, std::min(std::strlen(number), sizeof e.PhoneNumber));
    return e;
}

int UnnamedCode()
{
    // Finds the first code below 255 whose name is the Unknown text. It returns -1 when every code
    // has a name, which the test rules out with an assertion.
    for (int c = 0; c < 255; ++c)
        if (EventTypeName(static_cast<unsigned>(c)) == LoadResString(StrId::Unknown))
            return c;
    return -1;
}

}

TEST(GsmModel, LoadAndCommitRules)
{
    CDaten data;
    DatenInterface& d = data;
    const int named = GsmModel::EventItems()[1].code;
    const int unnamed = UnnamedCode();
    ASSERT_GE(unnamed, 0);
    d.SetGsmEntry(0, MakeEntry({named, unnamed, 255, 4, 5}, "+491701234567"));
    d.SetGsmPin("1234");
    d.SetSmsCentre("+49172");

    GsmModel model;
    model.Load(d);
    EXPECT_EQ(model.rows[0].codes[0], named);
    // A code with no name loads as 255, the none item, since the list offers only named types.
    EXPECT_EQ(model.rows[0].codes[1], 255);  // no name: shown as none
    EXPECT_EQ(model.rows[0].number, "+491701234567");
    EXPECT_EQ(model.pin, "1234");
    EXPECT_EQ(model.smsCentre, "+49172");

    // An untouched row keeps the unnamed code and the codes 3 to 7.
    EXPECT_FALSE(model.Commit(d));
    // The unnamed code and the codes 4 and 5, which lie past the three shown, come back unchanged
    // because the row was not touched.
    EXPECT_EQ(d.GetGsmEntry(0), MakeEntry({named, unnamed, 255, 4, 5}, "+491701234567"));
    // Every one of the 16 GSM rows is written, including the untouched ones.
    EXPECT_EQ(d.GetGsmEntryCount(), 16u);
    GsmModel same;
    same.Load(d);
    EXPECT_FALSE(same.Commit(d));

    // Shortening a number, or changing only the PIN or the service centre,
    // is a change the project must be saved for; a changed row is stored as
    // it shows.
    same.rows[0].number = "+4917012";
    EXPECT_TRUE(same.Commit(d));
    // Once a row has changed it is stored as it shows. The unnamed code becomes 255, and 4 and 5
    // are dropped, leaving the EmptyEntry values there.
    EXPECT_EQ(d.GetGsmEntry(0), MakeEntry({named, 255, 255}, "+4917012"));
    same.pin = "9999";
    EXPECT_TRUE(same.Commit(d));
    EXPECT_EQ(d.GetGsmPin(), "9999");
    same.smsCentre = "+49173";
    EXPECT_TRUE(same.Commit(d));
    EXPECT_EQ(d.GetSmsCentre(), "+49173");
}

namespace {

// The example project with its first GSM lines replaced, as a project file
// written by another program or a read-back holds them.
std::string ProjectWithGsmLines(const TempDir& dir, std::initializer_list<std::string> lines)
{
    // Swaps the first lines after the "[D-NET]  " header for the given lines. Each line holds
    // eight codes and then the number.
    const std::string text = WithSectionLines(
        ReadAll(std::string(KESTREL_SOURCE_DIR) + "/examples/Demo37.fat"), "[D-NET]  ", lines);
    EXPECT_FALSE(text.empty());
    const std::string path = dir / "gsm.fat";
    EXPECT_TRUE(WriteAll(path, text));
    return path;
}

}

TEST(GsmModel, CodesAfterTheThreeShownAreLostOnlyWithAChange)
{
    TempDir dir;
    const std::string path = ProjectWithGsmLines(dir, {"001 002 037 047 019 255 255 255 +491701234567 ",
                                                       "255 255 255 003 255 255 255 255 +4930123456789 ",
                                                       "250 019 037 004 005 255 255 255 +4940123456 "});
    CDaten stored;
    ASSERT_TRUE(LoadProjectFile(stored, path, DescriptorOf(37)));
    const GsmEntry first = MakeEntry({1, 2, 37, 47, 19}, "+491701234567");
    const GsmEntry second = MakeEntry({255, 255, 255, 3}, "+4930123456789");
    const GsmEntry third = MakeEntry({250, 19, 37, 4, 5}, "+4940123456");  // 250 has no name
    ASSERT_EQ(stored.GetGsmEntry(0), first);
    ASSERT_EQ(stored.GetGsmEntry(1), second);
    ASSERT_EQ(stored.GetGsmEntry(2), third);

    // clang-format off
    const struct {
        const char* name;
        std::function<void(GsmModel&)> edit;
        bool modified;
        GsmEntry first, second, third;
    } cases[] = {
        {"OK without a change", [](GsmModel&) {}, false, first, second, third},
        {"a code of another row changed",
         [](GsmModel& m) { m.rows[3].codes[0] = 1; }, true, first, second, third},
        {"a shown code changed",
         [](GsmModel& m) { m.rows[0].codes[2] = 4; }, true, MakeEntry({1, 2, 4}, "+491701234567"), second, third},
        {"the number changed",
         [](GsmModel& m) { m.rows[1].number = "+4930123"; }, true, first, MakeEntry({}, "+4930123"), third},
        {"the number beside an unnamed code changed",
         [](GsmModel& m) { m.rows[2].number = "+4940"; }, true, first, second, MakeEntry({255, 19, 37}, "+4940")},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDaten data;
        ASSERT_TRUE(LoadProjectFile(data, path, DescriptorOf(37)));
        GsmModel model;
        model.Load(data);
        // In row 2 the unnamed 250 shows as 255, while 19 and 37 show as they are.
        EXPECT_EQ(model.rows[0].codes, (std::array<int, 3>{1, 2, 37}));
        EXPECT_EQ(model.rows[2].codes, (std::array<int, 3>{255, 19, 37}));
        c.edit(model);
        EXPECT_EQ(model.Commit(data), c.modified);
        EXPECT_EQ(data.GetGsmEntry(0), c.first);
        EXPECT_EQ(data.GetGsmEntry(1), c.second);
        EXPECT_EQ(data.GetGsmEntry(2), c.third);
    }
}

TEST(GsmModel, LongNumberKeepsRoomForItsEnd)
{
    CDaten data;
    DatenInterface& d = data;
    GsmModel model;
    model.Load(d);
    model.rows[3].number = std::string(30, '7');
    EXPECT_TRUE(model.Commit(d));
    const GsmEntry e = d.GetGsmEntry(3);
    // A 30-character number is stored as 23 characters and reads back as a terminated string.
    EXPECT_EQ(std::string(e.PhoneNumber), std::string(23, '7'));
}

TEST(GsmModel, OnlyWhatTheProjectFileReadsBackIsAccepted)
{
    // What each field may hold; whatever it accepts must come back from a
    // saved project exactly as it was shown.
    // clang-format off
    const struct {
        const char* text;
        bool number;
        bool centre;
        bool pin;
    } cases[] = {
        {"", true, true, true},
        {"01712345678", true, true, false},
        {"+491701234567", true, true, false},
        {"+", true, false, false},
        {"112", true, false, true},
        {"+112", true, false, false},
        {"1122", true, true, true},
        {"12345678", true, true, true},
        {"123456789", true, true, false},
        {"12345678901234567890123", true, true, false},   // 23 characters
        {"123456789012345678901234", false, false, false}, // 24
        {"0171 2345678", false, false, false},
        {"+49-89-1234567", false, false, false},
        {"49+1", false, false, false},
        {"0171x", false, false, false},
    };
    // clang-format on
    TempDir dir;
    // Going by the cases, a number holds up to 23 digits after an optional "+", a service centre
    // needs at least 4 such digits, and a PIN holds up to 8 digits. An empty text passes all
    // three.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GsmModel::IsStorableNumber(c.text), c.number);
        EXPECT_EQ(GsmModel::IsStorableSmsCentre(c.text), c.centre);
        EXPECT_EQ(GsmModel::IsStorablePin(c.text), c.pin);

        CDaten data;
        GsmModel model;
        model.Load(data);
        // A text a field refuses is replaced by "", so the save and reload still run and the check
        // only compares what was accepted.
        model.rows[0].number = c.number ? c.text : "";
        model.smsCentre = c.centre ? c.text : "";
        model.pin = c.pin ? c.text : "";
        // CheckField must agree with the IsStorable checks: for every value placed in the model it
        // finds nothing wrong.
        ASSERT_EQ(GsmModel::CheckField(GsmModel::Field::Number, model.rows[0].number), std::nullopt);
        ASSERT_EQ(GsmModel::CheckField(GsmModel::Field::SmsCentre, model.smsCentre), std::nullopt);
        ASSERT_EQ(GsmModel::CheckField(GsmModel::Field::Pin, model.pin), std::nullopt);
        model.Commit(data);
        ASSERT_TRUE(data.SaveProject(dir / "gsm.fat"));
        CDaten back;
        ASSERT_TRUE(LoadProjectFile(back, dir / "gsm.fat", DescriptorOf(37)));
        GsmModel read;
        read.Load(back);
        EXPECT_EQ(read.rows[0].number, model.rows[0].number);
        EXPECT_EQ(read.smsCentre, model.smsCentre);
        EXPECT_EQ(read.pin, model.pin);
    }
}

TEST(GsmModel, CheckFieldNamesWhatAFieldCanHold)
{
    using F = GsmModel::Field;
    const struct {
        F field;
        const char* text;
        const char* message;  // empty: the text reads back
    } cases[] = {
        {F::Number, "", ""},
        {F::Number, "0171 2345",
         "Telefon number 8: digits after an optional \"+\" only, at most 23 characters."},
        {F::Pin, "4711", ""},
        {F::Pin, "123456789", "PIN number: up to 8 digits only."},
        {F::SmsCentre, "", ""},
        {F::SmsCentre, "112",
         "SMS Service center: at least 4 digits after an optional \"+\", at most 23 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<StrId> id = GsmModel::CheckField(c.field, c.text);
        EXPECT_EQ(!id ? std::string() : FormatNewString(LoadResString(*id).c_str(), 8), c.message);
    }
}

namespace {

struct LogoFixture : testing::Test {
    std::string WriteFile(const char* name, size_t size)
    {
        // Byte i is i * 7 cut to 8 bits, so any byte of a loaded logo can be checked; for example,
        // logo[767] must equal uint8_t(767 * 7).
        std::string path = testing::TempDir() + name;
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < size; ++i)
            out.put(static_cast<char>(i * 7));
        return path;
    }
    CDaten data;
    DatenInterface& d() { return data; }
};

}

TEST_F(LogoFixture, EmptyLinesShowAndStoreTheDefaults)
{
    CompanyLogoModel model;
    model.Load(data);
    // Load shows the default lines without their trailing blanks; each is padded to 20 characters
    // when stored.
    EXPECT_EQ(model.line1, "   Normalbetrieb");  // shown without the padding
    EXPECT_EQ(model.line2, "  Norvik GmbH Tarn");
    model.line1.clear();
    // Clearing a line that already held the default stores that same default, so this is no
    // change.
    EXPECT_FALSE(model.Commit(data));
    EXPECT_EQ(d().GetIdleLine1(), "   Normalbetrieb    ");
    EXPECT_EQ(d().GetIdleLine2(), "  Norvik GmbH Tarn  ");

    // Clearing a line that held an own text stores the default: a change.
    d().SetIdleLine1("Own company");
    model.Load(data);
    EXPECT_EQ(model.line1, "Own company");
    model.line1.clear();
    EXPECT_TRUE(model.Commit(data));
    EXPECT_EQ(d().GetIdleLine1(), "   Normalbetrieb    ");

    // A blank line, as a saved empty line reads back, shows empty and stays.
    d().SetIdleLine2(std::string(20, ' '));
    // A line of 20 blanks shows empty. Committing it leaves the blanks in place instead of storing
    // the default.
    model.Load(data);
    EXPECT_EQ(model.line2, "");
    EXPECT_FALSE(model.Commit(data));
    EXPECT_EQ(d().GetIdleLine2(), std::string(20, ' '));

    model.Load(data);
    model.line2 = "A longer line than twenty characters";
    // A line longer than 20 characters is cut to 20. A reload followed by a commit then finds no
    // change.
    EXPECT_TRUE(model.Commit(data));
    EXPECT_EQ(d().GetIdleLine2(), "A longer line than t");
    model.Load(data);
    EXPECT_FALSE(model.Commit(data));
}

TEST_F(LogoFixture, LogoFileLoadRemoveAndCommit)
{
    const std::string big = WriteFile("g4_big.fatLogo", 1000);
    const std::string small = WriteFile("g4_small.fatLogo", 10);
    CompanyLogoModel model;
    model.Load(data);
    // From a 1000-byte file only the first 768 bytes are taken.
    EXPECT_EQ(model.LoadLogoFile(big), CompanyLogoModel::LoadResult::Loaded);
    EXPECT_EQ(model.logo.size(), 768u);
    EXPECT_EQ(model.logo[767], static_cast<uint8_t>(767 * 7));
    EXPECT_TRUE(model.Commit(data));
    EXPECT_EQ(data.GetLogoFileName(), big);
    EXPECT_EQ(d().GetLogoPtr()->m_bytes.size(), 768u);

    // The same file again is no change.
    model.Load(data);
    model.LoadLogoFile(big);
    EXPECT_FALSE(model.Commit(data));

    // A file shorter than a logo is refused; logo and path stay.
    const auto before = model.logo;
    // A 10-byte file is refused and RefusedLength reports its length, while the logo and its path
    // stay as they were.
    EXPECT_EQ(model.LoadLogoFile(small), CompanyLogoModel::LoadResult::TooShort);
    EXPECT_EQ(model.RefusedLength(), 10u);
    EXPECT_EQ(model.logo, before);
    EXPECT_EQ(model.logoFileName, big);
    EXPECT_EQ(model.LoadLogoFile(testing::TempDir() + "g4_missing.fatLogo"),
              CompanyLogoModel::LoadResult::NotOpened);
    EXPECT_EQ(model.logo, before);

    model.RemoveLogo();
    EXPECT_TRUE(model.Commit(data));
    EXPECT_TRUE(d().GetLogoPtr()->m_bytes.empty());
    std::remove(big.c_str());
    std::remove(small.c_str());
}

TEST_F(LogoFixture, WhatTheDialogTakesReadsBackFromTheProjectFile)
{
    const struct {
        size_t size;
        bool taken;
    } cases[] = {{0, false}, {10, false}, {767, false}, {768, true}, {1000, true}};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string path = WriteFile("g4_sized.fatLogo", c.size);
        CDaten project;
        CompanyLogoModel model;
        model.Load(project);
        EXPECT_EQ(model.LoadLogoFile(path) == CompanyLogoModel::LoadResult::Loaded, c.taken);
        model.Commit(project);
        ASSERT_TRUE(project.SaveProject(dir / "logo.fat"));
        CDaten back;
        ASSERT_TRUE(LoadProjectFile(back, dir / "logo.fat", DescriptorOf(37)));
        DatenInterface& read = back;
        EXPECT_EQ(read.GetLogoPtr()->m_bytes, model.logo);
        EXPECT_EQ(read.GetLogoPtr()->m_bytes.size(), c.taken ? 768u : 0u);
        std::remove(path.c_str());
    }
}

TEST(CompanyLogoModel, TimeLine)
{
    std::tm t{};
    t.tm_mday = 5;
    t.tm_mon = 2;
    // tm_mon counts from 0, so 2 shows as 03. tm_year counts from 1900 and only its last two
    // digits show.
    t.tm_year = 126;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    EXPECT_EQ(CompanyLogoModel::TimeLine(t), " 05.03.26  09:07:03 ");
}

TEST(CommentModel, EveryLineBeginsWithABlank)
{
    // clang-format off
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", " "},
        {"abc\r\ndef", " abc\r\n def"},
        {" abc\r\n def", " abc\r\n def"},
        {"a\r\n\r\nb", " a\r\n \r\n b"},   // a blank line gets its blank too
        {"a\n", " a\n"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(CommentModel::WithLineBlanks(c.in), c.out) << c.in;

    // A comment of a damaged or foreign project file can hold a great many
    // lines; every one of them gets its blank.
    std::string many;
    std::string expected = " ";
    // Each line end is followed by a blank. The empty text after the last line end gets none, as
    // the case "a\n" already shows.
    for (int i = 0; i < 400000; ++i) {
        many += "x\r\n";
        expected += "x\r\n ";
    }
    many += "\r\n";
    expected += "\r\n";
    EXPECT_EQ(CommentModel::WithLineBlanks(many), expected);
}

TEST(CommentModel, CommitMarksModifiedOnlyOnChange)
{
    CDaten data;
    DatenInterface& d = data;
    // Commit stores the text with its line blanks added. Committing the stored comment again is no
    // change.
    EXPECT_TRUE(CommentModel::Commit(d, ""));
    EXPECT_EQ(d.GetComment(), " ");
    EXPECT_TRUE(CommentModel::Commit(d, "abc\r\ndef"));
    EXPECT_EQ(d.GetComment(), " abc\r\n def");
    EXPECT_FALSE(CommentModel::Commit(d, d.GetComment()));
    // Through the edit's line feeds and back.
    const std::string edit = CommentModel::ToEditText(d.GetComment());
    EXPECT_EQ(edit, " abc\n def");
    EXPECT_FALSE(CommentModel::Commit(d, CommentModel::FromEditText(edit)));
}

TEST(CommentModel, DateTimeTextsAndTypingLimit)
{
    std::tm t{};
    t.tm_mday = 24;
    t.tm_mon = 11;
    t.tm_year = 126;
    t.tm_hour = 18;
    t.tm_min = 5;
    t.tm_sec = 9;
    // tm_mon 11 shows as 12 and the year has four digits. Every order except date then time ends
    // with a blank, and a command that is not a date-time command gives "".
    EXPECT_EQ(CommentModel::DateTimeText(Cmd::CommentDateTime, t), "24.12.2026  18:05:09");
    EXPECT_EQ(CommentModel::DateTimeText(Cmd::CommentTimeDate, t), "18:05:09  24.12.2026 ");
    EXPECT_EQ(CommentModel::DateTimeText(Cmd::CommentDateOnly, t), "24.12.2026 ");
    EXPECT_EQ(CommentModel::DateTimeText(Cmd::CommentTimeOnly, t), "18:05:09 ");
    EXPECT_EQ(CommentModel::DateTimeText(1, t), "");
    // An ordinary character is taken at length 80 but refused at 81. Return (13) and Backspace (8)
    // are still taken past that limit.
    EXPECT_TRUE(CommentModel::AcceptsTypedChar('x', 80));
    EXPECT_FALSE(CommentModel::AcceptsTypedChar('x', 81));
    EXPECT_TRUE(CommentModel::AcceptsTypedChar(13, 81));
    EXPECT_TRUE(CommentModel::AcceptsTypedChar(8, 200));
}
