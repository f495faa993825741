// The interpreter plug-in as the application uses it: loaded from the
// program folder with dlopen, called through IExportImport with the real
// project data of a loaded project.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "InterpreterSupport.h"
#include "model/ProjectLoad.h"
#include "platform/Prompt.h"
#include "support/RecordingPrompt.h"
#include "transfer/KdfEncoder.h"
#include "transfer/KdfParser.h"

namespace {

// Each test gets a new fixture: m_module loads Varnex37 when the fixture is constructed, SetUp
// resolves the create and delete functions and takes the instance, and TearDown deletes it, so no
// test starts with an instance left by another. A failing ASSERT in SetUp ends the test before its
// body, showing the module's path.
class Interpreter : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module.Loaded()) << m_module.Path();
        m_exemplar = reinterpret_cast<ExemplarFunction>(m_module.Symbol(kExemplarSymbol));
        m_loesche = reinterpret_cast<LoescheExemplarFunction>(m_module.Symbol(kLoescheExemplarSymbol));
        ASSERT_NE(m_exemplar, nullptr);
        ASSERT_NE(m_loesche, nullptr);
        m_interpreter = m_exemplar();
        ASSERT_NE(m_interpreter, nullptr);
    }
    // Runs whenever SetUp resolved the delete function, also after a failed test;
    // ExemplarLifecycle shows that a delete with no instance left does nothing.
    void TearDown() override
    {
        if (m_loesche != nullptr)
            m_loesche();
    }

    // Export into a freshly prepared image.
    std::unique_ptr<KdfImage> Export(CDaten& data)
    {
        // The image is prepared as the download prepares it, so the interpreter fills records that
        // already exist. EXPECT rather than ASSERT lets a failed export still return the image to
        // the checks that follow.
        auto image = std::make_unique<KdfImage>();
        PrepareImage(*image, data);
        EXPECT_TRUE(m_interpreter->Export(image.get(), &data));
        return image;
    }

    std::vector<uint8_t> Encode(KdfImage& image)
    {
        KdfEncodedImage out;
        // Returns only the encoded bytes; the tests read their first two bytes as the length of
        // the header part they hand to KdfParser.
        EXPECT_TRUE(BuildKdfImage(image, false, out));
        return out.image;
    }

    // Import as the read-back does: buffers sized before, cut at NUL after.
    void Import(CDaten& data, KdfImage& image)
    {
        // The comment buffer gets 80 NULs per info record, so 3 records give 240 bytes, and each
        // idle line gets 20. After import each string is cut at its first NUL, so a 200-character
        // comment comes back with 200 characters and an image without info records leaves an empty
        // comment.
        data.SetDescriptor(&Descriptor37());
        *data.GetCommentPtr() = std::string(80 * image.m_infos.size(), '\0');
        *data.GetIdleLine1Ptr() = std::string(20, '\0');
        *data.GetIdleLine2Ptr() = std::string(20, '\0');
        EXPECT_TRUE(m_interpreter->Import(&data, &image));
        for (std::string* s : {data.GetCommentPtr(), data.GetIdleLine1Ptr(), data.GetIdleLine2Ptr()})
            s->resize(strnlen(s->c_str(), s->size()));
    }

    // Constructed with the fixture, before SetUp checks that it loaded.
    LoadedModule m_module{"Varnex37"};
    ExemplarFunction m_exemplar = nullptr;
    LoescheExemplarFunction m_loesche = nullptr;
    IExportImport* m_interpreter = nullptr;
};

// Gives an idle line as the image carries it: padded with spaces or cut to 20, then ended at a
// NUL. "Ready" becomes "Ready" and 15 spaces; a 25-character line keeps its first 20.
std::string Pad20(std::string s)
{
    s.resize(20, ' ');
    return s.substr(0, strnlen(s.c_str(), 20));
}

// One text as compared: the raw bytes of its record, its entry type and its system address;
// operator< orders these for std::multiset.
struct TextKey {
    std::vector<uint8_t> record;
    uint16_t type;
    uint8_t systemAddress;
    bool operator<(const TextKey& o) const
    {
        return std::tie(record, type, systemAddress) < std::tie(o.record, o.type, o.systemAddress);
    }
    bool operator==(const TextKey&) const = default;
};

// True for the five entry types that CarriedTexts keeps as the type when they appear in address
// byte 4.
bool Standard(uint16_t t)
{
    return t == 199 || t == 226 || t == 242 || t == 243 || t == 244;
}

