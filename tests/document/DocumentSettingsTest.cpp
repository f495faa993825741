// The document's settings file, save prompt, serial interface migration,
// language texts and the command bodies that mark the document modified.
#include <filesystem>
#include <fstream>

#include "platform/DynamicLibrary.h"
#include "platform/VersionInfo.h"
#include "res/CommandIds.h"
#include "res/ResString.h"
#include "support/DocTestSupport.h"

namespace fs = std::filesystem;
using namespace DocTest;

namespace {

// Fixture on top of DocFixture. It gives each test the settings file's path and a way to lay down
// that file's exact bytes before a document is made, so a test controls what the document reads
// when it is built.
class DocumentSettings : public DocFixture {
protected:
    // The file name is joined to ExeDir() by plain concatenation, so the settings file is
    // kestrel.ini in that folder.
    std::string Ini() const { return ExeDir() + "kestrel.ini"; }
    // Binary mode keeps the "\r\n" line ends exactly as given. The temporary stream closes at the
    // end of the statement, so the file is complete before the next NewDoc reads it.
    void WriteIni(const std::string& bytes) const { std::ofstream(Ini(), std::ios::binary) << bytes; }
};

}

// With no settings file, a new document uses port 1, 57600 baud, parity 'n', language DE as number
// 1, and no link logging. The file is first written when a project is closed.
TEST_F(DocumentSettings, DefaultsAndTheFileWrittenAfterTheFirstProject)
{
    InstallPlugin("Kanta37");
    auto doc = NewDoc();
    EXPECT_EQ(doc->GetActivePort(), 1);
    EXPECT_EQ(doc->GetActiveBaud(), 57600);
    EXPECT_EQ(doc->GetActiveParity(), 'n');
    EXPECT_EQ(doc->GetLanguageCode(), "DE");
    EXPECT_EQ(doc->GetLanguageNumber(), 1);
    EXPECT_EQ(doc->GetLink()->GetCommParam().GetBaud(), 57600u);
    EXPECT_FALSE(doc->GetLink()->IsLogging());
    // Only building a document writes nothing.
    EXPECT_FALSE(fs::exists(Ini()));

    // Closing the project writes the section named after the descriptor plug-in, holding twelve
    // unset widths of -1. The Common section follows with its keys in a fixed order and CRLF line
    // ends.
    ASSERT_TRUE(doc->OpenPath(MakeProject("a.fat", 37, 37)));
    doc->OnFileClose();
    // The expected text is built byte for byte, so the order of sections and keys and the empty
    // Path value all count.
    std::string expected = "[Kanta37]\r\n";
    for (int i = 0; i < 12; ++i)
        expected += "Spalte " + std::to_string(i) + "=-1\r\n";
    expected += "[Common]\r\nPort=1\r\nBaud=57600\r\nParity=n\r\nPath=\r\nLanguage=DE\r\n";
    EXPECT_EQ(ReadAll(Ini()), expected);
}

