// The edited copies behind the System Onyx pages, without windows.

#include <gtest/gtest.h>

#include "editors/model/DisplayModel.h"
#include "editors/model/FbfOptionModel.h"
#include "editors/model/OutputsModel.h"
#include "editors/model/SioPageModel.h"
#include "editors/model/SystemAddressModel.h"
#include "editors/model/UeberwachungModel.h"
#include "model/Config.h"
#include "model/Daten.h"
#include "model/OutputOnyx.h"
#include "model/Sio.h"
#include "model/SystemOnyx.h"
#include "model/Ueberwachung.h"

namespace {

CSystemOnyx OnyxWithPairs(std::initializer_list<PanelAddress> pairs, int32_t own = 7, bool assign = true)
{
    CSystemOnyx onyx;
    onyx.SetSystemAddress(own);
    onyx.SetAssignAddressToTexts(assign);
    for (const PanelAddress& p : pairs)
        onyx.AddPanelAddress(p.firePanelId, p.systemAddress);
    return onyx;
}

}

// AddPair refuses a pair when its panel id or its system address is already in the list. That is
// why (2,1) and (1,2) fail after (1,1), while (2,2) is accepted as row index 1. NextValue adds one
// but stays at 254, so 254 gives 254.
TEST(SystemAddressModel, DuplicatePairsAreRefusedAndValuesStepUpToTheLimit)
{
    SystemAddressModel m;
    EXPECT_TRUE(m.AddPair(1, 1));
    EXPECT_FALSE(m.AddPair(1, 1));
    EXPECT_FALSE(m.AddPair(2, 1));  // same system address
    EXPECT_FALSE(m.AddPair(1, 2));  // same panel id
    EXPECT_TRUE(m.AddPair(2, 2));
    ASSERT_EQ(m.Rows().size(), 2u);
    EXPECT_EQ(m.Rows()[1].index, 1);
    EXPECT_EQ(SystemAddressModel::NextValue(5), 6);
    EXPECT_EQ(SystemAddressModel::NextValue(254), 254);

    // RemoveRow returns the row to select afterwards, or -1 for an index past the end or an empty
    // list. Removing row 1 of two selects row 0, and removing that one leaves nothing to select.
    EXPECT_EQ(m.RemoveRow(1), 0);   // the last row goes: select the new last
    EXPECT_EQ(m.RemoveRow(5), -1);  // no such row
    EXPECT_EQ(m.RemoveRow(0), -1);  // none left
}

// Refresh shows the address group differently for zero, one and two pairs. With no pair it shows
// the own address 7, checked and enabled. With one pair it shows that pair's system address 40.
// With two pairs it shows 0, unchecked and disabled.
TEST(SystemAddressModel, AssignmentGroupFollowsThePairCount)
{
    struct Case {
        std::initializer_list<PanelAddress> pairs;
        int32_t address;
        bool check;
        bool enabled;
    };
    const Case cases[] = {
        {{}, 7, true, true},
        {{{3, 40}}, 40, true, true},
        {{{3, 40}, {4, 41}}, 0, false, false},
    };
    for (const Case& c : cases) {
        CDaten data;
        data.SetSystemOnyx(OnyxWithPairs(c.pairs));
        SystemAddressModel m;
        m.Load(data);
        const auto a = m.Refresh();
        EXPECT_EQ(a.panelSystemAddress, c.address);
        EXPECT_EQ(a.check, c.check);
        EXPECT_EQ(a.enabled, c.enabled);
    }
}

TEST(SystemAddressModel, OkRewritesPairsAndKeepsTheOtherPagesFields)
{
    CDaten data;
    CSystemOnyx onyx = OnyxWithPairs({{1, 10}, {2, 20}});
    onyx.SetLeadingZeros(true);
    onyx.SetPanelCount(3);
    FBFOption fbf;
    fbf = 0x2AAAAAu;
    onyx.SetFbfOption(fbf);
    data.SetSystemOnyx(onyx);

    SystemAddressModel m;
    m.Load(data);
    // Unchanged, except for the check the page cleared for two pairs.
    EXPECT_TRUE(m.Apply(data, false));
    EXPECT_FALSE(m.Apply(data, false));
    // Once Apply has written the page, the panel count of 3 set above reads back as 0.
    EXPECT_EQ(data.GetSystemOnyxPtr()->GetPanelCount(), 0);

    // Removing row 0 leaves pair (2,20). With adapter address 9 and the flag argument true, Apply
    // writes one pair, the address and the text-assignment flag. The leading zeros and FBF bits,
    // which other pages own, come through as they were.
    m.RemoveRow(0);
    m.SetAdapterAddress(9);
    EXPECT_TRUE(m.Apply(data, true));
    const CSystemOnyx* now = data.GetSystemOnyxPtr();
    ASSERT_EQ(now->GetPanelAddressCount(), 1u);
    EXPECT_EQ(now->GetPanelAddress(0), (PanelAddress{2, 20}));
    EXPECT_EQ(now->GetSystemAddress(), 9);
    EXPECT_TRUE(now->GetAssignAddressToTexts());
    EXPECT_TRUE(now->GetLeadingZeros());
    EXPECT_EQ(now->GetFbfOption(), fbf);
}