// The texts of a project as the image carries them: address byte 5 is not
// carried, an address byte 4 above 166 travels as the entry type, and texts
// get the system address when the project says so.
std::multiset<TextKey> CarriedTexts(CDaten& d, bool normalise)
{
    // normalise is set for the exported project and not for the imported one, so only the expected
    // side is rewritten into the form the image gives back. A multiset compares the texts without
    // their order, since the export sorts them, and still counts duplicates.
    std::multiset<TextKey> set;
    DeviceTextRecord def;
    d.GetDefaultTextRecord(&def);
    const CSystemOnyx& onyx = *d.GetSystemOnyxPtr();
    // Texts take the single panel's system address when there is exactly one panel address, and
    // the project's system address otherwise.
    uint8_t textAddress = uint8_t(onyx.GetSystemAddress());
    if (onyx.GetPanelAddressCount() == 1)
        textAddress = uint8_t(onyx.GetPanelAddress(0).systemAddress);
    for (uint32_t i = 0; i < d.GetTextCount(); ++i) {
        const TextItem item = d.GetTextItem(i);
        DeviceTextRecord r = item.Record;
        uint16_t type = item.EntryType;
        uint8_t address = item.SystemAddress;
        if (normalise) {
            r.AddressBytes[4] = def.AddressBytes[4];
            // Above 166 a standard byte becomes the entry type and the byte is cleared; any other
            // byte gives type 199 and stays, so byte 243 gives type 243 and byte 0, while byte 200
            // gives type 199 and byte 200, as the third case of TextRecordConversionBothWays
            // shows.
            if (r.AddressBytes[3] > 166) {
                type = Standard(r.AddressBytes[3]) ? r.AddressBytes[3] : 199;
                if (Standard(r.AddressBytes[3]))
                    r.AddressBytes[3] = 0;
            }
            if (onyx.GetAssignAddressToTexts())
                address = textAddress;
        }
        // The record is compared as raw bytes, so every byte of the DeviceTextRecord must match.
        const auto* b = reinterpret_cast<const uint8_t*>(&r);
        set.insert({std::vector<uint8_t>(b, b + sizeof r), type, address});
    }
    return set;
}