// The section names differ in case ("[common]", "[KANTA37]") and "Port = 3" has spaces around '='.
// They are read all the same.
TEST_F(DocumentSettings, WindowsWrittenFileRoundTrip)
{
    InstallPlugin("Kanta37");
    WriteIni("[common]\r\nPort = 3\r\nBaud=19200\r\nParity=e\r\nPath=/fw/\r\nLanguage=EN\r\n"
             "[KANTA37]\r\nSpalte 0=0\r\nSpalte 5=77\r\n");
    auto doc = NewDoc();
    EXPECT_EQ(doc->GetActivePort(), 3);
    EXPECT_EQ(doc->GetActiveBaud(), 19200);
    EXPECT_EQ(doc->GetActiveParity(), 'e');
    EXPECT_EQ(doc->GetLink()->GetCommParam().GetPort(), 3);
    // Parity 'e' reaches the serial layer as code 2, while 'o' gives 1 in the test below.
    EXPECT_EQ(doc->GetLink()->GetCommParam().GetParity(), 2);
    EXPECT_EQ(doc->Settings().Path, "/fw/");
    // Language EN gives number 2.
    EXPECT_EQ(doc->GetLanguageNumber(), 2);
    ASSERT_TRUE(doc->OpenPath(MakeProject("a.fat", 37, 37)));
    // A stored width 0 counts as stored, so nothing needs writing.
    EXPECT_TRUE(doc->Settings().WidthsStored);
    // Opening the project leaves Dirty false, because widths read from the file need no writing
    // back.
    EXPECT_FALSE(doc->Settings().Dirty);
    EXPECT_EQ(doc->Settings().ColumnWidths[5], 77);
    // A column with no key in the file keeps -1.
    EXPECT_EQ(doc->Settings().ColumnWidths[1], -1);

    doc->Settings().ColumnWidths[1] = 120;
    // A changed width reaches the file on close only when Dirty is set, and the test sets it by
    // hand.
    doc->Settings().Dirty = true;
    doc->OnFileClose();
    auto again = NewDoc();
    ASSERT_TRUE(again->OpenPath(MakeProject("b.fat", 37, 37)));
    EXPECT_EQ(again->Settings().ColumnWidths[1], 120);
    EXPECT_EQ(again->GetActiveParity(), 'e');
    // The rewritten file keeps CRLF ends: the first '\n' stands one past the start of the first
    // "\r\n".
    EXPECT_EQ(ReadAll(Ini()).find('\n'), ReadAll(Ini()).find("\r\n") + 1);
}

// PortPath is kept beside the numbered Port. When it is present, the document and the link use
// that device path as the port name.
TEST_F(DocumentSettings, ThePortIsKeptByItsDevicePathBesideTheNumber)
{
    WriteIni("[Common]\r\nPort=2\r\nPortPath=/dev/ttyUSB0\r\nBaud=57600\r\nParity=n\r\n");
    auto doc = NewDoc();
    EXPECT_EQ(doc->GetActivePort(), 2);
    EXPECT_EQ(doc->GetPortName(), "/dev/ttyUSB0");
    // After a restart the link opens the device chosen, not /dev/ttyS1.
    EXPECT_EQ(doc->GetLink()->GetCommParam().GetPortName(), "/dev/ttyUSB0");

    // Each case pairs a device path set on the settings with the line it must leave in the file
    // after closing.
    struct Case {
        const char* name;
        std::string path;
        const char* written;
    } const cases[] = {
        {"another adapter", "/dev/ttyACM0", "PortPath=/dev/ttyACM0\r\n"},
        {"back to the numbered port", "", "PortPath=\r\n"},
    };
    // One document is reused for both cases. Each round closes it, which writes the file because
    // Dirty is set, and then reads the file back through a new document. Port=2 stays in the file
    // whatever the path, and an empty path is written and read back as empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Settings().PortPath = c.path;
        doc->Settings().Dirty = true;
        doc->OnFileClose();
        const std::string ini = ReadAll(Ini());
        EXPECT_NE(ini.find(c.written), std::string::npos) << ini;
        EXPECT_NE(ini.find("Port=2\r\n"), std::string::npos) << ini;
        doc = NewDoc();
        EXPECT_EQ(doc->GetPortName(), c.path);
        EXPECT_EQ(doc->GetLink()->GetCommParam().GetPortName(), c.path);
    }
}

// ApplyCommSettings copies the active port, baud, parity and port name into the link's parameters.
// It also sets the channel back to 0, here from 3, and sets 8 data bits and stop-bit code 0.
TEST_F(DocumentSettings, LinkGetsTheActiveSerialSettings)
{
    auto doc = NewDoc();
    CCommParam& param = doc->GetLink()->GetCommParam();
    param.SetChannel(3);
    doc->SetActiveSerial(257, 50000, 'o');
    doc->SetPortName("/dev/ttyUSB1");
    doc->ApplyCommSettings();
    EXPECT_EQ(param.GetChannel(), 0);
    // 257 is 0x101, so the port kept is 1.
    EXPECT_EQ(param.GetPort(), 1);  // the low byte of the port number
    // The requested 50000 is not kept as given; the link holds 56000.
    EXPECT_EQ(param.GetBaud(), 56000u);
    EXPECT_EQ(param.GetParity(), 1);
    EXPECT_EQ(param.GetDataBits(), 8);
    EXPECT_EQ(param.GetStopBits(), 0);
    EXPECT_EQ(param.GetPortName(), "/dev/ttyUSB1");
}