// The address part is padded to 12 columns and followed by the first 8 characters of the text, 20
// in all. With leading zeros and the takeover not blocked, B, G and M get 2, 5 and 2 digits with
// the model's default counts: 2:4/1 becomes 02:00004/01. Without the system address the template
// drops %B.
TEST(DisplayModel, PreviewPadsOnlyWithLeadingZerosAndWithoutTakeoverBlock)
{
    struct Case {
        bool show, zeros, noTakeover;
        const char* line1;
    };
    // Templates as the language plug-ins give them.
    const Case cases[] = {
        {true, false, false, "2:4/1       Fire    "},
        {true, true, false, "02:00004/01 Fire    "},
        {true, true, true, "2:4/1       Fire    "},
        {false, true, false, "00004/01    Fire    "},
    };
    for (const Case& c : cases) {
        DisplayModel m;
        m.showSystemAddress = c.show;
        m.leadingZeros = c.zeros;
        m.noTakeover = c.noTakeover;
        const std::string tmpl = c.show ? "%B:%G/%M" : "%G/%M";
        EXPECT_EQ(m.PreviewLine1(tmpl, "Fire    alarm"), c.line1) << tmpl;
    }
}

// FormatAddress copies everything but %B, %G and %M literally, so %s, %n and a lone % never act as
// a format. With zeros on and digits {3,0,9}, B=2 is padded to 3 places (002) and M=1 to 9 places
// (000000001).
TEST(DisplayModel, TemplateIsNeverAFormat)
{
    const int32_t digits[3] = {3, 0, 9};
    EXPECT_EQ(DisplayModel::FormatAddress("%s%n %M-%B %", true, digits, 2, 4, 1), "%s%n 000000001-002 %");
    // Placeholders are replaced by letter, whatever their order.
    EXPECT_EQ(DisplayModel::FormatAddress("%M/%G/%B", false, digits, 2, 4, 1), "1/4/2");
    // At most 24 characters of template.
    EXPECT_EQ(DisplayModel::FormatAddress(std::string(30, 'x'), false, digits, 0, 0, 0).size(), 24u);
}

// A model loaded from default data and applied unchanged reports no change. ClampDigits keeps each
// count inside 0..9, so 12 becomes 9 and -3 becomes 0. Apply then stores the clamped digits and
// the no-takeover flag and reports a change.
TEST(DisplayModel, DigitsClampAndOkMarksOnlyRealChanges)
{
    CDaten data;
    DisplayModel m;
    m.Load(data);
    EXPECT_FALSE(m.Apply(data));
    m.digits[1] = 12;
    m.digits[2] = -3;
    m.ClampDigits();
    EXPECT_EQ(m.digits[1], 9);
    EXPECT_EQ(m.digits[2], 0);
    m.noTakeover = true;
    EXPECT_TRUE(m.Apply(data));
    int32_t a, b, c;
    data.GetSystemOnyxPtr()->GetDigits(a, b, c);
    EXPECT_EQ(b, 9);
    EXPECT_TRUE(data.GetSystemOnyxPtr()->GetNoRepresentationTakeover());
}