// Compares an imported project with the one exported, on every field the
// image carries.
void ExpectCarriedFieldsEqual(CDaten& p, CDaten& q)
{
    // p is the exported project and q the imported one; only the first 63 bytes of the config
    // record are compared.
    EXPECT_EQ(0, std::memcmp(p.GetConfigRecord(), q.GetConfigRecord(), 63));
    EXPECT_EQ(q.GetCodeProtocol(), p.GetConfigRecord()->Protocol);
    for (uint8_t i = 0; i < 16; ++i) {
        const CodeEntry a = p.GetCodeEntry(i);
        const CodeEntry b = q.GetCodeEntry(i);
        // Numeric fields are compared masked to the width the image gives them, 16 bits for panel
        // codes and 8 for internal codes and flags, so a panel code of 0x1ABCD would come back as
        // 0xABCD.
        EXPECT_EQ(b.PanelCode, a.PanelCode & 0xFFFF) << int(i);
        EXPECT_EQ(b.InternalCode, a.InternalCode & 0xFF) << int(i);
        EXPECT_EQ(b.CodeFlags, a.CodeFlags & 0xFF) << int(i);
        EXPECT_EQ(b.LedNumber, 0) << "the download image carries no LED";
        EXPECT_EQ(b.CodeExtra, 0);
    }
    EXPECT_EQ(q.GetComment(), p.GetComment());

    const CSystemOnyx& a = *p.GetSystemOnyxPtr();
    const CSystemOnyx& b = *q.GetSystemOnyxPtr();
    EXPECT_EQ(b.GetShowSystemAddress(), a.GetShowSystemAddress());
    EXPECT_EQ(b.GetAssignAddressToTexts(), a.GetAssignAddressToTexts());
    EXPECT_EQ(b.GetLeadingZeros(), a.GetLeadingZeros());
    EXPECT_EQ(b.GetNoRepresentationTakeover(), a.GetNoRepresentationTakeover());
    // System address, panel count and digits are masked to 8 bits, panel ids and panel system
    // addresses to 16.
    EXPECT_EQ(b.GetSystemAddress(), a.GetSystemAddress() & 0xFF);
    EXPECT_EQ(b.GetPanelCount(), a.GetPanelCount() & 0xFF);
    int32_t a1, a2, a3, b1, b2, b3;
    a.GetDigits(a1, a2, a3);
    b.GetDigits(b1, b2, b3);
    EXPECT_EQ(std::tie(b1, b2, b3), std::make_tuple(a1 & 0xFF, a2 & 0xFF, a3 & 0xFF));
    EXPECT_EQ(b.GetFbfOption().ToInteger(), a.GetFbfOption().ToInteger());
    ASSERT_EQ(b.GetPanelAddressCount(), a.GetPanelAddressCount());
    for (size_t i = 0; i < a.GetPanelAddressCount(); ++i) {
        EXPECT_EQ(b.GetPanelAddress(i).firePanelId, a.GetPanelAddress(i).firePanelId & 0xFFFF);
        EXPECT_EQ(b.GetPanelAddress(i).systemAddress, a.GetPanelAddress(i).systemAddress & 0xFFFF);
    }

    EXPECT_TRUE(q.GetSupervision() == p.GetSupervision());
    EXPECT_TRUE(q.GetOutputs() == p.GetOutputs());
    EXPECT_TRUE(q.GetSio() == p.GetSio());
    EXPECT_TRUE(q.GetEspaPtr()->SameValues(*p.GetEspaPtr()));
    // A non-empty logo comes back as 768 bytes, zero-filled after the project's bytes; an empty
    // one stays empty.
    std::vector<uint8_t> logo = p.GetLogoPtr()->m_bytes;
    if (!logo.empty())
        logo.resize(768, 0);
    EXPECT_EQ(q.GetLogoPtr()->m_bytes, logo);

    // GSM: the numbers' codes regrouped by three, in order.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> expected;
    // Builds the entries the import should give: each non-empty number's codes other than 0xFF, in
    // order, in groups of at most three per entry. A number with codes 1 to 5 gives one entry with
    // 1, 2, 3 and one with 4, 5; consecutive entries with the same number fill the open group
    // first.
    for (uint32_t n = 0; n < p.GetGsmEntryCount(); ++n) {
        const GsmEntry e = p.GetGsmEntry(uint8_t(n));
        const std::string number(e.PhoneNumber, strnlen(e.PhoneNumber, sizeof e.PhoneNumber));
        if (number.empty())
            continue;
        for (uint8_t c : e.EventCodes) {
            if (c == 0xFF)
                continue;
            if (expected.empty() || expected.back().first != number || expected.back().second.size() == 3)
                expected.push_back({number, {}});
            expected.back().second.push_back(c);
        }
    }
    ASSERT_EQ(q.GetGsmEntryCount(), expected.size());
    for (size_t n = 0; n < expected.size(); ++n) {
        const GsmEntry e = q.GetGsmEntry(uint8_t(n));
        EXPECT_EQ(std::string(e.PhoneNumber), expected[n].first);
        // The imported codes run up to the first 0xFF within the 8 slots.
        std::vector<uint8_t> codes(e.EventCodes, std::find(e.EventCodes, e.EventCodes + 8, 0xFF));
        EXPECT_EQ(codes, expected[n].second);
    }
    EXPECT_EQ(q.GetGsmPin(), p.GetGsmPin());
    EXPECT_EQ(q.GetSmsCentre(), p.GetSmsCentre());

    // Idle lines come back padded or cut to 20 characters, the form Pad20 gives the exported ones.
    EXPECT_EQ(q.GetIdleLine1(), Pad20(p.GetIdleLine1()));
    EXPECT_EQ(q.GetIdleLine2(), Pad20(p.GetIdleLine2()));
    EXPECT_EQ(q.GetTextCount(), p.GetTextCount());
    EXPECT_TRUE(CarriedTexts(q, false) == CarriedTexts(p, true)) << "texts differ as a set";
}

}

// Besides the value behind kVersionSymbol, which must be 1, none of the three internal C++ symbol
// names below may resolve in the module.
TEST_F(Interpreter, ExportsOnlyItsThreeSymbols)
{
    const auto* version = static_cast<const int32_t*>(m_module.Symbol(kVersionSymbol));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(*version, 1);
    EXPECT_EQ(m_module.Symbol("_Z16FindProtocolNamet"), nullptr);
    EXPECT_EQ(m_module.Symbol("_ZN23ExportImportInterpreter10_exemplarE"), nullptr);
    EXPECT_EQ(m_module.Symbol("_ZN6CDaten15LoadAllSectionsEv"), nullptr);
}

// While an instance exists the create function returns it again; deleting twice does no harm, and
// a new instance exports an empty project into an empty image. TearDown deletes this second
// instance.
TEST_F(Interpreter, ExemplarLifecycle)
{
    EXPECT_EQ(m_exemplar(), m_interpreter);
    m_loesche();
    m_loesche();  // none left: nothing happens
    IExportImport* again = m_exemplar();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(m_exemplar(), again);
    CDaten data;
    KdfImage image;
    EXPECT_TRUE(again->Export(&image, &data));
}

