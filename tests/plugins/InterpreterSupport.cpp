/*
 * Builds what the interpreter tests share: a protocol-37 descriptor read once from the Kanta37
 * module, a download image laid out before the interpreter fills it, and projects filled either
 * from a random generator or with fixed example data. Both fillers write only through the CDaten
 * setters, so the data passes through the model's own code. SaveAndLoad then writes a filled
 * project to a file and reads it into another CDaten, giving the project as a file load produces
 * it. Random values come from the caller's std::mt19937 in a fixed order, so one seed gives one
 * project. FillRandomProject and FillExampleProject both call Descriptor37 to build their text
 * items.
 */
#include "InterpreterSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "transfer/KonfigDownload.h"
#include "transfer/SpecialCharTable.h"

// The descriptor is read once per test process: the lambda initialises the static on the first
// call, and each later call returns that same object, also when the first lookup failed.
const DlgInfo& Descriptor37()
{
    // GetDlgInfo's result is copied byte for byte, so the returned reference points at this static
    // and not into the module, whose LoadedModule is a local that ends with the lambda. When the
    // lookup returns null, EXPECT_NE records a failure and the zero-initialised DlgInfo is cached
    // instead.
    static const DlgInfo info = [] {
        DlgInfo copy{};
        LoadedModule kanta("Kanta37");
        auto get = reinterpret_cast<GetDlgInfoFunc>(kanta.Symbol("GetDlgInfo"));
        EXPECT_NE(get, nullptr) << "Kanta37 is built into " << kanta.Path();
        if (get != nullptr)
            std::memcpy(&copy, get(), sizeof copy);
        return copy;
    }();
    return info;
}

// Lays out the records in the order the download creates them: header, then 7 character records,
// then the project's records. A logo record is added only for a non-empty logo, so a project
// without one gets no TKDLogo, a case FillRandomProject produces in about half its projects.
void PrepareImage(KdfImage& image, DatenInterface& data)
{
    image.InitHeader();
    AddCharacterRecords(image, 7, false);
    AddProjectRecords(image, data);
    if (!data.GetLogoPtr()->m_bytes.empty())
        image.AddRecord<TKDLogo>();
}