// Each key that is empty, missing or unparsable falls back to its own default: port 1, 57600 baud,
// parity 'n'. Well-formed values, as in the last case, are taken as written.
TEST_F(DocumentSettings, UnparsableNumbersFallBack)
{
    const struct {
        const char* common;
        int port, baud;
        char parity;
    } cases[] = {
        {"Port=x\r\nBaud=fast\r\nParity=\r\n", 1, 57600, 'n'},
        {"Baud=\r\n", 1, 57600, 'n'},
        {"Port=2\r\nBaud=9600\r\nParity=o\r\n", 2, 9600, 'o'},
    };
    for (const auto& c : cases) {
        WriteIni(std::string("[Common]\r\n") + c.common);
        auto doc = NewDoc();
        EXPECT_EQ(doc->GetActivePort(), c.port) << c.common;
        EXPECT_EQ(doc->GetActiveBaud(), c.baud) << c.common;
        EXPECT_EQ(doc->GetActiveParity(), c.parity) << c.common;
    }
}

// SaveModified writes the Common values even when the last OpenPath failed. It is called before
// the open, as the Open command does, and again after the refusal, so the file holds the language
// set last.
TEST_F(DocumentSettings, CommonValuesAreWrittenEvenAfterAFailedOpen)
{
    InstallPlugin("Kanta37");
    InstallPlugin("LexorDE");
    InstallPlugin("LexorEN");
    auto doc = NewDoc();
    ASSERT_TRUE(doc->OpenPath(MakeProject("a.fat", 37, 37)));
    doc->SetLanguage(Cmd::LangEnglish, "EN", 2);
    std::string bad = MakeProject("bad.fat", 37, 37);
    // Renaming the CONFIG section makes the project unreadable, so OpenPath refuses it.
    Patch(bad, "[CONFIG]", "[CONFIX]");
    EXPECT_TRUE(doc->SaveModified());  // as before the Open command
    EXPECT_FALSE(doc->OpenPath(bad));
    doc->SetLanguage(Cmd::LangGerman, "DE", 1);  // after the refusal
    EXPECT_TRUE(doc->SaveModified());
    CIniFile ini(Ini());
    EXPECT_EQ(ini.GetString("Common", "Language", ""), "DE");
}

// SaveModified asks only when the document is modified, and Cancel makes it return false. Yes
// saves over a writable project, leaving a ".old" file beside it. For a read-only project, Yes
// saves to the Save As path the host gives. No writes nothing.
TEST_F(DocumentSettings, SaveModifiedMatrix)
{
    InstallPlugin("Kanta37");
    const struct {
        bool modified, readOnly;
        int answer;
        bool result;
        bool saved;  // the project file or a copy was written
    } cases[] = {
        {false, false, 0, true, false},
        {true, false, Answer::Yes, true, true},
        {true, false, Answer::No, true, false},
        {true, false, Answer::Cancel, false, false},
        {true, true, Answer::Yes, true, true},
        {true, true, Answer::No, true, false},
        {true, true, Answer::Cancel, false, false},
    };
    // n gives each case its own project file. SCOPED_TRACE shows n before the increment, which is
    // the zero-based case index, while the file name uses the incremented value.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const std::string path = MakeProject("m" + std::to_string(++n) + ".fat", 37, 37);
        // The protecting file system lives only for one pass of the loop. SetFileSystem(nullptr)
        // at the end of the pass detaches it before it is destroyed.
        WriteProtectingFileSystem protecting;
        if (c.readOnly) {
            protecting.protectedPaths = {path};
            SetFileSystem(&protecting);
        }
        auto doc = NewDoc();
        ASSERT_TRUE(doc->OpenPath(path));
        doc->SetModifiedFlag(c.modified);
        prompt.Clear();
        // An answer is queued only when the case expects a question.
        if (c.answer != 0)
            prompt.answers = {c.answer};
        host.saveAsPath = path + "-copy.fat";
        EXPECT_EQ(doc->SaveModified(), c.result);
        EXPECT_EQ(prompt.messages.size(), c.modified ? 1u : 0u);
        if (c.modified) {
            // A read-only project gets its own message with no title. A writable one is named by
            // the host's title, followed by "?".
            EXPECT_EQ(prompt.messages[0], c.readOnly
                                              ? LoadResString(StrId::DataWasChangedButNotSaved)
                                              : LoadResString(StrId::SaveChangesTo) + host.title + "?");
            // Both messages carry the Yes/No/Cancel buttons. Only the writable one is checked for
            // the exclamation icon.
            EXPECT_EQ(prompt.types[0] & Box::ButtonMask, unsigned(Box::YesNoCancel));
            if (!c.readOnly) {
                EXPECT_EQ(prompt.types[0] & Box::IconMask, unsigned(Box::IconExclamation));
            }
        }
        // Proof of a save is the "-copy.fat" file for a read-only project, or for a writable one
        // the file with its extension replaced, so m2.fat becomes m2.old.
        const std::string written = c.readOnly ? path + "-copy.fat"
                                               : fs::path(path).replace_extension(".old").string();
        EXPECT_EQ(fs::exists(written), c.saved);
        // The modified flag clears only when something was saved.
        EXPECT_EQ(doc->IsModified(), c.modified && !c.saved);
        SetFileSystem(nullptr);
    }
}