TEST_F(Interpreter, ImportOfExportKeepsEveryCarriedFieldOfLoadedProjects)
{
    // A fixed seed makes the 200 random projects the same on every run, so a failing round can be
    // rerun.
    std::mt19937 rng(7102);
    TempDir dir;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CDaten source;
        FillRandomProject(rng, source);
        CDaten project;
        // Saving and loading gives the project as a loaded file produces it, which is what the
        // export meets in the program.
        ASSERT_TRUE(SaveAndLoad(source, project, dir / "p.fat"));

        // Download side: export, encode. Read-back side: parse, PC characters, import.
        std::unique_ptr<KdfImage> exported = Export(project);
        const std::vector<uint8_t> bytes = Encode(*exported);
        // The first two bytes give the header length; the parser takes the header and the rest as
        // two parts.
        const size_t h = GetLe16(bytes.data());
        RecordingPrompt prompt;
        KdfParser parser(bytes.data(), h, bytes.data() + h, bytes.size() - h, prompt);
        std::unique_ptr<KdfImage> parsed = parser.Parse();
        ASSERT_TRUE(parsed) << prompt.All();
        // Any message from the parser fails the round even when parsing succeeded.
        EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
        // Characters are converted to the PC set before import, as the read-back does.
        parsed->TextsToPcChars();
        CDaten imported;
        Import(imported, *parsed);
        ExpectCarriedFieldsEqual(project, imported);

        // Exporting the imported project must give exactly the first bytes, so no carried field is
        // lost or changed on the way back.
        std::unique_ptr<KdfImage> again = Export(imported);
        EXPECT_EQ(Encode(*again), bytes) << "export(import(export(p))) differs from export(p)";
    }
}

TEST_F(Interpreter, ExportArrangesTextRecords)
{
    // Texts are added for zones 3, 1 and 2 in that order, with address byte 4 set to 4.
    CDaten data;
    data.SetDescriptor(&Descriptor37());
    data.GetConfigRecordForUpdate()->Protocol = 37;
    for (uint8_t zone : {3, 1, 2}) {
        DeviceTextRecord r = DefaultTextRecord();
        r.AddressBytes[0] = zone;
        r.AddressBytes[3] = 4;
        TextItem item = BuildTextItem(r, Descriptor37());
        item.EntryType = TextEntryZone;
        item.SystemAddress = 0;
        data.SetTextItem(data.GetTextCount(), item);
    }
    data.SetIdleLine1("Ready");
    data.SetIdleLine2("1234567890123456789012345");
    std::unique_ptr<KdfImage> image = Export(data);
    // The three texts plus the protocol-name record first and the idle-text record last give 5
    // records; the texts come sorted by address, zone 1 at position 1 and zone 3 at position 3.
    ASSERT_EQ(image->m_texts.size(), 5u);
    const std::vector<uint16_t> types = {198, 199, 199, 199, 200};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(uint16_t(image->m_texts[i].entryType), types[i]) << i;
    // Address bytes 1 to 3 form the 24-bit address value with byte 1 on top, so zone 1 gives
    // 0x010000; address byte 4 becomes the sub number.
    EXPECT_EQ(uint32_t(image->m_texts[1].addressValue), 0x010000u);
    EXPECT_EQ(uint32_t(image->m_texts[3].addressValue), 0x030000u);
    EXPECT_EQ(image->m_texts[1].subNumber, 4);

    const TKDText& name = image->m_texts[0];
    // The name record's first line is the protocol's name padded to 20 with spaces, and its second
    // line is all NULs.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.line1), 20), "tyco EXPERT         ");
    EXPECT_EQ(name.indexByte, 0xFE);
    EXPECT_EQ(name.line1Mode, 1);
    EXPECT_EQ(name.line2Flag, 0);
    EXPECT_TRUE(std::all_of(name.line2, name.line2 + 20, [](uint8_t c) { return c == 0; }));

    const TKDText& idle = image->m_texts[4];
    // Idle lines are padded with spaces to 20, and the 25-character second line is cut to its
    // first 20.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(idle.line1), 20), "Ready               ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(idle.line2), 20), "12345678901234567890");
    EXPECT_EQ(idle.indexByte, 0xFE);
    EXPECT_EQ(idle.line1Mode, 1);
    EXPECT_EQ(idle.line2Flag, 1);
}