// Load takes the LED choice from bit 9 alone, even though bit 1 disagrees. Ctrl1 0x81 shows
// feedback as Set.
TEST(FbfOptionModel, BitNineDecidesTheLedsAndOkUnifiesThemKeepingHiddenBits)
{
    CDaten data;
    CSystemOnyx onyx;
    FBFOption option;
    option[1] = false;  // differs from bit 9
    option[9] = true;
    for (int bit : {10, 12, 18})
        option[static_cast<size_t>(bit)] = true;
    option[20] = true;  // "a pushbutton"
    onyx.SetFbfOption(option);
    data.SetSystemOnyx(onyx);
    data.GetConfigRecordForUpdate()->Ctrl1 = 0x81;

    FbfOptionModel m;
    m.Load(data);
    EXPECT_EQ(m.radio[FbfOptionModel::Leds], 0);  // "GND": bit 9 set
    EXPECT_EQ(m.radio[FbfOptionModel::AudibleKeyBehaviour], 1);
    EXPECT_EQ(m.radio[FbfOptionModel::AudibleKeyLed], 1);  // bit 21 clear: "No"
    EXPECT_EQ(m.radio[FbfOptionModel::KeyReset], 1);       // bit 16 clear: "NCC"
    EXPECT_EQ(m.feedbackRadio, FbfOptionModel::Set);
    EXPECT_FALSE(m.usePanelSignals);

    // Bit 1 was clear and bit 9 set, so unifying makes this a change. Bits the radios leave alone
    // keep their values: 10, 12, 18 and 20 stay set, 11 and 19 stay clear.
    EXPECT_TRUE(m.Apply(data));  // bits 1 to 8 follow bit 9
    const FBFOption after = data.GetSystemOnyxPtr()->GetFbfOption();
    for (size_t bit = 1; bit <= 9; ++bit)
        EXPECT_TRUE(after[bit]) << bit;
    for (size_t bit : {10u, 12u, 18u})
        EXPECT_TRUE(after[bit]) << bit;
    EXPECT_FALSE(after[11]);
    EXPECT_FALSE(after[19]);
    EXPECT_TRUE(after[20]);
    // A second Apply with nothing edited reports no change.
    EXPECT_FALSE(m.Apply(data));

    // Feedback Clear turns Ctrl1 0x81 into 0x80, so only bit 0 changes and bit 7 is kept.
    m.feedbackRadio = FbfOptionModel::Clear;
    EXPECT_TRUE(m.Apply(data));
    EXPECT_EQ(data.GetConfigRecord()->Ctrl1, 0x80);
}

