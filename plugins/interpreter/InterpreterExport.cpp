// Export: fills the records of a download image from the project data. The
// download has created the records; missing ones are left out, never
// written past.

#include <algorithm>
#include <cstring>
#include <string>

#include "model/Code.h"
#include "model/Config.h"
#include "model/DNet.h"
#include "model/DatenInterface.h"
#include "model/EspaKonfig.h"
#include "model/FatText.h"
#include "model/LogoImage.h"
#include "model/OutputOnyx.h"
#include "model/Sio.h"
#include "model/SystemOnyx.h"
#include "model/Ueberwachung.h"
#include "plugins/interpreter/ExportImportInterpreter.h"
#include "plugins/interpreter/ProtocolNameTable.h"
#include "transfer/KdfImage.h"

namespace {

// Copies at most `most` characters of a C string into `field`, stopping at a
// NUL; the rest of the field is zero.
void CopyText(uint8_t* field, size_t fieldSize, const char* text, size_t most)
{
    // Zeroing first leaves NUL padding after a short text; a null text yields an all-zero field.
    std::memset(field, 0, fieldSize);
    if (text == nullptr)
        return;
    // The bound keeps both the read of text and the write into field within min(most, fieldSize);
    // with most 24, a 32-byte field and "12345", five bytes are copied and 27 stay zero.
    const size_t n = strnlen(text, std::min(most, fieldSize));
    std::memcpy(field, text, n);
}

// A display line: the text blank-padded and cut to exactly 20 characters.
void SetLine(uint8_t* line, const std::string& text)
{
    // Unlike CopyText, the line is blank-padded and gets no terminator: "AB" becomes 'A', 'B' and
    // 18 blanks.
    std::memset(line, ' ', 20);
    std::memcpy(line, text.data(), std::min<size_t>(text.size(), 20));
}

void ExportGeneral(KdfImage& image, DatenInterface& data)
{
    // The data's config record must hold at least sizeof config bytes, since that many are copied.
    std::memcpy(image.m_general.config, data.GetConfigRecord(), sizeof image.m_general.config);
}

void ExportCodes(KdfImage& image, DatenInterface& data)
{
    // Only records the image already holds are written, and at most CCode::EntryCount of them.
    const size_t n = std::min<size_t>(CCode::EntryCount, image.m_codes.size());
    for (size_t i = 0; i < n; ++i) {
        const CodeEntry e = data.GetCodeEntry(uint8_t(i));
        TKDCode& rec = *image.m_codes[i];
        rec.index = uint16_t(e.PanelCode);
        rec.panelCode = uint16_t(e.PanelCode);
        rec.eventCode = uint8_t(e.InternalCode);
        rec.flags = uint8_t(e.CodeFlags);
        rec.led[0] = 0;
        rec.led[1] = 0;
        rec.fifth = 0;
    }
}

void ExportComment(KdfImage& image, DatenInterface& data)
{
    const std::string text = data.GetComment();
    // The comment is cut into 80-character blocks, one per info record, until either the records
    // or the text run out. With 170 characters and three records, the blocks are 0–79, 80–159 and
    // 160–169. Records past the text's end are left untouched.
    for (size_t b = 0; b < image.m_infos.size() && b * 80 < text.size(); ++b) {
        TKDInfo& rec = image.m_infos[b];
        std::memset(rec.text, 0, sizeof rec.text);
        const size_t n = std::min<size_t>(80, text.size() - b * 80);
        const char* src = text.data() + b * 80;
        // A NUL ends this block's copy only; the next block still starts at its own 80-character
        // offset.
        const size_t upToNul = strnlen(src, n);
        std::memcpy(rec.text, src, upToNul);
    }
}

void ExportSystem(KdfImage& image, DatenInterface& data)
{
    const CSystemOnyx& onyx = *data.GetSystemOnyxPtr();
    const CSio sio = data.GetSio();
    uint16_t flags = 0;
    if (onyx.GetShowSystemAddress())
        flags |= KdfOption::ShowSystemAddress;
    if (onyx.GetAssignAddressToTexts())
        flags |= KdfOption::TextsGetSystemAddress;
    if (onyx.GetLeadingZeros())
        flags |= KdfOption::LeadingZeros;
    if (onyx.GetNoRepresentationTakeover())
        flags |= KdfOption::KeepOwnRepresentation;
    // The flag depends only on the first SIO entry having a nonzero kind.
    if (sio.GetSioEntry(0).Kind != 0)
        flags |= KdfOption::FirstSioUsed;
    TKDAllgemein& g = image.m_general;
    g.optionFlags = flags;
    g.panelCount = uint8_t(onyx.GetPanelCount());
    g.systemAddress = uint8_t(onyx.GetSystemAddress());
    // Only the low 22 bits of the FBF option value are kept.
    g.fbfOptions = onyx.GetFbfOption().ToInteger() & 0x3FFFFFu;
    int32_t d1 = 0, d2 = 0, d3 = 0;
    onyx.GetDigits(d1, d2, d3);
    g.digits[0] = uint8_t(d1);
    g.digits[1] = uint8_t(d2);
    g.digits[2] = uint8_t(d3);
}

void ExportSupervision(KdfImage& image, DatenInterface& data)
{
    // Without a supervision record nothing is written; with several, only the first is filled.
    if (image.m_supervision.empty())
        return;
    const CUeberwachung s = data.GetSupervision();
    TKDUeberwachung& u = image.m_supervision.front();
    u.line1Value1 = s.AdDrop;
    u.line1Value2 = s.SioAdOff;
    u.line1Value3 = s.KeepUbIsolator;
    u.line1Value4 = s.AdCount;
    u.line1Value5 = s.AdInc;
    u.line1Value6 = s.AdDec;
    u.line2Value1 = s.MinimumUb;
    u.line2Value2 = s.Option1;
    u.line2Value3 = s.Option2;
    u.line3[0] = s.LoopWord1;
    u.line3[1] = s.LoopWord2;
    u.line3[2] = s.LoopWord3;
    u.line3[3] = s.LoopWord4;
    u.line3[4] = s.GndInOffset;
}

void ExportOutputs(KdfImage& image, DatenInterface& data)
{
    const COutputOnyx outputs = data.GetOutputs();
    // Outputs, SIO entries and system addresses grow the image to the project's full count, unlike
    // codes, comment and texts, which fill only the records already there.
    while (image.m_outputs.size() < COutputOnyx::OutputCount)
        image.AddRecord<TKDOutput>();
    for (size_t i = 0; i < COutputOnyx::OutputCount; ++i) {
        const OutputEntry e = outputs.GetOutput(i);
        image.m_outputs[i].logic = e.OutputLogic;
        image.m_outputs[i].function = e.OutputValue;
    }
}

void ExportSio(KdfImage& image, DatenInterface& data)
{
    const CSio sio = data.GetSio();
    while (image.m_sios.size() < CSio::EntryCount)
        image.AddRecord<TKDSio>();
    for (size_t i = 0; i < CSio::EntryCount; ++i) {
        const SioEntry e = sio.GetSioEntry(i);
        TKDSio& r = image.m_sios[i];
        r.kind = e.Kind;
        r.baud = e.Baud;
        r.dataBits = e.DataBits;
        r.parity = e.Parity;
        r.stopBits = e.StopBits;
        r.following = e.SioReserved;
        r.port = e.Port;
        r.last = e.SioExtra;
    }
}

void ExportGsm(KdfImage& image, DatenInterface& data)
{
    // next is shared with the lambda: the two fixed records come first, then one record per valid
    // event code of each GSM entry. Filling stops once the records run out.
    auto& gsm = image.m_gsm;
    size_t next = 0;
    auto fixed = [&](uint32_t kind, const char* text) {
        if (next >= gsm.size())
            return;
        TKDGSM& r = gsm[next++];
        r.code = kKdfGsmFixedCode;
        r.kind = kind;
        CopyText(r.text, sizeof r.text, text, 24);
    };
    fixed(KdfGsmKind::SmsCentre, data.GetSmsCentreText());
    fixed(KdfGsmKind::SimPin, data.GetGsmPinText());
    const uint32_t count = data.GetGsmEntryCount();
    for (uint32_t n = 0; n < count && next < gsm.size(); ++n) {
        const GsmEntry e = data.GetGsmEntry(uint8_t(n));
        // An entry without a phone number gives no records.
        if (e.PhoneNumber[0] == '\0')
            continue;
        for (uint8_t code : e.EventCodes) {
            // 0xFF marks an unused code slot. An entry with codes {5, 0xFF, 9} gives two records,
            // both carrying the same phone number.
            if (code == 0xFF)
                continue;
            if (next >= gsm.size())
                break;
            TKDGSM& r = gsm[next++];
            r.code = code;
            CopyText(r.text, sizeof r.text, e.PhoneNumber, sizeof e.PhoneNumber);
        }
    }
}

void ExportEspa(KdfImage& image, DatenInterface& data)
{
    // An ESPA record is created when missing, so front() below always has one.
    if (image.m_espa.empty())
        image.AddRecord<TKDEspa>();
    const CEspaKonfig& espa = *data.GetEspaPtr();
    TKDEspa& k = image.m_espa.front();
    k.flags = espa.m_flags;
    k.station1 = espa.m_remoteStation;
    k.station2 = espa.m_ownAddress;
    k.minDelay = espa.m_minDelay;
    k.maxWait = espa.m_maxWait;
}

void ExportSystemAddresses(KdfImage& image, DatenInterface& data)
{
    const CSystemOnyx& onyx = *data.GetSystemOnyxPtr();
    const size_t pairs = onyx.GetPanelAddressCount();
    while (image.m_sysAddresses.size() < pairs)
        image.AddRecord<TKDSysAddress>();
    for (size_t i = 0; i < pairs; ++i) {
        const PanelAddress p = onyx.GetPanelAddress(i);
        image.m_sysAddresses[i].panelId = uint16_t(p.firePanelId);
        image.m_sysAddresses[i].systemAddress = uint16_t(p.systemAddress);
    }
}

void ExportLogo(KdfImage& image, DatenInterface& data)
{
    const CLogoImage& logo = *data.GetLogoPtr();
    // An empty logo, or an image without a logo record, leaves the image as it was.
    if (logo.m_bytes.empty() || image.m_logos.empty())
        return;
    // A shorter logo is followed by zeros, not by the built-in picture.
    TKDLogo& rec = image.m_logos.front();
    std::memset(rec.logo, 0, sizeof rec.logo);
    std::memcpy(rec.logo, logo.m_bytes.data(), std::min(logo.m_bytes.size(), sizeof rec.logo));
}

void ExportTexts(ExportImportInterpreter& self, KdfImage& image, DatenInterface& data)
{
    const CSystemOnyx& onyx = *data.GetSystemOnyxPtr();
    const bool assign = onyx.GetAssignAddressToTexts();
    // A project with exactly one panel-address pair uses that pair's system address for the texts
    // instead of the system's own.
    uint8_t textAddress = uint8_t(onyx.GetSystemAddress());
    if (onyx.GetPanelAddressCount() == 1)
        textAddress = uint8_t(onyx.GetPanelAddress(0).systemAddress);

    auto& texts = image.m_texts;
    const uint32_t count = data.GetTextCount();
    for (uint32_t i = 0; i < count && i < texts.size(); ++i) {
        const TextItem item = data.GetTextItem(i);
        self.ToKdfTextRecord(&texts[i], &item, &data);
        // This overrides whatever system address ToKdfTextRecord put into the record.
        if (assign)
            texts[i].systemAddress = textAddress;
    }
    // The idle-display record takes the slot right after the project texts, and only if the image
    // has one.
    if (count < texts.size()) {
        TKDText& idle = texts[count];
        idle.entryType = TextEntryIdle;
        idle.indexByte = 0xFE;
        idle.subNumber = 0;
        idle.addressValue = 0;
        idle.line1Mode = 1;
        idle.line2Flag = 1;
        SetLine(idle.line1, data.GetIdleLine1());
        SetLine(idle.line2, data.GetIdleLine2());
    }
    if (size_t(count) + 1 < texts.size()) {
        TKDText& name = texts[count + 1];
        name.entryType = 198;
        name.indexByte = 0xFE;
        name.subNumber = 0;
        name.addressValue = 0;
        name.systemAddress = 0;
        name.line1Mode = 1;
        name.line2Flag = 0;
        if (const char* text = FindProtocolName(image.GetProtocolNumber()))
            std::memcpy(name.line1, text, 20);
        std::memset(name.line2, 0, 20);
    }
    // Stable, so that records equal in every key keep the project's order.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const TKDText& a, const TKDText& b) { return KdfTextRecordLess(a, b); });
}

}

// Both pointers are dereferenced without a check, and the result is always true. ExportTexts runs
// last; it calls back into ToKdfTextRecord for each text and reads the image's protocol number for
// the name record.
bool ExportImportInterpreter::Export(KdfImage* image, DatenInterface* data)
{
    ExportGeneral(*image, *data);
    ExportCodes(*image, *data);
    ExportComment(*image, *data);
    ExportSystem(*image, *data);
    ExportSupervision(*image, *data);
    ExportOutputs(*image, *data);
    ExportSio(*image, *data);
    ExportGsm(*image, *data);
    ExportEspa(*image, *data);
    ExportSystemAddresses(*image, *data);
    ExportLogo(*image, *data);
    ExportTexts(*this, *image, *data);
    return true;
}