// Protocol 51 gets no name, yet the name record still comes first, with a first line of NULs;
// protocol 0 has a name of its own.
TEST_F(Interpreter, ProtocolNameOnlyForKnownProtocols)
{
    CDaten data;
    data.GetConfigRecordForUpdate()->Protocol = 51;
    std::unique_ptr<KdfImage> image = Export(data);
    const TKDText& name = image->m_texts[0];
    ASSERT_EQ(uint16_t(name.entryType), 198);
    EXPECT_TRUE(std::all_of(name.line1, name.line1 + 20, [](uint8_t c) { return c == 0; }));

    data.GetConfigRecordForUpdate()->Protocol = 0;
    image = Export(data);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->m_texts[0].line1), 20),
              "     Novar  TTY     ");
}

// With texts taking the address and one panel address given, each text takes that panel's system
// address 12, not the system address 3. The count runs over all text records, so exactly three
// means the name and idle records don't take it.
TEST_F(Interpreter, TextsTakeTheSinglePanelSystemAddress)
{
    CDaten data;
    CSystemOnyx onyx;
    onyx.SetAssignAddressToTexts(true);
    onyx.SetSystemAddress(3);
    onyx.AddPanelAddress(5, 12);
    data.SetSystemOnyx(onyx);
    for (int i = 0; i < 3; ++i)
        data.SetTextItem(data.GetTextCount(), BuildTextItem(DefaultTextRecord(), Descriptor37()));
    std::unique_ptr<KdfImage> image = Export(data);
    int withTwelve = 0;
    for (const TKDText& t : image->m_texts)
        withTwelve += t.systemAddress == 12;
    EXPECT_EQ(withTwelve, 3);
    // The panel address also goes out as one system-address record.
    ASSERT_EQ(image->m_sysAddresses.size(), 1u);
    EXPECT_EQ(image->m_sysAddresses[0].panelId, 5);
    EXPECT_EQ(image->m_sysAddresses[0].systemAddress, 12);
}

TEST_F(Interpreter, CommentBlocksGsmRecordsAndShortLogo)
{
    CDaten data;
    // A 200-character comment is split into 80-byte info records of 80, 80 and 40 characters.
    data.SetComment(std::string(80, 'a') + std::string(80, 'b') + std::string(40, 'c'));
    GsmEntry e = CDNet::EmptyEntry();
    std::strcpy(e.PhoneNumber, "+4930123");
    e.EventCodes[0] = 3;
    e.EventCodes[2] = 7;
    data.SetGsmEntry(0, e);
    CLogoImage logo;
    logo.m_bytes.assign(10, 0x5A);
    data.SetLogo(logo);
    std::unique_ptr<KdfImage> image = Export(data);

    ASSERT_EQ(image->m_infos.size(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->m_infos[0].text)), std::string(80, 'a'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->m_infos[2].text)), std::string(40, 'c'));

    // The first two GSM records carry code 0xFF with kinds 2 and 1, the kinds
    // ImportRegroupsGsmRecords reads as SMS centre and PIN; each code of the number then gets a
    // record of kind 0 with the number as text.
    ASSERT_EQ(image->m_gsm.size(), 4u);
    EXPECT_EQ(image->m_gsm[0].code, 0xFF);
    EXPECT_EQ(image->m_gsm[0].kind, 2u);
    EXPECT_EQ(image->m_gsm[1].kind, 1u);
    // The entry's codes sit in slots 0 and 2; they come out as consecutive records, 3 then 7.
    EXPECT_EQ(image->m_gsm[2].code, 3);
    EXPECT_EQ(image->m_gsm[3].code, 7);
    EXPECT_EQ(image->m_gsm[3].kind, 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(image->m_gsm[3].text), "+4930123");

    // A 10-byte logo fills the first 10 bytes of the 768-byte record.
    const TKDLogo& rec = image->m_logos[0];
    EXPECT_EQ(rec.logo[9], 0x5A);
    EXPECT_TRUE(std::all_of(rec.logo + 10, rec.logo + 768, [](uint8_t c) { return c == 0; }))
        << "a short logo is followed by zeros, not by the built-in picture";
}

// The image offers 2 text, 1 GSM and 1 info record while the project has 5 texts, 8 codes on one
// number and 500 comment characters; the export fills only these and adds none of their kind,
// while output, serial-interface and ESPA records are added.
TEST_F(Interpreter, ExportStopsAtTheRecordsThatExist)
{
    CDaten data;
    for (int i = 0; i < 5; ++i)
        data.SetTextItem(data.GetTextCount(), BuildTextItem(DefaultTextRecord(), Descriptor37()));
    GsmEntry e = CDNet::EmptyEntry();
    std::strcpy(e.PhoneNumber, "123");
    std::fill(e.EventCodes, e.EventCodes + 8, 1);
    data.SetGsmEntry(0, e);
    data.SetComment(std::string(500, 'x'));
    KdfImage image;
    image.InitHeader();
    image.AddRecord<TKDText>();
    image.AddRecord<TKDText>();
    image.AddRecord<TKDGSM>();
    image.AddRecord<TKDInfo>();
    EXPECT_TRUE(m_interpreter->Export(&image, &data));
    EXPECT_EQ(image.m_texts.size(), 2u);
    EXPECT_EQ(image.m_gsm.size(), 1u);
    EXPECT_EQ(image.m_infos.size(), 1u);
    EXPECT_EQ(image.m_outputs.size(), 3u) << "outputs, serial interfaces and ESPA are added";
    EXPECT_EQ(image.m_sios.size(), 2u);
    EXPECT_EQ(image.m_espa.size(), 1u);
}