// With the project folder removed there is nowhere to write the temporary file. Answering Yes then
// makes SaveModified return false, and the document stays modified.
TEST_F(DocumentSettings, FailedSaveIsNotReportedAsSaved)
{
    InstallPlugin("Kanta37");
    const std::string path = MakeProject("a.fat", 37, 37);
    auto doc = NewDoc();
    ASSERT_TRUE(doc->OpenPath(path));
    doc->SetModifiedFlag(true);
    fs::remove_all(ProjectDir());  // nowhere to write the temporary file
    prompt.answers = {Answer::Yes};
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_TRUE(doc->IsModified());
}

// The first document is destroyed at the end of its block. A new document then reads back the
// project folder and the firmware file's folder, with its trailing slash and without the file
// name.
TEST_F(DocumentSettings, LastProjectFolderReachesTheUserStore)
{
    InstallPlugin("Kanta37");
    {
        auto doc = NewDoc();
        ASSERT_TRUE(doc->OpenPath(MakeProject("a.fat", 37, 37)));
        doc->SetLastFirmwarePath("/firmware/v2/fw.hex");
    }
    auto doc = NewDoc();
    EXPECT_EQ(doc->GetLastPathKonfig(), ProjectFolder());
    EXPECT_EQ(doc->GetLastPathFirmware(), "/firmware/v2/");
}

