/*
 * Tests the system settings page model and the extended system field table. A fixture stores baud
 * 9600 and parity 'e' in the record and makes SIO entry 1 the matching panel interface of kind
 * 0x80. Each test loads a model, edits it, commits, and checks the record bytes and SIO entries.
 * One test reads a project file with replaced [Sio] lines, so both this page and the SIO page must
 * agree on stop-bit codes. The last test checks that the field table covers bytes 0 to 62 and
 * shows and stores each form.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TextTestSupport.h"
#include "editors/model/ExtSystemFields.h"
#include "editors/model/SioPageModel.h"
#include "editors/model/SystemSettingsModel.h"
#include "model/Daten.h"
#include "model/ProjectLoad.h"
#include "plugins/descriptor/ProtocolValues.h"
#include "support/TestFiles.h"

namespace {

// A project whose panel interface is entry 1, matching what the record shows.
struct SystemFixture : testing::Test {
    // The record and entry 1 agree (9600 baud, even parity, 8 data bits, port 0), so a commit with
    // no edits finds nothing to write.
    void SetUp() override
    {
        ConfigRecord* rec = d().GetConfigRecordForUpdate();
        rec->SIObaud = 9600;
        rec->SIOparity = 'e';
        CSio sio = d().GetSio();
        SioEntry panel{};
        panel.Kind = 0x80;
        panel.Baud = 9600;
        panel.DataBits = 8;
        panel.Parity = 2;
        panel.StopBits = 0;
        panel.Port = 0;
        sio.SetSioEntry(1, panel);
        d().SetSio(sio);
    }
    DatenInterface& d() { return data; }
    CDaten data;
};

}

TEST_F(SystemFixture, OkWithoutChangesWritesNothing)
{
    SystemSettingsModel model;
    model.Load(d());
    // The indexes fixed here are reused by the edit test. Baud 9600 is item 5, parity 'e' with
    // code 2 is item 0, 8 data bits is item 1, and stop code 0 is item 0.
    EXPECT_EQ(model.BaudIndex(), 5);
    EXPECT_EQ(model.ParityIndex(), 0);
    EXPECT_EQ(model.DataBitsIndex(), 1);
    EXPECT_EQ(model.StopBitsIndex(), 0);
    const CSio before = d().GetSio();
    EXPECT_FALSE(model.Commit(d()));
    EXPECT_TRUE(d().GetSio() == before);
}

// Port 3 on the panel entry is the only difference from the fixture. Commit sets it back to 0 and
// counts that as a change.
TEST_F(SystemFixture, PanelEntryWithAPortIsRewritten)
{
    CSio sio = d().GetSio();
    sio.GetSioEntryPtr(1)->Port = 3;
    d().SetSio(sio);
    SystemSettingsModel model;
    model.Load(d());
    EXPECT_TRUE(model.Commit(d()));
    EXPECT_EQ(d().GetSio().GetSioEntry(1).Port, 0u);
}

// The edits land in both places. Baud item 10 gives 57600 in the record and in entry 1. Parity
// item 2 stores 'n' in the record and code 0 in the entry. Data item 0 stores 7, and stop item 1
// stores code 2. Entry 1 keeps kind 0x80, dual 485 sets bit 7 of ZetaCtrl, and test duration 150
// is held at 99.
TEST_F(SystemFixture, EditsGoIntoTheRecordAndTheSioEntry)
{
    SystemSettingsModel model;
    model.Load(d());
    model.SetTestDuration(150);  // kept inside 0..99
    model.SetFapAddress(17);
    model.SetNetworkAddress(200);
    model.SetDual485(true);
    model.SelectBaud(10);
    model.SelectParity(2);
    model.SelectDataBits(0);
    model.SelectStopBits(1);
    EXPECT_TRUE(model.Commit(d()));
    const ConfigRecord* rec = d().GetConfigRecord();
    EXPECT_EQ(rec->SelfChkLen, 99);
    EXPECT_EQ(rec->ZetaAddress, 17);
    EXPECT_EQ(rec->Norvikadr, 200);
    EXPECT_EQ(rec->ZetaCtrl & 0x80, 0x80);
    EXPECT_EQ(rec->SIObaud, 57600);
    EXPECT_EQ(rec->SIOparity, 'n');
    const SioEntry panel = d().GetSio().GetSioEntry(1);
    EXPECT_EQ(panel.Kind, 0x80);
    EXPECT_EQ(panel.Baud, 57600u);
    EXPECT_EQ(panel.Parity, 0);
    EXPECT_EQ(panel.DataBits, 7);
    EXPECT_EQ(panel.StopBits, 2);
}

// In OptionFlags1, bit 2 comes from one display row and bit 3 from long idents. Bit 0 appears
// where selective mode has panel events. Bit 1 appears where selective mode has FAT events off.
// Without selective mode the event choices leave no bit. The fixture's data is shared, so each
// case loads a fresh model over what the previous case wrote.
TEST_F(SystemFixture, DisplayAndSelectiveBitsOfByte14)
{
    // clang-format off
    struct Case {
        bool selective, panelEvents, fatEvents;
        int rows;
        bool longIdents;
        uint8_t byte14;
    } cases[] = {
        {false, true, true, 0, false, 0x00},
        {true, false, false, 0, false, 0x02},
        {true, true, false, 0, false, 0x03},
        {true, true, true, 1, false, 0x05},
        {true, false, true, 0, true, 0x08},
    };
    // clang-format on
    for (const Case& c : cases) {
        SystemSettingsModel model;
        model.Load(d());
        model.SetSelectiveMode(c.selective);
        model.panelEvents = c.panelEvents;
        model.fatEvents = c.fatEvents;
        model.displayRows = c.rows;
        model.longIdents = c.longIdents;
        model.Commit(d());
        EXPECT_EQ(d().GetConfigRecord()->OptionFlags1, c.byte14) << int(c.byte14);
        // Loading it again shows the same choices.
        SystemSettingsModel again;
        again.Load(d());
        EXPECT_EQ(again.selective, c.selective);
        EXPECT_EQ(again.displayRows, c.rows);
        EXPECT_EQ(again.longIdents, c.longIdents);
        if (c.selective) {
            // The event choice is only compared in selective mode, because outside it nothing of
            // panel events is stored to read back.
            EXPECT_EQ(again.panelEvents, c.panelEvents);
        }
    }
}

// Switching the GSM module on rewrites entry 0 as kind 3, 9600 baud, 8 data bits and parity and
// stop codes 0, keeping its port 2.
TEST_F(SystemFixture, GsmModuleSwitchedOnMakesEntry0TheGsmInterface)
{
    CSio sio = d().GetSio();
    sio.GetSioEntryPtr(0)->Port = 2;
    d().SetSio(sio);
    SystemSettingsModel model;
    model.Load(d());
    model.SetGsmModule(true);
    EXPECT_TRUE(model.Commit(d()));
    const SioEntry gsm = d().GetSio().GetSioEntry(0);
    EXPECT_EQ(gsm.Kind, 3);
    EXPECT_EQ(gsm.Baud, 9600u);
    EXPECT_EQ(gsm.DataBits, 8);
    EXPECT_EQ(gsm.Parity, 0);
    EXPECT_EQ(gsm.StopBits, 0);
    EXPECT_EQ(gsm.Port, 2u);

    // Already on: entry 0 is left alone; switching off leaves it too.
    sio = d().GetSio();
    // Kind 1 stands for an entry edited after the module was already on. An unedited commit leaves
    // it, and switching the module off is a change that still keeps entry 0's kind.
    sio.GetSioEntryPtr(0)->Kind = 1;
    d().SetSio(sio);
    SystemSettingsModel again;
    again.Load(d());
    EXPECT_FALSE(again.Commit(d()));
    EXPECT_EQ(d().GetSio().GetSioEntry(0).Kind, 1);
    again.SetGsmModule(false);
    EXPECT_TRUE(again.Commit(d()));
    EXPECT_EQ(d().GetSio().GetSioEntry(0).Kind, 1);
}

// Printer is changed through Record(), which the main dialog's comparison ignores. Accepting the
// extended dialog alone makes Commit report a change and store it.
TEST_F(SystemFixture, ExtendedDialogMarksModifiedEvenWithoutEdits)
{
    SystemSettingsModel model;
    model.Load(d());
    model.Record().Printer = 4;  // a byte the main dialog does not compare
    model.ExtendedDialogAccepted(d().GetSio());
    EXPECT_TRUE(model.Commit(d()));
    EXPECT_EQ(d().GetConfigRecord()->Printer, 4);
}

namespace {

// The example project with its two serial interface lines replaced.
std::string ProjectWithSioLines(const TempDir& dir, const std::string& first, const std::string& second)
{
    // The two lines following the "[Sio]" heading of the example project are replaced by the given
    // texts, and the result is written to a file in the temporary folder.
    const std::string text = WithSectionLines(ReadAll(TextTest::ExampleFile("Demo37.fat")), "[Sio]\t",
                                              {first, second});
    EXPECT_FALSE(text.empty());
    const std::string path = dir / "sio.fat";
    EXPECT_TRUE(WriteAll(path, text));
    return path;
}

}

// The fifth field of each line is the stop-bit code. In the old form "01" both dialogs show "1",
// store 0 and report a change, while "00" and "02" stay as read. The SIO page loads after the
// system commit on the same data and still finds entry 0's code unchanged, so each dialog's report
// is its own.
TEST(StopBits, BothDialogsStoreTheCodeOfTheItemTheyShow)
{
    // A GSM interface and a panel interface as a project file holds them;
    // code 1 (one and a half stop bits) is what earlier versions stored for
    // one stop bit.
    const struct {
        const char* code;
        const char* shown;
        uint8_t stored;
        bool modified;
    } cases[] = {{"01", "1", 0, true}, {"00", "1", 0, false}, {"02", "2", 2, false}};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string path = ProjectWithSioLines(
            dir, std::string("03 2580 08 00 ") + c.code + " 00 00000000 00000000",
            std::string("80 2580 08 02 ") + c.code + " 00 00000000 00000000");
        CDaten data;
        ASSERT_TRUE(LoadProjectFile(data, path, DescriptorOf(37)));
        DatenInterface& d = data;

        SystemSettingsModel system;
        system.Load(d);
        EXPECT_EQ(SystemSettingsModel::StopBitItems()[size_t(system.StopBitsIndex())].text, c.shown);
        EXPECT_EQ(system.Commit(d), c.modified);
        EXPECT_EQ(d.GetSio().GetSioEntry(1).StopBits, c.stored);

        SioPageModel page;
        page.Load(d);
        EXPECT_EQ(
            SioPageModel::Items(SioPageModel::StopBits)[size_t(page.Selection(SioPageModel::StopBits))].text,
            c.shown);
        EXPECT_EQ(page.Apply(d), c.modified);
        EXPECT_EQ(d.GetSio().GetSioEntry(0).StopBits, c.stored);
    }
}

// The table must cover bytes 0 to 62 exactly once over, with byte 63 left out. 16-bit fields read
// little-endian, so 0x34,0x12 shows as 4660. Parity shows as its character. Hex fields show "0x"
// padded to their width, except that zero shows as "00".
TEST(ExtSystemFields, ShowAndReadEveryForm)
{
    const auto& fields = ExtSystemFields();
    EXPECT_EQ(fields.size(), 63u - 4u);  // bytes 0-62, four 16-bit fields
    std::vector<bool> covered(64, false);
    for (const auto& f : fields)
        for (int b = 0; b < f.width; ++b)
            covered[static_cast<size_t>(f.offset + b)] = true;
    for (int b = 0; b < 63; ++b)
        EXPECT_TRUE(covered[static_cast<size_t>(b)]) << b;
    EXPECT_FALSE(covered[63]);

    auto field = [&](const std::string& label) {
        for (const auto& f : fields)
            if (f.label == label)
                return f;
        ADD_FAILURE() << label;
        return fields[0];
    };
    uint8_t block[64] = {};
    block[2] = 0x34;
    block[3] = 0x12;
    block[6] = 'e';
    block[8] = 0x4a;
    block[30] = 0x0f;
    EXPECT_EQ(ExtFieldText(block, field("ZetaAddress")), "4660");
    EXPECT_EQ(ExtFieldText(block, field("SIOparity")), "e");
    EXPECT_EQ(ExtFieldText(block, field("ZetaCtrl (0x)")), "0x4a");
    EXPECT_EQ(ExtFieldText(block, field("Ctrl 1 (0x)")), "00");
    EXPECT_EQ(ExtFieldText(block, field("ExtendWord (0x)")), "0x000f");

    // clang-format off
    struct Case {
        const char* label;
        const char* text;
        int offset;
        int low, high;
    } cases[] = {
        {"ZetaAddress", "70000", 2, 0x70, 0x11},   // keeps the low 16 bits
        {"Protocol", "", 7, 0, -1},                // no number stores 0
        {"CodeNr", "300", 11, 44, -1},             // low 8 bits
        {"ZetaCtrl (0x)", "0xC1", 8, 0xC1, -1},
        {"Sys[12] (->hex)[0]", "ff", 17, 0xFF, -1},
        {"SIOparity", "odd", 6, 'o', -1},
        {"ExtendWord (0x)", "0x12345", 30, 0x45, 0x23},
        {"EventNr", "1234567890", 12, 0x15, 0xCD},  // read at most 9 characters: 123456789
    };
    // clang-format on
    for (const Case& c : cases) {
        uint8_t b[64];
        // Filling with 0xAA makes a byte stored as 0 differ from one left untouched.
        std::memset(b, 0xAA, sizeof b);
        // Storing truncates to the field width. 70000 keeps its low 16 bits and 300 its low 8.
        // Empty text stores 0, a "(->hex)" field takes hex without a prefix, parity stores the
        // first character, and EventNr reads only 9 characters.
        StoreExtField(b, field(c.label), c.text);
        EXPECT_EQ(b[c.offset], c.low) << c.label;
        if (c.high >= 0) {
            EXPECT_EQ(b[c.offset + 1], c.high) << c.label;
        }
    }
}