namespace {

// strncpy copies the text into the record's text field, up to its full size.
TKDGSM GsmRecord(uint16_t code, uint32_t kind, const char* text)
{
    TKDGSM r;
    r.code = code;
    r.kind = kind;
    std::strncpy(reinterpret_cast<char*>(r.text), text, sizeof r.text);
    return r;
}

}

// Kind 1 becomes the PIN and kind 2 the SMS centre, whose leading x is dropped and which ends at
// the space. Two identical records for 555 give one code, the five codes of "+12 345" become
// entries of three and two under "+12", the record for "abc" gives no entry, and code 0x1FF leaves
// 0xFF in the first slot for 777.
TEST_F(Interpreter, ImportRegroupsGsmRecords)
{
    KdfImage image;
    image.m_gsm.push_back(GsmRecord(0xFF, 1, "1234"));
    image.m_gsm.push_back(GsmRecord(0xFF, 2, "x49 171"));
    image.m_gsm.push_back(GsmRecord(5, 0, "555"));
    image.m_gsm.push_back(GsmRecord(5, 0, "555"));
    for (uint16_t c = 1; c <= 5; ++c)
        image.m_gsm.push_back(GsmRecord(c, 0, "+12 345"));
    image.m_gsm.push_back(GsmRecord(9, 0, "abc"));
    image.m_gsm.push_back(GsmRecord(0x1FF, 0, "777"));
    CDaten data;
    Import(data, image);
    EXPECT_EQ(data.GetGsmPin(), "1234");
    EXPECT_EQ(data.GetSmsCentre(), "49") << "a first character that is no digit or '+' is dropped";
    ASSERT_EQ(data.GetGsmEntryCount(), 4u);
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> expected = {
        {"555", {5}}, {"+12", {1, 2, 3}}, {"+12", {4, 5}}, {"777", {0xFF}}};
    for (size_t n = 0; n < expected.size(); ++n) {
        const GsmEntry e = data.GetGsmEntry(uint8_t(n));
        EXPECT_EQ(std::string(e.PhoneNumber), expected[n].first) << n;
        EXPECT_EQ(std::vector<uint8_t>(e.EventCodes, e.EventCodes + expected[n].second.size()),
                  expected[n].second)
            << n;
    }

    // More numbers than entry indices: the first 256 entries stay intact.
    KdfImage many;
    // 300 numbers of one code each exceed the 256 entry indices; the import keeps entries 0 to
    // 255, numbers 1000 to 1255.
    for (int n = 0; n < 300; ++n)
        many.m_gsm.push_back(GsmRecord(1, 0, std::to_string(1000 + n).c_str()));
    CDaten manyData;
    Import(manyData, many);
    ASSERT_EQ(manyData.GetGsmEntryCount(), 256u);
    EXPECT_STREQ(manyData.GetGsmEntry(0).PhoneNumber, "1000");
    EXPECT_STREQ(manyData.GetGsmEntry(255).PhoneNumber, "1255");
}