// RadioOf gives 0 for 0x0D, 0x05 and 0x01, and 1 for 0x00 and 0x08. ComboOf maps 0x0D to item 1,
// 0x05 to 0, 0x01 to 2 and 0x00 to -1. NewByte goes the other way, and for the free-outputs radio
// it keeps bits 2 and 3: (1,1) gives 0x0C, not 0x0D.
TEST(OutputsConfigModel, Byte28RadioComboAndWrite)
{
    struct Case {
        uint8_t stored;
        int radio, combo;
    };
    const Case cases[] = {{0x0D, 0, 1}, {0x05, 0, 0}, {0x01, 0, 2}, {0x00, 1, -1}, {0x08, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(OutputsConfigModel::RadioOf(c.stored), c.radio) << int(c.stored);
        EXPECT_EQ(OutputsConfigModel::ComboOf(c.stored), c.combo) << int(c.stored);
    }
    EXPECT_EQ(OutputsConfigModel::NewByte(0, 1), 0x0D);
    EXPECT_EQ(OutputsConfigModel::NewByte(1, 1), 0x0C);  // free outputs keep bits 2-3
    EXPECT_EQ(OutputsConfigModel::NewByte(0, 2), 0x01);
    EXPECT_EQ(OutputsConfigModel::NewByte(1, -1), 0x00);

    // The byte lives in Sys[11]. Applying the radio and combo that 0x0D already shows, (0,1), is
    // no change. (1,0) writes 0x04.
    CDaten data;
    data.GetConfigRecordForUpdate()->Sys[11] = 0x0D;
    OutputsConfigModel m;
    m.Load(data);
    EXPECT_FALSE(m.Apply(data, 0, 1));
    EXPECT_TRUE(m.Apply(data, 1, 0));
    EXPECT_EQ(data.GetConfigRecord()->Sys[11], 0x04);
}

// An output mask with bit 6 set, a bit that none of the 15 offered functions uses, loses it on
// Apply: 0x43 becomes 0x3. Logic 2 shows as AND, and an unset logic of 0 shows as OR. Output 0,
// never touched, stays a default entry.
TEST(OutputTabModel, OffersFifteenFunctionsAndDropsTheOthersOnOk)
{
    const auto& f = OutputTabModel::OfferedFunctions();
    ASSERT_EQ(f.size(), 15u);
    EXPECT_EQ(f[5].bit, 10);
    EXPECT_EQ(f[5].textId, StrId::FbpTransmitterOff);

    CDaten data;
    COutputOnyx outputs;
    outputs.SetOutput(1, {2, (1u << 6) | 0x3});
    data.SetOutputs(outputs);
    OutputTabModel tab(1);
    tab.Load(data);
    EXPECT_EQ(tab.ShownLogic(), OutputTabModel::kLogicAnd);
    // The tree shows only offered bits: bit 6 is not among the checks.
    EXPECT_TRUE(tab.Apply(data, 2, 0x3));
    EXPECT_EQ(data.GetOutputs().GetOutput(1), (OutputEntry{2, 0x3}));
    EXPECT_FALSE(tab.Apply(data, 2, 0x3));
    EXPECT_EQ(data.GetOutputs().GetOutput(0), OutputEntry{});

    OutputTabModel unknownLogic(2);
    unknownLogic.Load(data);  // logic 0
    EXPECT_EQ(unknownLogic.ShownLogic(), OutputTabModel::kLogicOr);
}

// Load falls back to the first protocol when Kind is not offered, and to "1200" when the baud is
// not in the list. The port list order differs from the stored code: stored 1 shows "SIO2", and
// item 1 ("SIO1") stores 2.
TEST(SioPageModel, ListsDefaultsAndPresets)
{
    EXPECT_EQ(SioPageModel::Items(SioPageModel::Parity)[2].text, "odd");
    SioEntry entry;
    entry.Kind = 9;     // not offered
    entry.Baud = 1234;  // not in the list
    entry.Port = 1;     // "SIO2"
    SioPageModel m;
    m.Load(entry);
    EXPECT_EQ(m.Selection(SioPageModel::Protocol), 0);
    EXPECT_EQ(SioPageModel::Items(SioPageModel::Baud)[size_t(m.Selection(SioPageModel::Baud))].text, "1200");
    EXPECT_EQ(SioPageModel::Items(SioPageModel::Port)[size_t(m.Selection(SioPageModel::Port))].text, "SIO2");

    struct Preset {
        int protocolIndex;
        uint32_t baud;
        uint8_t parity, dataBits, stopBits;
    };
    // Each preset is reached by first switching to protocol 3, so that ProtocolChanged always has
    // a different protocol to move from before its baud, parity, data and stop bits are read back.
    for (const Preset& p : {Preset{0, 1200, 2, 7, 2}, Preset{2, 9600, 0, 8, 0}, Preset{5, 9600, 0, 8, 0}}) {
        m.Select(SioPageModel::Protocol, 3);
        m.ProtocolChanged();
        m.Select(SioPageModel::Protocol, p.protocolIndex);
        m.ProtocolChanged();
        const SioEntry e = m.BuildEntry(SioEntry{});
        EXPECT_EQ(e.Baud, p.baud);
        EXPECT_EQ(e.Parity, p.parity);
        EXPECT_EQ(e.DataBits, p.dataBits);
        EXPECT_EQ(e.StopBits, p.stopBits);
    }
    m.Select(SioPageModel::Port, 1);  // "SIO1"
    EXPECT_EQ(m.BuildEntry(SioEntry{}).Port, 2u);
}

// Protocol 2 writes kind 3 into entry 0 and sets bit 0 of lkgdisp. Protocol 1 clears that bit, and
// Apply reports the clearing even without ProtocolChanged.
TEST(SioPageModel, OkSetsTheGsmFlagExactlyForTheGsmDevice)
{
    CDaten data;
    SioPageModel m;
    m.Load(data);
    EXPECT_FALSE(m.Apply(data));  // a default entry written back as it was

    m.Select(SioPageModel::Protocol, 2);  // "VUD uvuvu"
    m.ProtocolChanged();
    EXPECT_TRUE(m.Apply(data));
    EXPECT_EQ(data.GetConfigRecord()->lkgdisp & 1, 1);
    EXPECT_EQ(data.GetSio().GetSioEntry(0).Kind, 3);

    m.Select(SioPageModel::Protocol, 1);
    EXPECT_TRUE(m.Apply(data));
    EXPECT_EQ(data.GetConfigRecord()->lkgdisp & 1, 0);

    // A flag set elsewhere is switched off, and that is a change.
    data.GetConfigRecordForUpdate()->lkgdisp |= 1;
    EXPECT_TRUE(m.Apply(data));
    EXPECT_EQ(data.GetConfigRecord()->lkgdisp & 1, 0);
}

// HexText writes zero as "00" and any other value as "0x" with lowercase digits and no padding.
// ParseHex accepts an optional 0x or 0X and surrounding blanks. It rejects empty text, a bare
// prefix, non-hex characters, a sign, and values above 32 bits.
TEST(UeberwachungModel, HexTextAndParse)
{
    EXPECT_EQ(UeberwachungModel::HexText(0), "00");
    EXPECT_EQ(UeberwachungModel::HexText(18), "0x12");
    EXPECT_EQ(UeberwachungModel::HexText(0xABCDEF01u), "0xabcdef01");
    struct Case {
        const char* text;
        std::optional<uint32_t> value;
    };
    // clang-format off
    const Case cases[] = {{"1F", 31u},  {"0x1F", 31u},         {" 0X1f ", 31u}, {"00", 0u},
                          {"", {}},     {"0x", {}},            {"1G", {}},      {"-1", {}},
                          {"FFFFFFFF", 0xFFFFFFFFu}, {"100000000", {}}};
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(UeberwachungModel::ParseHex(c.text), c.value) << c.text;
}

// SioAdOff 128 loads as true. SetDefaults keeps option1 and gndInOffset but clears sioAdOff. Apply
// then stores AdDrop 13 and MinimumUb 6, the 16-bit offset and a cleared SioAdOff, and leaves
// LoopWord2 99 as loaded.
TEST(UeberwachungModel, DefaultsLeaveOptionsAndOkWritesOnlyChanges)
{
    CDaten data;
    CUeberwachung s;
    s.Option1 = 5;
    s.Option2 = 6;
    s.GndInOffset = 700;
    s.SioAdOff = 128;
    s.LoopWord2 = 99;
    data.SetSupervision(s);

    UeberwachungModel m;
    m.Load(data.GetSupervision());
    EXPECT_TRUE(m.sioAdOff);
    EXPECT_FALSE(m.Apply(data));
    m.SetDefaults();
    EXPECT_EQ(m.option1, 5u);
    EXPECT_EQ(m.gndInOffset, 700);
    EXPECT_FALSE(m.sioAdOff);
    m.gndInOffset = 0x12345;  // the entry's low 16 bits
    EXPECT_TRUE(m.Apply(data));
    const CUeberwachung after = data.GetSupervision();
    EXPECT_EQ(after.AdDrop, 13);
    EXPECT_EQ(after.MinimumUb, 6);
    EXPECT_EQ(after.SioAdOff, 0);
    EXPECT_EQ(after.GndInOffset, 0x2345);
    EXPECT_EQ(after.LoopWord2, 99);
}

TEST(SupervisionScale, FullScalesAndMarkersOnlyGrow)
{
    // Values 0 to 3 feed chart 1 and values 4 to 7 feed chart 2, so each chart gets one value
    // throughout.
    auto sample = [](uint16_t chart1, uint16_t chart2) {
        SupervisionSample s;
        for (int i = 0; i < 4; ++i)
            s.values[size_t(i)] = chart1;
        for (int i = 4; i < 8; ++i)
            s.values[size_t(i)] = chart2;
        return s;
    };
    // Take reports a field only when it rises. After 150 both full scales are 400 and all three
    // markers are 150. Then 90 changes nothing, and chart 2's value of 40000 yields a full scale
    // of 5000 while chart 1's 29000 yields 60000.
    SupervisionScale scale;
    auto u = scale.Take(sample(150, 150));
    EXPECT_EQ(u.fullScale1, 400);
    EXPECT_EQ(u.fullScale2, 400);
    EXPECT_EQ(u.ubMax, 150);
    EXPECT_EQ(u.gndMax, 150);
    EXPECT_EQ(u.sioMax, 150);
    u = scale.Take(sample(90, 90));
    EXPECT_FALSE(u.fullScale1 || u.fullScale2 || u.ubMax || u.gndMax || u.sioMax);
    u = scale.Take(sample(29000, 40000));
    EXPECT_EQ(u.fullScale1, 60000);
    EXPECT_EQ(u.fullScale2, 5000);
    u = scale.Take(sample(40000, 100));
    EXPECT_FALSE(u.fullScale1);  // candidate 30000 does not lower 60000
    EXPECT_EQ(u.ubMax, 40000);

    // Candidate depends on the flag as well as the value: 30000 without the flag gives 60000, and
    // 30001 with it gives 30000. Program() hands out one shared instance.
    EXPECT_EQ(SupervisionScale::Candidate(100, true), 200);
    EXPECT_EQ(SupervisionScale::Candidate(501, true), 4000);
    EXPECT_EQ(SupervisionScale::Candidate(30000, false), 60000);
    EXPECT_EQ(SupervisionScale::Candidate(30001, true), 30000);
    EXPECT_EQ(&SupervisionScale::Program(), &SupervisionScale::Program());
}
