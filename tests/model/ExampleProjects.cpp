/*
 * Builds two protocol 37 configuration objects for tests to load and save: a small demonstration
 * project and one that fills the tables up to their limits. FillCommon sets the descriptor, the
 * configuration record and the small sections both share, and each builder then adds its own
 * comment, idle lines, texts, detector rows, LEDs and GSM entries. SaveProject, ReadFileBytes,
 * WithFixedVersion and Fingerprint let a test save, read back and compare projects. The version
 * record is left out or overwritten in those comparisons, so two saves can match byte for byte.
 */
#include "ExampleProjects.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>

#include "SectionTestSupport.h"
#include "model/SectionFormat.h"
#include "platform/MemoryFile.h"
#include "plugins/descriptor/ProtocolValues.h"

namespace examples {

namespace {

using sectiontest::MakeClassRecord;
using sectiontest::MakeGsmEntry;

// A text entry of protocol 37: zone in address bytes 1-3, detector in byte 4.
TextItem Text(const DlgInfo& info, uint8_t index, uint32_t zone, uint8_t detector, const std::string& line1,
              const std::string& line2, uint16_t type = TextEntryZone, uint8_t systemAddress = 0)
{
    DeviceTextRecord r;
    // Zeroing the record first leaves unused bytes at zero, so two builds compare byte for byte in
    // Fingerprint. The zone is split big-endian over three bytes: zone 0x200 gives 00 02 00.
    std::memset(&r, 0, sizeof r);
    r.IndexByte = index;
    r.AddressBytes[0] = uint8_t(zone >> 16);
    r.AddressBytes[1] = uint8_t(zone >> 8);
    r.AddressBytes[2] = uint8_t(zone);
    r.AddressBytes[3] = detector;
    r.Line1Mode = 1;
    // An empty second line gives a Line2Flag of 0.
    r.Line2Flag = line2.empty() ? 0 : 1;
    CopyPadded(r.Line1, 20, line1);
    // Line 2 is stored blank-padded, as it reads back from the file.
    std::string padded = line2.substr(0, 20);
    padded.resize(20, ' ');
    std::memcpy(r.Line2, padded.data(), 20);
    TextItem item = BuildTextItem(r, info);
    // The entry type and system address are set after BuildTextItem, replacing whatever it derived
    // for them.
    item.EntryType = type;
    item.SystemAddress = systemAddress;
    return item;
}

void AppendText(CDaten& data, const TextItem& item)
{
    // Writing at index GetTextCount() appends the item after the last one.
    data.SetTextItem(data.GetTextCount(), item);
}

void FillCommon(CDaten& data, const DlgInfo& info)
{
    data.SetDescriptor(&info);
    ConfigRecord& r = *data.GetConfigRecordForUpdate();
    r.ICDeep[0] = 2;
    r.ICDeep[1] = 0;
    r.ZetaAddress = 1;
    r.SIObaud = 9600;
    r.SIOparity = 'e';
    // Together with SetCodeProtocol(37) below, this keeps IsProtocolConsistent true.
    r.Protocol = 37;
    r.ZetaCtrl = 0x40;  // selective mode
    // The counts match the loops below: 16 permanent LEDs, 8 classes and 6 codes.
    r.PermLEDNr = 16;
    r.ClassNr = 8;
    r.CodeNr = 6;
    r.OptionFlags1 = 0x05;  // panel system events shown, three display rows
    r.Ctrl1 = 0x01;         // transmitter feedback input used
    r.Ctrl2 = 0x03;         // ESPA flags
    const uint8_t sys[12] = {0x00, 0x10, 0x20, 0x00, 0x00, 0x01, 0x0a, 0x0b, 0x0c, 0, 0, 0x05};
    std::memcpy(r.Sys, sys, 12);
    r.Printer = 0;
    r.ExtendWord = 0x0102;
    r.Norvikadr = 5;
    r.IntEventLatches = 3;
    for (int i = 0; i < 16; ++i)
        r.IntEventMask[i] = uint8_t(i % 3 == 0 ? 0xFF : 0x00);
    r.lkgdisp = 0x01;  // GSM module present
    r.LEDIntensity = 7;
    r.SelfChkLen = 10;
    r.Impuls = 2;
    r.SIOProtChk = 1;
    r.Special[0] = 0x80;
    r.FileOnly = 0;

    data.SetCodeProtocol(37);
    const CodeEntry codes[] = {
        {0x0001, 0x01, 0x61, 0, 0},  // fire: relay, buzzer static, ESPA on coming
        {0x0002, 0x02, 0x21, 0, 0},  // fault
        {0x0013, 0x13, 0x00, 0, 0},  // disabled
        {0x002F, 0x2F, 0x11, 0, 0},  // prealarm
        {0x0025, 0x25, 0xE0, 0, 0},  // technical alarm
        {0x0049, 0x49, 0x20, 0, 0},  // revision fire
    };
    // The six codes go to positions 0 to 5.
    for (uint8_t i = 0; i < 6; ++i)
        data.SetCodeEntry(i, codes[i]);

    const char* names[8] = {"Brand",    "Stoerung", "Abschalt", "Voralarm",
                            "TechAlrm", "Revision", "Hinweis",  "Ignor"};
    // Class i gets 0x10 + i, 100 * i, i, 7 * i and 2 * i, plus its name.
    for (uint8_t i = 0; i < 8; ++i)
        data.SetClassRecord(i, MakeClassRecord(uint8_t(0x10 + i), uint16_t(100 * i), i, uint16_t(7 * i),
                                               uint8_t(i * 2), names[i]));
    for (uint8_t i = 0; i < 16; ++i)
        data.SetPermLedEntry(i, PermLedEntry{uint16_t(i + 1), uint8_t(i % 4)});

    data.SetGsmPin("4711");
    data.SetSmsCentre("+491710760000");

    CSystemOnyx onyx;
    FBFOption option;
    option = 0x000105u;
    onyx.SetFbfOption(option);
    onyx.SetSystemAddress(3);
    onyx.SetShowSystemAddress(true);
    onyx.AddPanelAddress(1, 3);
    onyx.AddPanelAddress(2, 4);
    onyx.SetLeadingZeros(true);
    onyx.SetDigits(3, 4, 2);
    data.SetSystemOnyx(onyx);

    CUeberwachung supervision;
    supervision.AdDrop = 10;
    supervision.AdCount = 40;
    supervision.AdInc = 2;
    supervision.AdDec = 5;
    supervision.MinimumUb = 21;
    supervision.Option1 = 0x00000011;
    supervision.Option2 = 0x00010000;
    supervision.LoopWord1 = 1000;
    supervision.LoopWord2 = 2000;
    supervision.GndInOffset = 12;
    data.SetSupervision(supervision);

    COutputOnyx outputs;
    outputs.SetOutput(0, OutputEntry{1, 0x00003});
    outputs.SetOutput(1, OutputEntry{2, 0x00110});
    outputs.SetOutput(2, OutputEntry{1, 0x80000});
    data.SetOutputs(outputs);

    CSio sio;
    SioEntry gsm;
    gsm.Kind = CSio::GsmModuleKind;
    gsm.Baud = 9600;
    gsm.DataBits = 8;
    gsm.Parity = 0;
    gsm.StopBits = 0;
    gsm.Port = 0;
    sio.SetSioEntry(0, gsm);
    SioEntry panel;
    panel.Kind = CSio::PanelInterfaceKind;
    panel.Baud = 9600;
    panel.DataBits = 8;
    panel.Parity = 2;
    panel.StopBits = 0;
    panel.Port = 0;  // as the system settings write the panel interface
    sio.SetSioEntry(1, panel);
    data.SetSio(sio);

    CEspaKonfig espa;
    espa.m_flags = 0x0003;
    espa.m_remoteStation = 2;
    espa.m_ownAddress = 1;
    espa.m_minDelay = 500;
    espa.m_maxWait = 3000;
    data.SetEspa(espa);

    // A 128 x 48 logo: a frame with a diagonal band.
    CLogoImage logo;
    // Each row is 16 bytes, so row is i / 16. Rows 0 and 47 are solid, and the outer columns set
    // their outer bit. Since column == row / 3, the band moves one column every three rows: row 9
    // gets 0x3C in column 3, and row 0 column 0 stays 0xFF.
    logo.m_bytes.resize(CLogoImage::LogoSize);
    for (size_t i = 0; i < logo.m_bytes.size(); ++i) {
        size_t row = i / 16;
        size_t column = i % 16;
        uint8_t b = 0;
        if (row == 0 || row == 47)
            b = 0xFF;
        else if (column == 0)
            b = 0x80;
        else if (column == 15)
            b = 0x01;
        if (column == row / 3)
            b |= 0x3C;
        logo.m_bytes[i] = b;
    }
    data.SetLogo(logo);
}

}  // namespace

void BuildDemo37(CDaten& data)
{
    const DlgInfo info = DescriptorOf(37);
    FillCommon(data, info);
    data.SetComment(" Kestrel Beispielprojekt: Feuerwehr-Anzeigetableau Werk S\xFC"
                    "d\r\n"
                    " Brandmelderzentrale Zettler Expert, Anschluss \xFC"
                    "ber Sio 2\r\n"
                    " \xC4nderungen: Texte f\xFC"
                    "r Halle 1 bis 3, SMS-Alarmierung\r\n\r\n");
    data.SetIdleLine1(" Feuerwehr-Tableau  ");
    data.SetIdleLine2(" Werk S\xFC"
                      "d, Tor 3     ");

    // Zone texts in the order the text table sorts them.
    // clang-format off
    const char* zones[] = {"Halle 1 Nord", "Halle 1 S\xFC" "d", "Halle 2 Lager", "Halle 3 \xD6lraum",
                           "B\xFCro Erdgescho\xDF", "K\xFC" "che Kantine", "Heizung Keller",
                           "Treppenhaus A", "Treppenhaus B", "Gie\xDF" "erei", "Pf\xF6rtner",
                           "Au\xDF" "enlager"};
    // clang-format on
    uint8_t index = 1;
    // Zone z gets one zone text and 1 + z % 4 detector texts, so the 12 zones give 12 + 3 * (1 + 2
    // + 3 + 4) = 42 texts, with index bytes running 1 to 42.
    for (uint32_t z = 0; z < 12; ++z) {
        uint32_t zone = z + 1;
        AppendText(data, Text(info, index++, zone, 0, zones[z], "Gruppe " + std::to_string(zone)));
        for (uint8_t det = 1; det <= 1 + z % 4; ++det)
            AppendText(data, Text(info, index++, zone, det, zones[z],
                                  "Melder " + std::to_string(det) + (det == 1 ? " Decke" : " Wand")));
    }
    // Four more texts with other types and addresses bring the total to 46. Only the input text
    // carries system address 3.
    AppendText(data,
               Text(info, index++, 0x200, 1, "Sprinklerzentrale", "Fl\xFCssigkeitsstand", TextEntryExternal));
    AppendText(data, Text(info, index++, 0x300, 1, "Hupe Hof", "", TextEntryOutput));
    AppendText(data, Text(info, index++, 0x300, 2, "Blitzleuchte Tor", "", TextEntryOutput));
    AppendText(data, Text(info, index++, 0x400, 1, "T\xFCr RWA offen", "Eingang Ost", TextEntryInput, 3));

    // Only the first 40 detector rows are filled.
    for (uint32_t row = 0; row < 40; ++row)
        data.SetDetectorRow(uint16_t(row), row + 1, row / 4 + 1, row % 4 + 1, 0, 1, 100 + row,
                            row % 3 == 0 ? 0x1F : 0x00, row, row * 10, row % 7, 2, 0);

    const char colours[] = {'r', 'y', 'g', 'r', 'b', 'w', 'o'};
    // LEDs 1 to 48 are set, and the colour cycles with led % 7. Entry 0 is left as it was.
    for (uint16_t led = 1; led <= 48; ++led)
        data.SetLedEntry(led,
                         LedEntry{uint8_t((led - 1) / 4 + 1), uint8_t(0x10 + led % 16), colours[led % 7]});

    data.SetGsmEntry(0, MakeGsmEntry({1, 2, 0x25}, "+491701234567"));
    data.SetGsmEntry(1, MakeGsmEntry({1}, "+4930123456789"));
    data.SetGsmEntry(2, MakeGsmEntry({2, 0x13}, "01715554433"));
}

void BuildMax37(CDaten& data)
{
    const DlgInfo info = DescriptorOf(37);
    FillCommon(data, info);
    data.SetComment(" Kestrel Gr\xF6\xDFtprojekt: 4010 Texte, 2999 LEDs, 4076 Meldertabellenzeilen,\r\n"
                    " 16 SMS-Ziele. Dient der Lade- und Speichermessung.\r\n\r\n");
    data.SetIdleLine1("Max-Projekt 37      ");
    data.SetIdleLine2("\xC4\xD6\xDC \xE4\xF6\xFC\xDF 0123456789");

    // 4010 texts: zones 1 to 802, each with its zone text and four detectors.
    uint32_t count = 0;
    // Each zone takes five texts, det 0 to 4, so the 4010 texts use zones 1 to 802. The inner
    // condition stops in the middle of a zone once the count is reached.
    for (uint32_t zone = 1; count < 4010; ++zone) {
        for (uint8_t det = 0; det <= 4 && count < 4010; ++det, ++count) {
            char line1[32];
            char line2[32];
            // snprintf cuts both lines to 31 bytes plus the terminator.
            std::snprintf(line1, sizeof line1, "Zone %04u Geb\xE4ude %c", zone, 'A' + zone % 26);
            std::snprintf(line2, sizeof line2, det == 0 ? "Gruppentext" : "Melder %u Raum %u", det,
                          zone % 500);
            // The index byte cycles through 1 to 250 so it always fits in a byte.
            AppendText(data, Text(info, uint8_t(count % 250 + 1), zone, det, line1, line2));
        }
    }

    // Every detector row up to CFatEvent::RowCount is filled.
    for (uint32_t row = 0; row < CFatEvent::RowCount; ++row)
        data.SetDetectorRow(uint16_t(row), row, row / 8, row % 8, 1, 2, 1000 + row % 9000, row % 256,
                            row % 60000, row * 3, (row + 1) % 60000, row % 5, 7);

    const char colours[] = {'r', 'y', 'g', 'b', 'w', 'o'};
    // The loop starts at 1, so entry 0 is left as it was.
    for (uint16_t led = 1; led < CLed::EntryCount; ++led)
        data.SetLedEntry(led, LedEntry{uint8_t(led % 255), uint8_t(led / 255 + 1), colours[led % 6]});

    for (uint8_t n = 0; n < CDNet::MaxEntries; ++n) {
        char number[24];
        // For n = 2 the number is 1000000 + 2222 = 1002222, which gives "+491701002222".
        std::snprintf(number, sizeof number, "+49170%07u", 1000000u + n * 1111u);
        // Three codes, as many as the GSM dialog gives an entry.
        data.SetGsmEntry(n, MakeGsmEntry({uint8_t(n % 5 + 1), 0x13, 0x25}, number));
    }
}

bool SaveProject(CDaten& data, const std::string& path, const DlgInfo& info)
{
    // The descriptor is set right before saving, so the file is written with the descriptor passed
    // in rather than the one the builder set.
    data.SetDescriptor(&info);
    return data.SaveProject(path);
}

std::string ReadFileBytes(const std::string& path)
{
    // Reads the whole file as binary. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the version body between its header and the blank line that follows. If either is
// missing, the text is returned unchanged. The new body has no trailing CR LF because the kept
// tail starts with "\r\n\r\n".
std::string WithFixedVersion(const std::string& text)
{
    const std::string header = "[Kestrel-Win]  \r\n";
    size_t at = text.find(header);
    if (at == std::string::npos)
        return text;
    size_t bodyStart = at + header.size();
    size_t bodyEnd = text.find("\r\n\r\n", bodyStart);
    if (bodyEnd == std::string::npos)
        return text;
    return text.substr(0, bodyStart) + "Version: 3.0.0.0 \r\nDatum: 12.12.2026" + text.substr(bodyEnd);
}

std::string Fingerprint(CDaten& data)
{
    std::string print;
    for (const auto& [id, entry] : data.GetSectionMap()) {
        // The version section is skipped because its text comes from the build and the current
        // date, not from the project.
        if (id == SectionId::Version)
            continue;
        // Each section is written to its own memory file, so one section's output cannot run into
        // the next.
        MemoryFile file;
        entry.section->WriteSection(file);
        print += file.Content();
    }
    for (uint32_t i = 0; i < data.GetTextCount(); ++i) {
        TextItem item = data.GetTextItem(i);
        // The texts are added as the raw bytes of each TextItem, so any difference in their fields
        // changes the fingerprint.
        print.append(reinterpret_cast<const char*>(&item), sizeof item);
    }
    return print;
}

}  // namespace examples