TEST_F(Interpreter, ImportOfCodesCommentAndSpecialTexts)
{
    CDaten data;
    // LED entry 7 holds the bytes 0x12, 0x34, so a code record with those LED bytes gets LedNumber
    // 7 on import; FF FF and the unmatched pair 0x55, 0x66 give 0.
    data.SetLedEntry(7, LedEntry{0x12, 0x34, 'r'});
    KdfImage image;
    // Byte 7 of the general config carries the protocol, which the import passes on as code
    // protocol 37.
    image.m_general.config[7] = 37;
    const uint8_t leds[][2] = {{0x12, 0x34}, {0xFF, 0xFF}, {0x55, 0x66}};
    for (const auto& led : leds) {
        TKDCode& c = image.AddRecord<TKDCode>();
        c.panelCode = 0x1234;
        c.led[0] = led[0];
        c.led[1] = led[1];
        // The fifth byte comes back as CodeExtra.
        c.fifth = 9;
    }
    // Detectors 200 and 198 carry the types of the idle-text and protocol-name
    // records; they stay texts, whatever their place.
    TKDText& detector200 = image.AddRecord<TKDText>();
    detector200.entryType = 200;
    detector200.addressValue = 0x000001;
    std::memcpy(detector200.line1, "Detector 200        ", 20);
    TKDText& idle = image.AddRecord<TKDText>();
    idle.entryType = 200;
    idle.indexByte = 0xFE;
    std::memcpy(idle.line1, "Idle one            ", 20);
    std::memcpy(idle.line2, "Idle two            ", 20);
    TKDText& name = image.AddRecord<TKDText>();
    name.entryType = 198;
    name.indexByte = 0xFE;
    TKDText& zone = image.AddRecord<TKDText>();
    zone.entryType = 199;
    zone.addressValue = 0x010203;
    zone.subNumber = 5;
    TKDText& detector198 = image.AddRecord<TKDText>();
    detector198.entryType = 198;
    detector198.addressValue = 0x000002;
    // Of the five text records, only the two with index byte 0xFE become idle lines and protocol
    // name. The other three stay texts in image order, their address value split into address
    // bytes 1 to 3, with entry type 200 or 198 going back into address byte 4, or sub number 5 for
    // the type-199 zone.
    Import(data, image);

    EXPECT_EQ(data.GetCodeEntry(0).LedNumber, 7);
    EXPECT_EQ(data.GetCodeEntry(1).LedNumber, 0) << "FF FF means no LED";
    EXPECT_EQ(data.GetCodeEntry(2).LedNumber, 0);
    EXPECT_EQ(data.GetCodeEntry(0).PanelCode, 0x1234);
    EXPECT_EQ(data.GetCodeEntry(0).CodeExtra, 9);
    EXPECT_EQ(data.GetCodeProtocol(), 37);
    EXPECT_EQ(data.GetComment(), "") << "no comment records, no comment";
    EXPECT_EQ(data.GetIdleLine1(), "Idle one            ");
    EXPECT_EQ(data.GetIdleLine2(), "Idle two            ");
    ASSERT_EQ(data.GetTextCount(), 3u);
    const TextItem item = data.GetTextItem(1);
    EXPECT_EQ(item.Record.AddressBytes[0], 1);
    EXPECT_EQ(item.Record.AddressBytes[1], 2);
    EXPECT_EQ(item.Record.AddressBytes[2], 3);
    EXPECT_EQ(item.Record.AddressBytes[3], 5);
    const TextItem d200 = data.GetTextItem(0);
    EXPECT_EQ(d200.Record.AddressBytes[2], 1);
    EXPECT_EQ(d200.Record.AddressBytes[3], 200);
    EXPECT_EQ(0, std::memcmp(d200.Record.Line1, "Detector 200", 12));
    const TextItem d198 = data.GetTextItem(2);
    EXPECT_EQ(d198.Record.AddressBytes[2], 2);
    EXPECT_EQ(d198.Record.AddressBytes[3], 198);

    // An image with one record of each type takes it as such, whatever its form.
    KdfImage plain;
    // With just one record of type 200 and one of 198, both are taken as idle text and protocol
    // name even without index byte 0xFE and with an address, leaving no texts.
    TKDText& onlyIdle = plain.AddRecord<TKDText>();
    onlyIdle.entryType = 200;
    onlyIdle.addressValue = 7;
    std::memcpy(onlyIdle.line1, "Device idle         ", 20);
    plain.AddRecord<TKDText>().entryType = 198;
    CDaten other;
    Import(other, plain);
    EXPECT_EQ(other.GetIdleLine1(), "Device idle         ");
    EXPECT_EQ(other.GetTextCount(), 0u);
}

