// Import: fills a fresh project configuration from an image read back from
// a device.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "model/Code.h"
#include "model/Config.h"
#include "model/DNet.h"
#include "model/DatenInterface.h"
#include "model/EspaKonfig.h"
#include "model/FatText.h"
#include "model/Led.h"
#include "model/LogoImage.h"
#include "model/OutputOnyx.h"
#include "model/Sio.h"
#include "model/SystemOnyx.h"
#include "model/Ueberwachung.h"
#include "plugins/interpreter/ExportImportInterpreter.h"
#include "transfer/KdfImage.h"

namespace {

// Writes `count` raw characters at `position` of a text buffer the caller
// sized (and cuts at its first NUL afterwards). A buffer that is too short
// is lengthened with NULs rather than written past.
void WriteRaw(std::string& buffer, size_t position, const uint8_t* text, size_t count)
{
    if (buffer.size() < position + count)
        buffer.resize(position + count, '\0');
    std::memcpy(buffer.data() + position, text, count);
}

uint16_t FindLedNumber(DatenInterface& data, uint8_t b0, uint8_t b1)
{
    // FF FF marks a code without an LED, not the first free LED entry.
    if (b0 == 0xFF && b1 == 0xFF)
        return 0;
    for (uint16_t n = 1; n < CLed::EntryCount; ++n) {
        const LedEntry e = data.GetLedEntry(n);
        if (e.CodeByte0 == b0 && e.CodeByte1 == b1)
            return n;
    }
    return 0;
}

void ImportGeneral(KdfImage& image, DatenInterface& data)
{
    std::memcpy(data.GetConfigRecordForUpdate(), image.m_general.config, sizeof image.m_general.config);
}

void ImportCodes(KdfImage& image, DatenInterface& data)
{
    const size_t n = std::min<size_t>(CCode::EntryCount, image.m_codes.size());
    for (size_t i = 0; i < n; ++i) {
        const TKDCode& rec = *image.m_codes[i];
        CodeEntry e;
        e.PanelCode = uint16_t(rec.panelCode);
        e.InternalCode = rec.eventCode;
        e.CodeFlags = rec.flags;
        e.LedNumber = FindLedNumber(data, rec.led[0], rec.led[1]);
        e.CodeExtra = rec.fifth;
        data.SetCodeEntry(uint8_t(i), e);
    }
    data.SetCodeProtocol(data.GetConfigRecord()->Protocol);
}

void ImportComment(KdfImage& image, DatenInterface& data)
{
    std::string& comment = *data.GetCommentPtr();
    for (size_t i = 0; i < image.m_infos.size(); ++i) {
        uint8_t block[80] = {};
        const uint8_t* text = image.m_infos[i].text;
        std::memcpy(block, text, strnlen(reinterpret_cast<const char*>(text), 80));
        WriteRaw(comment, 80 * i, block, 80);
    }
}

CSystemOnyx SystemFromGeneral(const TKDAllgemein& g)
{
    CSystemOnyx onyx;
    const uint16_t flags = g.optionFlags;
    onyx.SetShowSystemAddress(flags & KdfOption::ShowSystemAddress);
    onyx.SetAssignAddressToTexts(flags & KdfOption::TextsGetSystemAddress);
    onyx.SetSystemAddress(g.systemAddress);
    onyx.SetPanelCount(g.panelCount);
    onyx.SetLeadingZeros(flags & KdfOption::LeadingZeros);
    onyx.SetNoRepresentationTakeover(flags & KdfOption::KeepOwnRepresentation);
    onyx.SetDigits(g.digits[0], g.digits[1], g.digits[2]);
    FBFOption fbf;
    const uint32_t bits = g.fbfOptions;
    for (size_t i = 0; i < FBFOption::BitCount; ++i)
        fbf[i] = ((bits >> i) & 1u) != 0;
    onyx.SetFbfOption(fbf);
    onyx.ClearPanelAddresses();
    return onyx;
}

void ImportSupervision(KdfImage& image, DatenInterface& data)
{
    if (image.m_supervision.empty())
        return;
    const TKDUeberwachung& u = image.m_supervision.front();
    CUeberwachung s;
    s.AdDrop = u.line1Value1;
    s.SioAdOff = u.line1Value2;
    s.KeepUbIsolator = u.line1Value3;
    s.AdCount = u.line1Value4;
    s.AdInc = u.line1Value5;
    s.AdDec = u.line1Value6;
    s.MinimumUb = u.line2Value1;
    s.Option1 = u.line2Value2;
    s.Option2 = u.line2Value3;
    s.LoopWord1 = u.line3[0];
    s.LoopWord2 = u.line3[1];
    s.LoopWord3 = u.line3[2];
    s.LoopWord4 = u.line3[3];
    s.GndInOffset = u.line3[4];
    data.SetSupervision(s);
}

void ImportOutputs(KdfImage& image, DatenInterface& data)
{
    COutputOnyx outputs = data.GetOutputs();
    const size_t n = std::min(image.m_outputs.size(), COutputOnyx::OutputCount);
    for (size_t i = 0; i < n; ++i) {
        OutputEntry e;
        e.OutputLogic = image.m_outputs[i].logic;
        e.OutputValue = image.m_outputs[i].function;
        outputs.SetOutput(i, e);
    }
    data.SetOutputs(outputs);
}

void ImportSio(KdfImage& image, DatenInterface& data)
{
    CSio sio = data.GetSio();
    const size_t n = std::min(image.m_sios.size(), CSio::EntryCount);
    for (size_t i = 0; i < n; ++i) {
        const TKDSio& r = image.m_sios[i];
        SioEntry e;
        e.Kind = r.kind;
        e.Baud = r.baud;
        e.DataBits = r.dataBits;
        e.Parity = r.parity;
        e.StopBits = r.stopBits;
        e.SioReserved = r.following;
        e.Port = r.port;
        e.SioExtra = r.last;
        sio.SetSioEntry(i, e);
    }
    data.SetSio(sio);
}

// The telephone number of a GSM record's text: a leading digit or '+',
// then digits, within the 24 characters of the field.
std::string GsmNumber(const TKDGSM& r)
{
    std::string number;
    const char first = char(r.text[0]);
    if (std::isdigit(static_cast<unsigned char>(first)) || first == '+')
        number += first;
    for (size_t i = 1; i < sizeof r.text && std::isdigit(r.text[i]); ++i)
        number += char(r.text[i]);
    return number;
}

// The codes an imported entry takes: as many as the GSM dialog edits.
constexpr size_t kGsmCodesPerEntry = 3;

struct GsmBuilder {
    GsmEntry entry = CDNet::EmptyEntry();
    std::string number;
    size_t codes = 0;
    unsigned index = 0;