// MigrateSioPort makes entry 1 the panel interface at the config's baud and clears its Port,
// SioExtra and SioReserved. Protocol 33 moves to 7 data bits and even parity. Protocol 42 moves to
// no parity and asks one question, where Yes gives stop-bit code 2 and No gives 0. Other protocols
// keep their parity: 'o' as 1, '0' as 3, '1' as 4.
TEST_F(DocumentSettings, MigrateSioPort)
{
    InstallPlugin("Kanta37");
    struct Case {
        const char* name;
        uint8_t protocol;
        char parity;
        int answer;
        uint8_t dataBits, parityCode, stopBits;
        char parityAfter;
    };
    const Case cases[] = {
        // Stop bits in the serial layer's code: 0 one, 2 two.
        {"protocol 33", 33, 'n', 0, 7, 2, 0, 'e'},
        {"protocol 42, Yes", 42, 'e', Answer::Yes, 8, 0, 2, 'n'},
        {"protocol 42, No", 42, 'e', Answer::No, 8, 0, 0, 'n'},
        {"odd", 37, 'o', 0, 8, 1, 0, 'o'},
        {"space", 37, '0', 0, 8, 3, 0, '0'},
        {"mark", 37, '1', 0, 8, 4, 0, '1'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = NewDoc();
        DatenInterface& d = doc->Data();
        // The config record supplies the protocol, the parity and the baud of 9600 that the
        // migrated entry must take.
        ConfigRecord* cfg = d.GetConfigRecordForUpdate();
        cfg->Protocol = c.protocol;
        cfg->SIOparity = c.parity;
        cfg->SIObaud = 9600;
        CSio sio = d.GetSio();
        SioEntry e0 = sio.GetSioEntry(0);
        e0.Kind = 1;
        sio.SetSioEntry(0, e0);
        // Entries 0 and 1 both get kind 1. Entry 1 also gets nonzero Port, SioExtra and
        // SioReserved values, which the migration must clear.
        SioEntry e1 = sio.GetSioEntry(1);
        e1.Kind = 1;
        e1.Port = 7;
        e1.SioExtra = 9;
        e1.SioReserved = 5;
        sio.SetSioEntry(1, e1);
        d.SetSio(sio);
        // An answer is queued only for protocol 42, the case that asks.
        if (c.answer != 0)
            prompt.answers = {c.answer};
        prompt.Clear();
        doc->MigrateSioPort();
        SioEntry m = d.GetSio().GetSioEntry(1);
        EXPECT_EQ(m.Kind, CSio::PanelInterfaceKind);
        EXPECT_EQ(m.Baud, 9600u);
        EXPECT_EQ(m.DataBits, c.dataBits);
        EXPECT_EQ(m.Parity, c.parityCode);
        EXPECT_EQ(m.StopBits, c.stopBits);
        EXPECT_EQ(m.Port, 0u);
        EXPECT_EQ(m.SioExtra, 0u);
        EXPECT_EQ(m.SioReserved, 0);
        // The parity the entry now uses is written back into the config record as a letter.
        EXPECT_EQ(d.GetConfigRecord()->SIOparity, c.parityAfter);
        EXPECT_EQ(prompt.messages.size(), c.protocol == 42 ? 1u : 0u);
        // Migration alone never marks the document modified.
        EXPECT_FALSE(doc->IsModified());

        // A section that already has a panel interface stays as it is.
        CSio before = d.GetSio();
        doc->MigrateSioPort();
        EXPECT_TRUE(d.GetSio() == before);
    }
}

// The project is saved with an empty CSio. Opening it migrates entry 0 or 1 to the panel interface
// and still leaves the document unmodified.
TEST_F(DocumentSettings, OpenMigratesWithoutMarkingModified)
{
    InstallPlugin("Kanta37");
    const std::string path = MakeProject("a.fat", 37, 37, [](CDaten& daten) {
        DatenInterface& d = daten;
        CSio sio;
        d.SetSio(sio);
    });
    auto doc = NewDoc();
    ASSERT_TRUE(doc->OpenPath(path));
    CSio sio = doc->Data().GetSio();
    EXPECT_TRUE(sio.GetSioEntry(0).Kind == CSio::PanelInterfaceKind ||
                sio.GetSioEntry(1).Kind == CSio::PanelInterfaceKind);
    EXPECT_FALSE(doc->IsModified());
}

// ApplyEspaResult and AssignSystemAddressToTexts mark the document modified only when the data
// changes. Applying an unchanged copy leaves the flag clear, and the record's Ctrl2 takes the low
// five bits of m_flags.
TEST_F(DocumentSettings, EspaAndSystemAddressMarkModifiedOnlyOnChange)
{
    InstallPlugin("Kanta37");
    auto doc = NewDoc();
    // Text 0 gets IndexByte and AddressBytes[0] set to 1 before the project is written, so there
    // is a text for the later address assignment to act on.
    ASSERT_TRUE(doc->OpenPath(MakeProject("a.fat", 37, 37, [](CDaten& d) {
        DatenInterface& di = d;
        TextItem item = di.GetTextItem(0);
        item.Record.IndexByte = 1;
        item.Record.AddressBytes[0] = 1;
        di.SetTextItem(0, item);
    })));
    DatenInterface& d = doc->Data();

    CEspaKonfig copy = doc->EspaCopyForDialog();
    doc->ApplyEspaResult(copy);
    EXPECT_FALSE(doc->IsModified());
    copy.m_flags |= 0x04;  // only the record's byte 16 changes
    doc->ApplyEspaResult(copy);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(d.GetConfigRecord()->Ctrl2, copy.m_flags & 0x1F);

    doc->SetModifiedFlag(false);
    // Changing the system object through its pointer does not mark the document.
    // AssignSystemAddressToTexts does, giving text 0 system address 12. A second call that changes
    // nothing leaves the flag clear.
    CSystemOnyx* onyx = d.GetSystemOnyxPtr();
    onyx->SetAssignAddressToTexts(true);
    onyx->ClearPanelAddresses();
    onyx->AddPanelAddress(3, 12);
    ASSERT_GT(d.GetTextCount(), 0u);
    doc->AssignSystemAddressToTexts();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(d.GetTextItemPtr(0)->SystemAddress, 12);
    doc->SetModifiedFlag(false);
    doc->AssignSystemAddressToTexts();
    EXPECT_FALSE(doc->IsModified());
}

// Without a language plug-in, every code reads as the Unknown text with two hex digits. The first
// text asked for loads one module. Codes outside the catalogue's counts also fall back.
TEST_F(DocumentSettings, LanguageTexts)
{
    InstallPlugin("Kanta37");
    const std::string unknown2A = LoadResString(StrId::Unknown) + " (0x2A)";
    auto doc = NewDoc();
    // No language plug-in at all.
    EXPECT_EQ(doc->CodeText(0x2A), unknown2A);
    EXPECT_EQ(doc->GetTextInterface(), nullptr);

    InstallPlugin("LexorDE");
    InstallPlugin("LexorEN");
    const int before = DynamicLibrary::LoadedCount();
    EXPECT_EQ(doc->CodeText(47), "Gruppe");
    EXPECT_EQ(DynamicLibrary::LoadedCount(), before + 1);
    EXPECT_EQ(doc->CodeTextAlt(1), "Feueralarm");
    EXPECT_EQ(doc->CodeTextPlain(147), ":/");
    // Asked only within the catalogue's counts.
    EXPECT_EQ(doc->CodeText(0), LoadResString(StrId::Unknown) + " (0x00)");
    // 500 is 0x1F4, and only its low byte 0xF4 appears.
    EXPECT_EQ(doc->CodeText(500), LoadResString(StrId::Unknown) + " (0xF4)");
    EXPECT_EQ(doc->CodeTextAlt(5), LoadResString(StrId::Unknown) + " (0x05)");

    doc->SetLanguage(Cmd::LangEnglish, "EN", 2);
    // Right after the switch, the loaded count is back to its value before any text was asked for.
    // English texts come once asked.
    EXPECT_EQ(DynamicLibrary::LoadedCount(), before);
    EXPECT_TRUE(doc->Settings().Dirty);
    EXPECT_EQ(doc->CodeText(47), "Zone");
    EXPECT_TRUE(doc->IsCommandChecked(Cmd::LangEnglish));
    EXPECT_FALSE(doc->IsCommandChecked(Cmd::LangGerman));
}

// With the language modules as delivered (German and English), every
// language of the menu is taken; one whose module is missing is taken with
// one message that names the module, and it has no texts to give.
TEST_F(DocumentSettings, ALanguageWithoutItsTextModuleIsTakenAndSaysSo)
{
    InstallPlugin("LexorDE");
    InstallPlugin("LexorEN");
    const struct {
        int id;
        const char* code;
        int number;
        bool moduleThere;
    } cases[] = {
        {Cmd::LangFrench, "FR", 7, false},
        {Cmd::LangEnglish, "EN", 2, true},
        {Cmd::LangDutch, "NL", 3, false},
    };
    // One document serves all cases. Dirty is reset at the end of each pass, so every switch must
    // set it again.
    auto doc = NewDoc();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        prompt.Clear();
        doc->SetLanguage(c.id, c.code, c.number);
        EXPECT_TRUE(doc->Settings().Dirty);
        EXPECT_EQ(doc->GetLanguageCode(), c.code);
        EXPECT_EQ(doc->GetLanguageNumber(), c.number);
        EXPECT_EQ(doc->Settings().Language, c.code);
        EXPECT_TRUE(doc->IsCommandChecked(c.id));
        if (c.moduleThere) {
            EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
        } else {
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_TRUE(prompt.Shown(std::string("Lexor") + c.code + DynamicLibrary::Suffix()))
                << prompt.All();
        }
        EXPECT_EQ(doc->GetTextInterface() != nullptr, c.moduleThere);
        EXPECT_EQ(prompt.messages.size(), c.moduleThere ? 0u : 1u);  // texts asked for: no more messages
        doc->Settings().Dirty = false;
    }
}