// Converts single text items to records and back through the interpreter's own entry points; both
// calls return their first argument.
TEST_F(Interpreter, TextRecordConversionBothWays)
{
    CDaten data;
    data.SetDescriptor(&Descriptor37());
    struct Case {
        uint8_t b1, b2, b3, b4;
        uint16_t itemType;
        uint32_t value;
        uint16_t sub, recordType;
        uint8_t backB4;
        uint16_t backType;
    };
    // Each case gives the address bytes and item type, then the record's address value, sub number
    // and type, then address byte 4 and type read back. Bytes 0x01, 0x02, 0x03 give 0x010203; byte
    // 4 up to 166 goes out as the sub number with the item's type, while 200 goes out as the
    // record type with sub number 0 and comes back as byte 4 with type 199.
    const Case cases[] = {
        {0x01, 0x02, 0x03, 5, 199, 0x010203, 5, 199, 5, 199},
        {0x01, 0x02, 0x03, 5, 243, 0x010203, 5, 243, 5, 243},
        {0x00, 0x00, 0x07, 200, 199, 0x000007, 0, 200, 200, 199},
        {0xFF, 0xFF, 0xFF, 166, 244, 0xFFFFFF, 166, 244, 166, 244},
    };
    for (const Case& c : cases) {
        DeviceTextRecord r = DefaultTextRecord();
        r.IndexByte = 0x42;
        r.AddressBytes[0] = c.b1;
        r.AddressBytes[1] = c.b2;
        r.AddressBytes[2] = c.b3;
        r.AddressBytes[3] = c.b4;
        std::memcpy(r.Line1, "Line one            ", 20);
        TextItem item = BuildTextItem(r, Descriptor37());
        item.EntryType = c.itemType;
        TKDTextBytes rec;
        EXPECT_EQ(m_interpreter->ToKdfTextRecord(&rec, &item, &data), &rec);
        EXPECT_EQ(rec.indexByte, 0x42);
        EXPECT_EQ(uint32_t(rec.addressValue), c.value);
        EXPECT_EQ(uint16_t(rec.subNumber), c.sub);
        EXPECT_EQ(uint16_t(rec.entryType), c.recordType);
        EXPECT_EQ(0, std::memcmp(rec.line1, "Line one", 8));

        TextItem back;
        EXPECT_EQ(m_interpreter->FromKdfTextRecord(&back, &rec, &data), &back);
        EXPECT_EQ(back.Record.AddressBytes[0], c.b1);
        EXPECT_EQ(back.Record.AddressBytes[1], c.b2);
        EXPECT_EQ(back.Record.AddressBytes[2], c.b3);
        EXPECT_EQ(back.Record.AddressBytes[3], c.backB4);
        EXPECT_EQ(back.EntryType, c.backType);
        EXPECT_EQ(back.Record.IndexByte, 0x42);
        EXPECT_EQ(0, std::memcmp(back.Record.Line1, r.Line1, 20));
    }
}

namespace {

// Reads the whole file; a file that can't be opened gives an empty vector, which
// ExampleProjectConvertsBothWays asserts against.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both paths lie under the source tree, so the example files are read from there and, when written
// anew, written there.
const std::string kExampleProject = std::string(KESTREL_SOURCE_DIR) + "/tests/plugins/data/Example37.fat";
const std::string kExampleImage = std::string(KESTREL_SOURCE_DIR) + "/tests/plugins/data/Example37.kdf";

}

// The example project and its image, byte for byte. KESTREL_WRITE_GOLDEN=1
// writes both files anew from FillExampleProject.
TEST_F(Interpreter, ExampleProjectConvertsBothWays)
{
    // With the variable set, the example project is saved, reloaded and exported and the image
    // written, before the same checks run against the new files.
    if (std::getenv("KESTREL_WRITE_GOLDEN") != nullptr) {
        CDaten source;
        FillExampleProject(source);
        source.SetDescriptor(&Descriptor37());
        ASSERT_TRUE(source.SaveProject(kExampleProject));
        source.CloseProjectFile();
        CDaten loaded;
        ASSERT_TRUE(LoadProjectFile(loaded, kExampleProject, Descriptor37()));
        const std::vector<uint8_t> bytes = Encode(*Export(loaded));
        std::ofstream(kExampleImage, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    CDaten project;
    ASSERT_TRUE(LoadProjectFile(project, kExampleProject, Descriptor37()));
    // All six zone texts of FillExampleProject must be in the loaded project.
    ASSERT_EQ(project.GetTextCount(), 6u);

    const std::vector<uint8_t> golden = ReadFile(kExampleImage);
    ASSERT_FALSE(golden.empty());
    // The export of the loaded project must match the stored image byte for byte.
    EXPECT_EQ(Encode(*Export(project)), golden);

    // The stored image is then read back as in the random round trip, and the imported project
    // must carry the same fields and export to the same bytes.
    const size_t h = GetLe16(golden.data());
    RecordingPrompt prompt;
    KdfParser parser(golden.data(), h, golden.data() + h, golden.size() - h, prompt);
    std::unique_ptr<KdfImage> parsed = parser.Parse();
    ASSERT_TRUE(parsed) << prompt.All();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.All();
    parsed->TextsToPcChars();
    CDaten imported;
    Import(imported, *parsed);
    ExpectCarriedFieldsEqual(project, imported);
    EXPECT_EQ(Encode(*Export(imported)), golden);
}