    // Entries are numbered by a byte; a damaged image with more groups than
    // that loses the surplus instead of wrapping over the first entries.
    void Flush(DatenInterface& data)
    {
        if (!number.empty() && index <= 0xFF)
            data.SetGsmEntry(uint8_t(index++), entry);
    }
    void Start(const std::string& n)
    {
        entry = CDNet::EmptyEntry();
        number = n;
        // The entry's field keeps a terminating NUL.
        std::memcpy(entry.PhoneNumber, n.data(), std::min(n.size(), sizeof entry.PhoneNumber - 1));
        codes = 0;
    }
    void Add(uint16_t code)
    {
        const uint8_t low = uint8_t(code);
        if (code <= 0xFF &&
            std::find(entry.EventCodes, entry.EventCodes + codes, low) != entry.EventCodes + codes)
            return;
        if (code == 0xFF)
            return;  // 0xFF marks a free slot
        entry.EventCodes[codes++] = low;
    }
};

void ImportGsm(KdfImage& image, DatenInterface& data)
{
    GsmBuilder current;
    for (const TKDGSM& r : image.m_gsm) {
        const std::string number = GsmNumber(r);
        const uint16_t code = r.code;
        const uint32_t kind = r.kind;
        if (code == kKdfGsmFixedCode && kind == KdfGsmKind::SimPin) {
            data.SetGsmPin(number);
        } else if (code == kKdfGsmFixedCode && kind == KdfGsmKind::SmsCentre) {
            data.SetSmsCentre(number);
        } else if (!number.empty()) {
            // Consecutive records of one number share an entry of at most
            // the three codes the GSM dialog shows; a fourth code of that
            // number starts a further entry.
            if (number != current.number || current.codes >= kGsmCodesPerEntry) {
                current.Flush(data);
                current.Start(number);
            }
            current.Add(code);
        }
    }
    current.Flush(data);
}

void ImportEspa(KdfImage& image, DatenInterface& data)
{
    if (image.m_espa.empty())
        return;
    const TKDEspa& k = image.m_espa.front();
    CEspaKonfig espa;
    espa.m_flags = k.flags;
    espa.m_remoteStation = k.station1;
    espa.m_ownAddress = k.station2;
    espa.m_minDelay = k.minDelay;
    espa.m_maxWait = k.maxWait;
    data.SetEspa(espa);
}

void ImportSystemAddresses(KdfImage& image, DatenInterface& data)
{
    CSystemOnyx onyx = *data.GetSystemOnyxPtr();
    onyx.ClearPanelAddresses();
    for (const TKDSysAddress& a : image.m_sysAddresses)
        onyx.AddPanelAddress(uint16_t(a.panelId), uint16_t(a.systemAddress));
    data.SetSystemOnyx(onyx);
}

void ImportLogo(KdfImage& image, DatenInterface& data)
{
    if (image.m_logos.empty())
        return;
    CLogoImage logo;
    const TKDLogo& rec = image.m_logos.front();
    logo.m_bytes.assign(rec.logo, rec.logo + sizeof rec.logo);
    data.SetLogo(logo);
}

constexpr uint16_t kProtocolNameType = 198;

// The idle-text and protocol-name records share the entry-type field with the
// texts, where an address byte 4 above 166 travels; a detector numbered 198 or
// 200 therefore has the type of one of them. Only one record of each type is
// taken as that record: the one in the form the export writes (index byte
// 0xFE, address value 0), else the first of its type. Every other record of
// the type is a text entry, so it is neither lost nor written over the idle
// lines.
const TKDText* SpecialTextRecord(const KdfImage& image, uint16_t type)
{
    const TKDText* first = nullptr;
    for (const TKDText& t : image.m_texts) {
        if (uint16_t(t.entryType) != type)
            continue;
        if (t.indexByte == 0xFE && uint32_t(t.addressValue) == 0)
            return &t;
        if (first == nullptr)
            first = &t;
    }
    return first;
}

void ImportTexts(ExportImportInterpreter& self, KdfImage& image, DatenInterface& data)
{
    const TKDText* idle = SpecialTextRecord(image, TextEntryIdle);
    const TKDText* name = SpecialTextRecord(image, kProtocolNameType);
    for (const TKDText& t : image.m_texts) {
        if (&t == idle) {
            WriteRaw(*data.GetIdleLine1Ptr(), 0, t.line1, 20);
            WriteRaw(*data.GetIdleLine2Ptr(), 0, t.line2, 20);
        } else if (&t != name) {
            TextItem item;
            self.FromKdfTextRecord(&item, &t, &data);
            data.SetTextItem(data.GetTextCount(), item);
        }
    }
}

}

bool ExportImportInterpreter::Import(DatenInterface* data, KdfImage* image)
{
    ImportGeneral(*image, *data);
    ImportCodes(*image, *data);
    ImportComment(*image, *data);
    data->SetSystemOnyx(SystemFromGeneral(image->m_general));
    ImportSupervision(*image, *data);
    ImportOutputs(*image, *data);
    ImportSio(*image, *data);
    ImportGsm(*image, *data);
    ImportEspa(*image, *data);
    ImportSystemAddresses(*image, *data);
    ImportLogo(*image, *data);
    ImportTexts(*this, *image, *data);
    return true;
}