namespace {

// Returns 0 to below - 1 from one draw; below must not be 0. Pick(rng, 5) gives 0 to 4.
unsigned Pick(std::mt19937& rng, unsigned below)
{
    return unsigned(rng() % below);
}

// The length, 0 to most, is drawn first, then each character. With umlauts set about one character
// in six comes from the special table, the others from the plain set, whose closing NUL sizeof
// plain - 1 leaves out.
std::string RandomText(std::mt19937& rng, size_t most, bool umlauts)
{
    static const char plain[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .-/";
    static const uint8_t special[] = {0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF, 0xE9};
    std::string s;
    const size_t n = Pick(rng, unsigned(most + 1));
    for (size_t i = 0; i < n; ++i) {
        if (umlauts && Pick(rng, 6) == 0)
            s += char(special[Pick(rng, sizeof special)]);
        else
            s += plain[Pick(rng, sizeof plain - 1)];
    }
    return s;
}

// An optional '+', a first digit of 1 to 9, then digits - 1 digits of 0 to 9; RandomNumber(rng, 4)
// gives for example "+3071" or "3071", and digits of 0 still gives one digit.
std::string RandomNumber(std::mt19937& rng, size_t digits)
{
    std::string s = Pick(rng, 2) ? "+" : "";
    s += char('1' + Pick(rng, 9));
    for (size_t i = 1; i < digits; ++i)
        s += char('0' + Pick(rng, 10));
    return s;
}

}

// Fills each section the image carries, entering every value through the CDaten setters. The
// sections take their draws in a fixed order, so the same seed gives the same project.
void FillRandomProject(std::mt19937& rng, CDaten& data)
{
    ConfigRecord* config = data.GetConfigRecordForUpdate();
    // The whole ConfigRecord is overwritten with random bytes first and the fields that need set
    // values are written afterwards; the other order would let the random bytes overwrite them.
    auto* bytes = reinterpret_cast<uint8_t*>(config);
    for (size_t i = 0; i < sizeof(ConfigRecord); ++i)
        bytes[i] = uint8_t(rng());
    // Parity is one of the five characters of "noe01"; the protocol is set to 37 both in the
    // record and through SetCodeProtocol, and ExpectCarriedFieldsEqual checks the two against each
    // other.
    config->SIOparity = "noe01"[Pick(rng, 5)];
    config->Protocol = 37;
    data.SetCodeProtocol(37);

    // All 16 code entries are set. LedNumber and CodeExtra are random although
    // ExpectCarriedFieldsEqual expects 0 for both after import, the image carrying neither.
    for (uint8_t i = 0; i < 16; ++i) {
        CodeEntry e;
        e.PanelCode = int32_t(Pick(rng, 0x10000));
        e.InternalCode = int32_t(Pick(rng, 256));
        e.CodeFlags = int32_t(Pick(rng, 256));
        e.LedNumber = int32_t(Pick(rng, 3000));
        e.CodeExtra = int32_t(Pick(rng, 256));
        data.SetCodeEntry(i, e);
    }
    data.SetComment(RandomText(rng, 300, false));

    CSystemOnyx onyx;
    onyx.SetShowSystemAddress(Pick(rng, 2));
    onyx.SetAssignAddressToTexts(Pick(rng, 3) == 0);
    onyx.SetLeadingZeros(Pick(rng, 2));
    onyx.SetNoRepresentationTakeover(Pick(rng, 2));
    onyx.SetSystemAddress(int32_t(Pick(rng, 256)));
    onyx.SetPanelCount(int32_t(Pick(rng, 256)));
    onyx.SetDigits(int32_t(Pick(rng, 10)), int32_t(Pick(rng, 10)), int32_t(Pick(rng, 10)));
    FBFOption fbf;
    // Only the low 22 bits of the draw are kept as the option value.
    fbf = uint32_t(rng()) & 0x3FFFFF;
    onyx.SetFbfOption(fbf);
    // Adds 0 to 3 panel addresses, each with a panel id of 1 to 255.
    for (unsigned i = 0, n = Pick(rng, 4); i < n; ++i)
        onyx.AddPanelAddress(int32_t(1 + Pick(rng, 255)), int32_t(Pick(rng, 256)));
    data.SetSystemOnyx(onyx);

    CUeberwachung s;
    s.AdDrop = uint8_t(rng());
    // SioAdOff is 128 or 0; the other supervision fields take the low bits of a full draw.
    s.SioAdOff = Pick(rng, 2) ? 128 : 0;
    s.KeepUbIsolator = uint8_t(rng());
    s.AdCount = uint8_t(rng());
    s.AdInc = uint8_t(rng());
    s.AdDec = uint8_t(rng());
    s.MinimumUb = uint8_t(rng());
    s.Option1 = uint32_t(rng());
    s.Option2 = uint32_t(rng());
    s.LoopWord1 = uint16_t(rng());
    s.LoopWord2 = uint16_t(rng());
    s.LoopWord3 = uint16_t(rng());
    s.LoopWord4 = uint16_t(rng());
    s.GndInOffset = uint16_t(rng());
    data.SetSupervision(s);

    COutputOnyx outputs;
    for (size_t i = 0; i < 3; ++i)
        outputs.SetOutput(i, OutputEntry{uint8_t(1 + Pick(rng, 2)), uint32_t(rng()) & 0xFFFFF});
    data.SetOutputs(outputs);

    CSio sio;
    const uint8_t kinds[] = {0x80, 0, 1, 3};
    const uint32_t bauds[] = {1200, 2400, 9600, 19200, 38400};
    // Both serial interfaces get one of the four kinds and five baud rates above, 7 or 8 data bits
    // and 1 or 2 stop bits.
    for (size_t i = 0; i < 2; ++i) {
        SioEntry e;
        e.Kind = kinds[Pick(rng, 4)];
        e.Baud = bauds[Pick(rng, 5)];
        e.DataBits = uint8_t(7 + Pick(rng, 2));
        e.Parity = uint8_t(Pick(rng, 5));
        e.StopBits = uint8_t(1 + Pick(rng, 2));
        e.SioReserved = uint8_t(Pick(rng, 256));
        e.Port = Pick(rng, 8);
        e.SioExtra = uint32_t(rng());
        sio.SetSioEntry(i, e);
    }
    data.SetSio(sio);

    // GSM entries with distinct numbers and distinct codes.
    const unsigned entries = Pick(rng, 5);
    // Entry n's number is a random number of 6 + n digits followed by n, so the last character
    // differs between all of the up to 4 entries; n = 2 gives for example "+481203772".
    for (unsigned n = 0; n < entries; ++n) {
        GsmEntry e = CDNet::EmptyEntry();
        const std::string number = RandomNumber(rng, 6 + n) + std::to_string(n);
        std::memcpy(e.PhoneNumber, number.data(), number.size());
        std::vector<uint8_t> codes;
        // Up to 8 codes are drawn from 0 to 254, so 0xFF is not among them; a code drawn twice is
        // kept once, leaving fewer codes than were drawn. Slots past the copied codes keep what
        // EmptyEntry put there.
        for (unsigned c = 0, k = 1 + Pick(rng, 8); c < k; ++c) {
            const uint8_t code = uint8_t(Pick(rng, 255));
            if (std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        }
        std::copy(codes.begin(), codes.end(), e.EventCodes);
        data.SetGsmEntry(uint8_t(n), e);
    }
    // The PIN is cut to its first 4 characters, so a drawn "+5821" becomes "+582".
    data.SetGsmPin(RandomNumber(rng, 4).substr(0, 4));
    data.SetSmsCentre(RandomNumber(rng, 12));

    CEspaKonfig espa;
    espa.m_flags = uint16_t(rng());
    espa.m_remoteStation = uint8_t(rng());
    espa.m_ownAddress = uint8_t(rng());
    espa.m_minDelay = uint16_t(rng());
    espa.m_maxWait = uint16_t(rng());
    data.SetEspa(espa);

    CLogoImage logo;
    // Half the projects get a 768-byte random logo and half keep the empty one.
    if (Pick(rng, 2)) {
        logo.m_bytes.resize(768);
        for (uint8_t& b : logo.m_bytes)
            b = uint8_t(rng());
    }
    data.SetLogo(logo);

    const DlgInfo& info = Descriptor37();
    const uint16_t types[] = {TextEntryZone, TextEntryExternal, TextEntryAE, TextEntryOutput, TextEntryInput};
    // Adds 0 to 29 texts. The index byte is drawn below 254, so it stays under 0xFE, the index
    // byte ExportArrangesTextRecords expects on the protocol-name and idle-text records.
    for (uint32_t i = 0, n = Pick(rng, 30); i < n; ++i) {
        DeviceTextRecord r = DefaultTextRecord();
        r.IndexByte = uint8_t(Pick(rng, 254));
        for (uint8_t& b : r.AddressBytes)
            b = uint8_t(rng());
        // Above 166 address byte 4 travels as the entry type; 198 and 200,
        // the types of the protocol-name and idle-text records, come often.
        r.AddressBytes[3] = uint8_t(Pick(rng, 4) ? Pick(rng, 167) : 167 + Pick(rng, 89));
        // About one text in ten has address byte 4 replaced by 198 or 200 outright.
        if (Pick(rng, 10) == 0)
            r.AddressBytes[3] = Pick(rng, 2) ? 198 : 200;
        r.Line1Mode = uint8_t(Pick(rng, 3));
        r.Line2Flag = uint8_t(Pick(rng, 2));
        const std::string l1 = RandomText(rng, 20, true);
        const std::string l2 = RandomText(rng, 20, true);
        // Line1 is padded with NULs and Line2 with spaces before the random text of at most 20
        // bytes is copied over its start.
        std::memset(r.Line1, 0, 20);
        std::memcpy(r.Line1, l1.data(), l1.size());
        std::memset(r.Line2, ' ', 20);
        std::memcpy(r.Line2, l2.data(), l2.size());
        // The item is built from the record and the descriptor; its entry type and system address
        // are then replaced by drawn values.
        TextItem item = BuildTextItem(r, info);
        item.EntryType = types[Pick(rng, 5)];
        item.SystemAddress = uint8_t(Pick(rng, 256));
        // Passing the current count as the index appends the item.
        data.SetTextItem(data.GetTextCount(), item);
    }
    // Idle lines may be up to 25 characters; ExpectCarriedFieldsEqual compares them through Pad20,
    // which keeps at most 20.
    data.SetIdleLine1(RandomText(rng, 25, false));
    data.SetIdleLine2(RandomText(rng, 25, false));
}

// Returns false as soon as saving or opening fails. The source's file is closed before the target
// opens the same path, and the target's file is closed after loading whether or not loading
// succeeded; the descriptor is applied to the target only after that close.
bool SaveAndLoad(CDaten& source, CDaten& target, const std::string& path)
{
    source.SetDescriptor(&Descriptor37());
    if (!source.SaveProject(path))
        return false;
    source.CloseProjectFile();
    if (!target.OpenProjectFile(path, ProjectOpenMode::ReadOnly))
        return false;
    const bool loaded = target.LoadAllSections();
    target.CloseProjectFile();
    target.ApplyDescriptor(&Descriptor37());
    return loaded;
}

// Fills a fixed protocol-37 project without random input, so each call gives the same data;
// ExampleProjectConvertsBothWays saves it as the example project and compares its export with a
// stored image.
void FillExampleProject(CDaten& data)
{
    ConfigRecord* config = data.GetConfigRecordForUpdate();
    // The config record is cleared first, so every field not set below is 0.
    std::memset(config, 0, sizeof *config);
    config->ZetaAddress = 1;
    config->SIObaud = 9600;
    config->SIOparity = 'e';
    config->Protocol = 37;
    config->Norvikadr = 1;
    config->SelfChkLen = 10;
    config->lkgdisp = 1;
    data.SetCodeProtocol(37);

    // Each row is panel code, internal code and flags of one of the first 4 code entries; the
    // other 12 entries are not set here.
    const int codes[][3] = {{0x0101, 1, 0x11}, {0x0102, 2, 0x20}, {0x0203, 3, 0x40}, {0x0304, 6, 0x01}};
    for (uint8_t i = 0; i < 4; ++i) {
        CodeEntry e;
        e.PanelCode = codes[i][0];
        e.InternalCode = codes[i][1];
        e.CodeFlags = codes[i][2];
        data.SetCodeEntry(i, e);
    }
    data.SetComment("Example project for protocol 37: main building, fire panel 1 with its zones.");

    CSystemOnyx onyx;
    onyx.SetSystemAddress(1);
    onyx.SetPanelCount(1);
    onyx.SetShowSystemAddress(true);
    onyx.SetDigits(2, 5, 2);
    FBFOption fbf;
    fbf = 0x000005;
    onyx.SetFbfOption(fbf);
    onyx.AddPanelAddress(1, 1);
    data.SetSystemOnyx(onyx);

    COutputOnyx outputs;
    outputs.SetOutput(0, OutputEntry{1, 0x3});
    outputs.SetOutput(1, OutputEntry{2, 0x10});
    data.SetOutputs(outputs);

    CSio sio;
    SioEntry panel;
    panel.Kind = CSio::PanelInterfaceKind;
    panel.Baud = 9600;
    panel.DataBits = 8;
    panel.Parity = 2;
    panel.StopBits = 1;
    sio.SetSioEntry(0, panel);
    SioEntry gsm;
    gsm.Kind = CSio::GsmModuleKind;
    gsm.Baud = 19200;
    gsm.DataBits = 8;
    gsm.Parity = 0;
    gsm.StopBits = 1;
    gsm.Port = 1;
    sio.SetSioEntry(1, gsm);
    data.SetSio(sio);

    // One GSM number with codes 1 and 2 in its first two slots.
    GsmEntry entry = CDNet::EmptyEntry();
    std::strcpy(entry.PhoneNumber, "+4930123456");
    entry.EventCodes[0] = 1;
    entry.EventCodes[1] = 2;
    data.SetGsmEntry(0, entry);
    data.SetGsmPin("1234");
    data.SetSmsCentre("+491710760000");

    CLogoImage logo;
    logo.m_bytes.resize(768);
    for (size_t i = 0; i < logo.m_bytes.size(); ++i)
        logo.m_bytes[i] = uint8_t((i / 16) % 2 ? 0xAA : 0x55);
    data.SetLogo(logo);

    struct Zone {
        uint8_t zone;
        uint8_t detector;
        const char* line1;
        const char* line2;
    };
    // clang-format off
    const Zone zones[] = {
        {1, 0, "Brandmeldergruppe 1", "Eingang"},
        {2, 0, "K\xFC" "che", "Erdgescho\xDF"},
        {3, 0, "B\xFCro S\xFC" "d", "1. Obergeschoss"},
        {4, 1, "Heizungsraum", "Keller"},
        {4, 2, "Treppenhaus Nord", "\xD6lraum"},
        {5, 0, "Lager", "Au\xDF" "enbereich"},
    };
    // clang-format on
    const DlgInfo& info = Descriptor37();
    // Each zone gives one text with the zone in address byte 3 and the detector in address byte 4;
    // zone 4 has two detectors, so the project ends with 6 texts, the count
    // ExampleProjectConvertsBothWays asserts after loading.
    for (const Zone& z : zones) {
        DeviceTextRecord r = DefaultTextRecord();
        r.AddressBytes[2] = z.zone;
        r.AddressBytes[3] = z.detector;
        r.Line1Mode = 1;
        // As in FillRandomProject, Line1 is padded with NULs and Line2 with spaces.
        std::memset(r.Line1, 0, 20);
        std::memcpy(r.Line1, z.line1, std::strlen(z.line1));
        std::memset(r.Line2, ' ', 20);
        std::memcpy(r.Line2, z.line2, std::strlen(z.line2));
        TextItem item = BuildTextItem(r, info);
        item.EntryType = TextEntryZone;
        item.SystemAddress = 1;
        data.SetTextItem(data.GetTextCount(), item);
    }
    data.SetIdleLine1("Norvik FAT");
    data.SetIdleLine2("Betriebsbereit");
}