// Both test modules load, and IsTextDllLoaded says so. Still, every lookup gives the Unknown text
// with the code in hex: 10 as 0x0A, 147 as 0x93.
TEST_F(DocumentSettings, MisbehavingCatalogsGiveTheFallback)
{
    InstallPlugin("LexorN1", KESTREL_TEST_PLUGIN_DIR);  // null texts
    InstallPlugin("LexorN2", KESTREL_TEST_PLUGIN_DIR);  // no catalogue
    for (const char* code : {"N1", "N2"}) {
        WriteIni(std::string("[Common]\r\nLanguage=") + code + "\r\n");
        auto doc = NewDoc();
        EXPECT_EQ(doc->CodeText(10), LoadResString(StrId::Unknown) + " (0x0A)") << code;
        EXPECT_EQ(doc->CodeTextAlt(3), LoadResString(StrId::Unknown) + " (0x03)") << code;
        EXPECT_EQ(doc->CodeTextPlain(147), LoadResString(StrId::Unknown) + " (0x93)") << code;
        EXPECT_TRUE(doc->IsTextDllLoaded()) << code;
    }
}

// The code comes from the settings file and reaches a module file name only when it is plain. EN
// loads with number 2. PL has no module. A path, an empty code, a nine-letter code and one with a
// space load nothing, and all of these give number 1.
TEST_F(DocumentSettings, LanguageCodeReachesAFileNameOnlyWhenPlain)
{
    InstallPlugin("LexorEN");
    // A module outside the program folder that an unchecked code would reach.
    // clang-format off
    const struct {
        const char* code;
        int number;
        bool loads;
    } cases[] = {
        {"EN", 2, true},        {"PL", 1, false},      {"../bin/LexorEN", 1, false},
        {"", 1, false},         {"ABCDEFGHI", 1, false}, {"E N", 1, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        WriteIni(std::string("[Common]\r\nLanguage=") + c.code + "\r\n");
        auto doc = NewDoc();
        EXPECT_EQ(doc->GetLanguageNumber(), c.number) << c.code;
        EXPECT_EQ(doc->GetTextInterface() != nullptr, c.loads) << c.code;
        EXPECT_EQ(doc->IsTextDllLoaded(), c.loads) << c.code;
    }
}

TEST_F(DocumentSettings, BuiltModulesCarryTheirVersion)
{
    // The program and our language modules carry the program's version; the
    // descriptor modules carry versions of their own.
    const std::string dll = DynamicLibrary::Suffix();
    // clang-format off
    const struct {
        std::string name;
        bool programVersion;
    } modules[] = {{KESTREL_PROGRAM_FILE, true}, {"LexorEN" + dll, true}, {"LexorDE" + dll, true},
                   {"Kanta37" + dll, false}};
    // clang-format on
    for (const auto& m : modules) {
        ModuleVersion v;
        // Each module is looked up in the build's bin folder and must exist with readable version
        // data. Only those marked with the program version are compared with KESTREL_VERSION.
        const std::string path = std::string(KESTREL_BIN_DIR) + "/" + m.name;
        ASSERT_TRUE(fs::exists(path)) << path;
        EXPECT_TRUE(ReadModuleVersion(path, v)) << m.name;
        if (m.programVersion) {
            EXPECT_EQ(FormatModuleVersion(v), KESTREL_VERSION) << m.name;
        }
    }
}
