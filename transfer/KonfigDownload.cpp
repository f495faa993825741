/*
 * Sends the project's configuration to a device over a CIHex link along one of two paths. The
 * legacy path clears six flash pages and writes a fixed list of areas. The customer-data path
 * builds a KdfImage on the device's header or a fresh one, encodes it and saves a copy. It then
 * checks sizes and bank bounds, announces the download, clears, writes page by page and sends the
 * end command. SaveOnly builds the same image into a .kdf file with no link. The cancel, announce,
 * flash-touched, pages-complete and write-result members carry state between the steps and decide
 * which message the operator sees; every run of a path ends in Finish.
 */
#include "transfer/KonfigDownload.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "contract/IExportImport.h"
#include "contract/ITextCatalog.h"
#include "link/DeviceMemory.h"
#include "link/IHex.h"
#include "link/SerialPort.h"
#include "model/Daten.h"
#include "platform/DiskFile.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "transfer/KdfEncoder.h"
#include "transfer/KdfHelper.h"
#include "transfer/KdfImage.h"
#include "transfer/LegacyAreas.h"
#include "transfer/SpecialCharTable.h"

namespace {

// Clearing a page takes longer than other commands, so this timeout is set for the clears and the
// saved one is put back afterwards.
constexpr int32_t kClearTimeoutMs = 8500;
// 65536 bytes. address / kPage gives the page number and address & 0xFFFF the offset inside it.
constexpr uint32_t kPage = 0x10000;
// A device header shorter than this is not used; the image then gets a fresh header.
constexpr size_t kMinimumDeviceHeader = 160;
// Compared with header byte 13, the directory entry count.
constexpr size_t kMinimumDirectory = 16;

// Record sizes below these make a device header unusable for the image.
struct MinimumSize {
    uint8_t tag;
    uint16_t size;
};
// Tags not listed ('V', 'K', 'a', 'c', 'i') pass with any record size.
constexpr MinimumSize kMinimumSizes[] = {
    {'A', 30}, {'C', 11}, {'D', 25}, {'G', 43}, {'I', 85}, {'O', 9},
    {'R', 21}, {'S', 78}, {'T', 56}, {'U', 29}, {'X', 25}, {'Z', 13},
};

// Stops at the next page boundary. For address 0x1FFF0 and 0x100 remaining, 0x10000 - 0xFFF0 gives
// 16 bytes; at 0x20000 the whole 0x100 fits.
uint32_t ChunkAt(uint32_t address, uint32_t remaining)
{
    return std::min<uint32_t>(kPage - (address & 0xFFFF), remaining);
}

// The index is cut to 16 bits. The text is zero-filled, then at most 20 bytes are copied, so text
// of 20 or more characters has no terminator and null text leaves all zeros.
template <class Record>
void SetNamedText(Record& rec, unsigned index, const char* text)
{
    rec.index = uint16_t(index);
    std::memset(rec.text, 0, sizeof rec.text);
    if (text != nullptr)
        std::memcpy(rec.text, text, std::min(std::strlen(text), sizeof rec.text));
}

}

// The link is reset once, when the object is made, not at the start of each transfer.
KonfigDownload::KonfigDownload(CIHex& link, ITransferDocument& doc, ITransferStatus& status, IPrompt& prompt)
    : m_link(link), m_doc(doc), m_status(status), m_prompt(prompt), m_connect(link, status, prompt)
{
    m_link.Reset();
}

// Makes a new reporter for each message and passes on its answer.
int KonfigDownload::Report(int code, int type)
{
    return KdfErrorReporter(m_prompt).Show(code, type);
}

// Outside a running download a cancel does nothing, so a later transfer never starts out
// cancelled.
void KonfigDownload::RequestCancel()
{
    if (!m_running)
        return;
    m_link.Cancel();
    m_cancelRequested = true;
}

// m_saveOnly holds only while DoTransfer runs, so a later normal transfer connects again.
void KonfigDownload::SaveOnly()
{
    m_saveOnly = true;
    DoTransfer();
    m_saveOnly = false;
    m_running = false;
}

// Clears the result flags first, so a caller reading them after a run never sees the previous
// run's values.
void KonfigDownload::DoTransfer()
{
    m_finished = false;
    m_succeeded = false;
    m_announced = false;
    PointerList list{};
    DeviceInfo info;
    // No connection is made: list and info stay default, and m_running stays false, so
    // RequestCancel is ignored.
    if (m_saveOnly) {
        m_status.StartProgressTimer();
        DownloadKdf(list, info);
        return;
    }
    // Any outcome other than the two download kinds ends the run unsuccessfully.
    switch (m_connect.ConnectLoop(list, info, true, *this)) {
    case ConnectionPhase::Outcome::Legacy:
        m_status.StartProgressTimer();
        m_running = true;
        DownloadLegacy();
        break;
    case ConnectionPhase::Outcome::CustomerData:
        m_status.StartProgressTimer();
        m_running = true;
        DownloadKdf(list, info);
        break;
    default: Finish(false); break;
    }
}

// Returns 100 for every failure. The caller then starts from a fresh header rather than stopping.
int KonfigDownload::ReadDeviceHeader(const PointerList& list, KdfImage& image)
{
    std::vector<uint8_t> header;
    KdfHelper helper(m_link, *this);
    if (helper.ReadHeader(list, header) != 0)
        return 100;
    if (!image.SetHeader(header.data(), header.size()))
        return 100;
    // The length test comes first, so header[13] is read only when the header has at least 160
    // bytes.
    if (header.size() < kMinimumDeviceHeader || header[13] < kMinimumDirectory)
        return 100;
    // Every entry of a listed tag must reach the minimum; for example, a 'T' entry with record
    // size 50 (below 56) rejects the header.
    for (const KdfDirectoryEntry& e : image.m_header.entries)
        for (const MinimumSize& m : kMinimumSizes)
            if (e.tag == m.tag && uint16_t(e.recordSize) < m.size)
                return 100;
    return 0;
}

// Adds records in fixed counts from the project data, in this order. Texts get two more than the
// project's text count, and codes always 16. Info records take the comment length rounded up to
// 80s: 0 characters give none, 80 give one, 81 give two.
void AddProjectRecords(KdfImage& image, DatenInterface& data)
{
    for (uint32_t i = 0; i < data.GetTextCount() + 2; ++i)
        image.AddRecord<TKDText>();
    for (int i = 0; i < 16; ++i)
        image.AddRecord<TKDCode>();
    const size_t comment = data.GetComment().size();
    for (size_t i = 0; i < (comment + 79) / 80; ++i)
        image.AddRecord<TKDInfo>();
    image.AddRecord<TKDUeberwachung>();
    for (size_t i = 0; i < COutputOnyx::OutputCount; ++i)
        image.AddRecord<TKDOutput>();
    for (size_t i = 0; i < CSio::EntryCount; ++i)
        image.AddRecord<TKDSio>();
    // Starts at 2 for the two fixed GSM records. Each GSM entry with a phone number then adds one
    // record per event code other than 0xFF; for example, two such entries with three codes each
    // give 8.
    size_t gsm = 2;
    for (uint32_t n = 0; n < data.GetGsmEntryCount(); ++n) {
        const GsmEntry e = data.GetGsmEntry(uint8_t(n));
        if (e.PhoneNumber[0] != '\0')
            for (uint8_t c : e.EventCodes)
                gsm += c != 0xFF;
    }
    for (size_t i = 0; i < gsm; ++i)
        image.AddRecord<TKDGSM>();
    image.AddRecord<TKDEspa>();
    // Only tops up: system-address records already in the image count, and none are removed when
    // there are more than the panel count.
    while (image.m_sysAddresses.size() < data.GetSystemOnyxPtr()->GetPanelAddressCount())
        image.AddRecord<TKDSysAddress>();
}

// Character records go first; seven-bit mode depends on the kind and data bits of each SIO entry.
// Texts and event texts follow, then the project records, then the device-dependent character set
// and the optional logo.
void KonfigDownload::PrepareImage(KdfImage& image, uint8_t deviceType)
{
    DatenInterface& data = m_doc.Data();
    const CSio sio = data.GetSio();
    SioKindBits bits[CSio::EntryCount];
    for (size_t i = 0; i < CSio::EntryCount; ++i)
        bits[i] = {sio.GetSioEntry(i).Kind, sio.GetSioEntry(i).DataBits};
    AddCharacterRecords(image, CharacterRecordCount(m_doc.GetLanguageNumber()),
                        IsSevenBitMode(bits, CSio::EntryCount));

    // Without a text catalog the image gets no 'D' or 'X' records and the display-code listing is
    // skipped.
    if (ITextCatalog* catalog = m_doc.GetTextInterface()) {
        const unsigned texts = catalog->GetTextCount();
        // System texts are numbered from 1 to the count.
        for (unsigned n = 1; n <= texts; ++n)
            SetNamedText(image.AddRecord<TKDLexor>(), n, catalog->GetText(n));
        const unsigned codes = catalog->GetEventTextCount();
        // Event texts run from 0 to the count inclusive: a count of 3 adds four records, with
        // indices 0 to 3.
        for (unsigned c = 0; c <= codes; ++c)
            SetNamedText(image.AddRecord<TKDCodeText>(), c, catalog->GetEventText(c));
        // Runs only after all texts of each kind have been added.
        image.ListTextsToDisplayCodes(image.m_lexors);
        image.ListTextsToDisplayCodes(image.m_codeTexts);
    }

    AddProjectRecords(image, data);
    if (deviceType == 0x27)
        AddCharSetFromFile(image, m_doc.GetExeDir() + "system.chs");
    // A logo record is added only when the project holds logo bytes.
    if (!data.GetLogoPtr()->m_bytes.empty())
        image.AddRecord<TKDLogo>();
}

// A save-only run writes beside the project, with its extension replaced by "kdf": "plant.prj"
// becomes "plant.kdf", and "plant" becomes "plant.kdf". A download keeps a copy in Original.dat in
// the program directory.
void KonfigDownload::SaveImageFile(const uint8_t* data, size_t size)
{
    if (m_saveOnly) {
        const std::string project = m_doc.GetPathName();
        const size_t dot = project.rfind('.');
        m_imagePath = (dot == std::string::npos ? project + "." : project.substr(0, dot + 1)) + "kdf";
    } else {
        m_imagePath = m_doc.GetExeDir() + "Original.dat";
    }
    bool written = false;
    // A failed open, write or close only leaves written false. No exception leaves this method.
    try {
        DiskFile file;
        file.Open(m_imagePath, FileMode::CreateWrite);
        file.Write(data, size);
        file.Close();
        written = true;
    } catch (const FileException&) {
    }
    // During a download the copy's outcome is never shown.
    if (!m_saveOnly)
        return;
    if (written)
        m_prompt.Show(
            FormatNewString(LoadResString(StrId::TheBinaryCustomerDataWasSaved).c_str(), m_imagePath.c_str()),
            Box::Ok | Box::IconInformation);
    else
        m_prompt.Show(LoadResString(StrId::TheBinaryCustomerDataCouldNot), Box::Ok | Box::IconError);
}

void KonfigDownload::DownloadKdf(const PointerList& list, const DeviceInfo& info)
{
    using namespace PointerListField;
    const bool saveOnly = m_saveOnly;
    KdfImage image;
    // A save-only run, or a device that reports no header, gets a fresh header.
    if (saveOnly || HeaderLength(list) == 0) {
        image.InitHeader();
    } else {
        m_status.SetStatusText(LoadResString(StrId::ReadingCustomerDataHeader));
        m_status.SetByteCounterText("");
        // A header that cannot be read or used is replaced by a fresh one rather than ending the
        // run.
        if (ReadDeviceHeader(list, image) != 0)
            image.InitHeader();
        // Cancel during the read: nothing further starts.
        if (Cancelled()) {
            m_status.StopProgressTimer();
            Finish(false);
            return;
        }
    }

    // The interpreter fills the image from the project; without one nothing is built or sent.
    IExportImport* interpreter = m_doc.GetExportImport();
    if (interpreter == nullptr) {
        Report(KdfErrorCodes::InterpreterMissing, KdfBoxType::Warning);
        m_status.StopProgressTimer();
        Finish(false);
        return;
    }
    PrepareImage(image, info.DeviceType);
    interpreter->Export(&image, &m_doc.Data());

    // Only a download to a device with extension memory splits the image, so a saved file is
    // always one piece.
    const bool extension = !saveOnly && KdfHelper::HasExtensionMemory(list);
    KdfEncodedImage built;
    if (!BuildKdfImage(image, extension, built)) {
        // An image that cannot be encoded is never sent or saved half-made.
        if (saveOnly) {
            m_prompt.Show(LoadResString(StrId::TheBinaryCustomerDataCouldNot), Box::Ok | Box::IconError);
            m_status.StopProgressTimer();
        } else {
            Report(KdfErrorCodes::WriteError, KdfBoxType::Warning);
            m_status.StopProgressTimer();
            Finish(false);
        }
        return;
    }
    const std::vector<uint8_t>& main = built.image;
    // Saved before any size or bank check, so the copy exists even when the device refuses the
    // image.
    SaveImageFile(main.data(), main.size());
    if (saveOnly) {
        m_status.StopProgressTimer();
        return;
    }

    // The size limit is in KB and an image of exactly the limit is refused: a limit of 64 refuses
    // 65536 bytes. An extension capacity of 0 is not checked.
    const size_t size = main.size();
    const std::vector<uint8_t>& ext = built.extension;
    const bool tooLarge = (SizeLimitFlag(list) == 1 && size >= size_t(SizeLimitKb(list)) * 1024) ||
                          (ExtFlag(list) == 1 && ExtCapacity(list) != 0 && ExtCapacity(list) < ext.size());
    if (tooLarge) {
        m_prompt.Show(LoadResString(StrId::SizeOfCustomerDataIsTo), Box::Ok);
        m_status.StopProgressTimer();
        Finish(false);
        return;
    }

    // By default the image goes to the overflow area and only its own length is cleared. A data
    // area longer than the image is used instead and cleared whole. For example, a 0x20000 data
    // length with a 0x18000-byte image clears 0x20000 bytes at the data address; an equal length
    // keeps the overflow area.
    uint8_t bank = OverflowBank(list);
    uint32_t address = OverflowAddress(list);
    uint32_t clearLength = uint32_t(size);
    if (DataLength(list) > size) {
        bank = DataBank(list);
        address = DataAddress(list);
        clearLength = DataLength(list);
    }
    const bool writeExtension = KdfHelper::HasExtensionMemory(list) && !ext.empty();
    // The data area was checked with the pointer list; the overflow and
    // extension areas are known only now, with the image's sizes. One that
    // runs past the end of its bank comes from erased or damaged fields and
    // would wrap onto the bank's first page: refused before anything is
    // cleared.
    if (!FitsInBank(address, clearLength) || (writeExtension && !FitsInBank(ExtAddress(list), ext.size()))) {
        // Reported before any clear, so the device's flash is still untouched.
        Report(KdfErrorCodes::AreaDamaged, KdfBoxType::Warning);
        m_status.StopProgressTimer();
        Finish(false);
        return;
    }
    if (Cancelled()) {
        m_status.StopProgressTimer();
        Finish(false);
        return;
    }
    // A device that refused the probe is never announced. m_announced stays false, which later
    // changes how its answer to the end command is read.
    if (info.CheckResult != DeviceCheckResult::ProbeRefused) {
        // The answer decides whether the run goes on; only an Ok lets clearing start.
        if (const int announced = m_link.BeginDownload(); announced != IHexResult::Ok) {
            // Cancel while the answer was awaited: the announcement may have
            // reached the device, which is told that the download ends.
            if (announced == IHexResult::Cancelled)
                m_link.EndDownload();
            else
                m_connect.ReportFailure(*this, KdfErrorCodes::WriteError, announced);
            m_status.StopProgressTimer();
            Finish(false);
            return;
        }
        m_announced = true;
    }

    // Flash that was not cleared is not written.
    m_writeResult = IHexResult::Ok;
    // Reset here so ReportCancelledWrite speaks only if a clear command went out in this run.
    m_flashTouched = false;
    m_pagesComplete = false;
    // The && order means pages are written only after every page of the area was cleared.
    bool written = ClearPages(StrId::ClearingFlashPages, clearLength, address, bank) &&
                   WritePages(StrId::WritingCustomerDataPage, main.data(), size, address, bank);
    // Every byte written (Cancel may have come after the last one).
    bool complete = m_pagesComplete;
    // The extension is touched only when the main area was cleared and written.
    if (writeExtension) {
        m_pagesComplete = false;
        written = written &&
                  ClearPages(StrId::ClearingExtensionMemory, uint32_t(ext.size()), ExtAddress(list),
                             ExtBank(list)) &&
                  WritePages(StrId::WritingExtensionMemoryPage, ext.data(), ext.size(), ExtAddress(list),
                             ExtBank(list));
        // Complete only if both the main and the extension writes reached their last byte.
        complete = complete && m_pagesComplete;
    }
    // Checked after the writes, since a cancel ends the clear and write loops without counting as
    // a failure.
    if (Cancelled()) {
        // The remaining pages are skipped and the end command is sent. The
        // operator learns where the FAT's customer data was left.
        const int ended = m_link.EndDownload();
        m_status.SetByteCounterText("");
        m_status.StopProgressTimer();
        // Cancel came after the last byte: the device acknowledged the end
        // of the whole download, as it does in a run without Cancel.
        if (complete && m_announced && ended == IHexResult::Ok) {
            // Counts as success only with all three: every byte written, the download announced
            // and the end acknowledged.
            Finish(true);
            return;
        }
        // The message depends on whether every byte went out, and is silent if flash was never
        // touched.
        ReportCancelledWrite(complete);
        Finish(false);
        return;
    }
    // A failure that was not a cancel; m_writeResult holds the last write's result.
    if (!written) {
        m_connect.ReportFailure(*this, KdfErrorCodes::WriteError, m_writeResult);
        m_status.StopProgressTimer();
        Finish(false);
        return;
    }
    // Sent only after every page was cleared and written.
    const int ended = m_link.EndDownload();
    m_status.SetByteCounterText("");
    m_status.StopProgressTimer();
    // The end command was cancelled, so no acknowledgement was received.
    if (ended == IHexResult::Cancelled) {
        // Written whole; whether the device took it is not known.
        m_prompt.Show(LoadResString(StrId::TheConfigurationWasWrittenCompletelyBut),
                      Box::Ok | Box::IconExclamation);
        Finish(false);
        return;
    }
    // Only the device's acknowledgement says that it took the download. A
    // device that was not announced refuses the end command as it refuses
    // the announcement: its refusal says nothing about the data it took.
    const bool refusedAsUnannounced = !m_announced && ended == IHexResult::Nak;
    // Any other refusal of the end command, from an announced device, is a failure.
    if (ended != IHexResult::Ok && !refusedAsUnannounced) {
        m_prompt.Show(FormatNewString(LoadResString(StrId::TheFatDidNotConfirmThe).c_str(),
                                      PortMessageText(m_link.GetCommParam()).c_str()),
                      Box::Ok | Box::IconExclamation);
        Finish(false);
        return;
    }
    Finish(true);
}

// Also true when the link saw a cancel that did not come through RequestCancel.
bool KonfigDownload::Cancelled() const
{
    return m_cancelRequested || m_link.CancelledSinceOpen();
}

// Clears each page the area touches once, stepping to page boundaries. For example, address
// 0x18000 with length 0x20000 clears pages 1, 2 and 3 in steps of 0x8000, 0x10000 and 0x8000. A
// cancel ends the loop yet returns true; callers check Cancelled. The timeout is restored on every
// path.
bool KonfigDownload::ClearPages(StrId textId, uint32_t length, uint32_t address, uint8_t bank)
{
    m_status.SetStatusText(LoadResString(textId));
    m_status.SetByteCounterText("");
    m_link.SetAddressLow(bank);
    const int32_t saved = m_link.GetTimeout();
    m_link.SetTimeout(kClearTimeoutMs);
    bool cleared = true;
    while (length > 0 && !Cancelled()) {
        const uint32_t chunk = ChunkAt(address, length);
        if (!ClearFlashPage(address / kPage)) {
            cleared = false;
            break;
        }
        address += chunk;
        length -= chunk;
    }
    m_link.SetTimeout(saved);
    return cleared;
}

// Sends the clear command up to kTries times. After the tries the operator chooses between Retry
// and Cancel, and Retry starts a new round of tries. It returns true on the first Ok and false on
// a cancel or a refused retry.
bool KonfigDownload::ClearFlashPage(uint32_t page)
{
    for (;;) {
        int result = IHexResult::Ok;
        for (int i = 0; i < CIHex::kTries; ++i) {
            if (Cancelled())
                return false;
            m_flashTouched = true;  // a clear that went out may have erased the page
            // Command 11, with the page's start address (page × 0x10000) and the current high and
            // low address bytes.
            result = m_link.SendCommand(11, m_link.GetAddressHigh(), m_link.GetAddressLow(), page * kPage);
            if (result == IHexResult::Ok)
                return true;
            // A cancelled link answers nothing more; asking would only delay the end.
            if (m_link.IsCancelled())
                return false;
        }
        // A port whose line failed reaches nothing however often it is
        // tried: the question names it, and Retry opens it anew and starts
        // the device behind it as the run did, announce included.
        const bool lineFailed = m_link.LineFailed(result);
        if (m_prompt.Show(m_connect.FailureText(LoadResString(StrId::ErrorDuringFlashClearPage), result),
                          Box::RetryCancel | Box::IconExclamation) != Answer::Retry)
            return false;
        // A reopened line also needs the announcement again, but only if the run had announced;
        // either step failing ends the retries.
        if (lineFailed && (!m_connect.Reopen() || (m_announced && m_link.BeginDownload() != IHexResult::Ok)))
            return false;
    }
}

bool KonfigDownload::WritePages(StrId textId, const uint8_t* data, size_t size, uint32_t address,
                                uint8_t bank)
{
    // Shown as the total in the status text: a 0x18000-byte image shows 2.
    const unsigned total = unsigned(size / kPage + 1);
    unsigned page = 1;
    size_t offset = 0;
    size_t remaining = size;
    const std::string format = LoadResString(textId);
    m_pagesComplete = false;
    while (remaining > 0 && !Cancelled()) {
        m_status.SetStatusText(FormatNewString(format.c_str(), page, total));
        ++page;
        // At most one page, at most what remains, and never past the next page boundary.
        const uint32_t chunk = ChunkAt(address, uint32_t(std::min<size_t>(remaining, kPage)));
        m_link.SetAddressHigh(0);
        m_link.SetAddressLow(bank);
        // The page number goes in the memory type and the offset inside the page in the address.
        m_link.SetMemoryType(uint16_t(address / kPage));
        m_writeResult = m_link.WriteMemory(uint16_t(address & 0xFFFF), data + offset, chunk);
        // A chunk cancelled after its last byte was acknowledged still counts, so remaining can
        // reach 0 even on a cancel.
        if (WrittenWhole(m_writeResult, chunk)) {
            offset += chunk;
            address += chunk;
            remaining -= chunk;
        }
        // Any result other than Ok stops the writes. m_pagesComplete then records whether the last
        // chunk had finished.
        if (m_writeResult != IHexResult::Ok) {
            m_pagesComplete = remaining == 0;
            return false;
        }
    }
    m_pagesComplete = remaining == 0;
    return true;
}

// Returns true only for an Ok; error keeps the link's result for the caller's message and for
// WrittenWhole.
bool KonfigDownload::WriteArea(uint16_t memoryType, uint16_t address, const uint8_t* buffer, uint32_t length,
                               int& error)
{
    m_link.SetMemoryType(memoryType);
    error = m_link.WriteMemory(address, buffer, length);
    return error == IHexResult::Ok;
}

// Always clears pages 1 to 6 first, then sends the project's areas in a fixed order. A cancel or a
// failed clear stops the run before any write.
void KonfigDownload::DownloadLegacy()
{
    m_flashTouched = false;
    if (!m_connect.RestartCommunication()) {
        m_status.StopProgressTimer();
        Finish(false);
        return;
    }
    const int32_t saved = m_link.GetTimeout();
    m_link.SetTimeout(kClearTimeoutMs);
    m_status.SetProgress(0);
    // Each cleared page moves the bar by about a sixth.
    static const int kPercent[6] = {16, 33, 50, 66, 83, 100};
    for (uint32_t page = 1; page <= 6; ++page) {
        m_status.SetStatusText(LoadResString(StrIdAt(StrId::ClearFlashPage1, int(page) - 1)));
        if (!ClearFlashPage(page)) {
            m_link.SetTimeout(saved);
            m_status.StopProgressTimer();
            if (Cancelled())
                ReportCancelledWrite(false);
            Finish(false);
            return;
        }
        m_status.SetProgress(kPercent[page - 1]);
    }
    m_link.SetTimeout(saved);

    DatenInterface& data = m_doc.Data();
    // The ESPA station's low nibble travels in the high nibble of byte 16.
    auto* config = reinterpret_cast<uint8_t*>(data.GetConfigRecordForUpdate());
    // Keeps the low nibble and puts the station's low nibble in the high one: byte 0x35 with
    // station 0x1A becomes 0xA5.
    config[16] = uint8_t((config[16] & 0x0F) | (data.GetEspaPtr()->m_remoteStation & 0x0F) << 4);
    // Read after the update above, from the same config bytes.
    const bool gsm = HasGsmModule(config);

    // Every write of the download in its order, each with the text shown
    // before it (the LED list only shows its text).
    struct Write {
        std::string text;
        uint16_t memoryType = 0;
        uint16_t address = 0;
        std::vector<uint8_t> bytes;
    };
    std::vector<Write> writes;
    // Starts from a zeroed page at the area's full length. The section may shorten the length; a
    // section with no image and zeroWhenEmpty set still sends the full length of zeros.
    auto area = [&](const LegacyArea& a) {
        std::vector<uint8_t> buffer(kPage, 0);
        uint32_t length = a.length;
        if (a.section != kClassTextArea)
            data.GetSectionImage(a.section, buffer.data(), &length);
        // Sections that define no device image still clear their area.
        if (length == 0 && a.zeroWhenEmpty)
            length = a.length;
        buffer.resize(length);
        writes.push_back({LoadResString(a.texts.download), a.memoryType, a.address, std::move(buffer)});
    };
    // The order of the list is the order on the wire: header area, LED text, the other areas, up
    // to three text pages, then GSM.
    area(kLegacyHeaderArea);
    // The LED entry has no bytes, so it shows its text and counts as done without a write.
    writes.push_back({LoadResString(kLegacyLedText.download), 0, 0, {}});
    for (const LegacyArea& a : kLegacyAreas)
        area(a);
    std::vector<uint8_t> texts(3 * kLegacyTextPage, 0);
    uint32_t textLength = uint32_t(texts.size());
    data.GetSectionImage(SectionId::Text, texts.data(), &textLength);
    uint32_t offset = 0;
    // Cuts the text image into pages: 2.5 pages of text give three writes, the last half a page;
    // empty text gives none.
    for (int n = 0; n < 3 && offset < textLength; ++n) {
        const uint32_t chunk = std::min(textLength - offset, kLegacyTextPage);
        writes.push_back({LoadResString(kLegacyTextText.download) + " " + std::to_string(n + 1),
                          kLegacyTextTypes[n], 0,
                          std::vector<uint8_t>(texts.begin() + offset, texts.begin() + offset + chunk)});
        offset += chunk;
    }
    if (gsm) {
        std::vector<uint8_t> buffer(kPage, 0);
        // Up to 8 entries use the small length and address, more use the large ones.
        const bool small = data.GetGsmEntryCount() <= 8;
        uint32_t length = small ? kLegacyGsmSmallLength : kLegacyGsmLargeLength;
        data.GetSectionImage(SectionId::DNet, buffer.data(), &length);
        buffer.resize(length);
        writes.push_back({LoadResString(kLegacyGsmText.download), kLegacyGsmType,
                          small ? kLegacyGsmSmall : kLegacyGsmLarge, std::move(buffer)});
    }

    int error = IHexResult::Ok;
    bool ok = true;
    size_t done = 0;
    for (const Write& w : writes) {
        if (Cancelled())
            break;
        m_status.SetStatusText(w.text);
        if (!w.bytes.empty()) {
            ok = WriteArea(w.memoryType, w.address, w.bytes.data(), uint32_t(w.bytes.size()), error);
            // A write cancelled after all its bytes were acknowledged is still counted as done
            // below before the loop stops.
            if (!ok && !WrittenWhole(error, w.bytes.size()))
                break;
        }
        ++done;
        if (!ok)
            break;
    }
    // After a cancel no error is shown; the cancel message follows instead.
    if (!ok && !Cancelled())
        m_prompt.Show(LoadResString(StrId::ErrorDuringDataTransfer) + ":  " + m_link.ResultText(error),
                      Box::Ok | Box::IconError);
    m_status.StopProgressTimer();
    if (Cancelled()) {
        // Complete means every listed entry, including those with no bytes, was counted done.
        ReportCancelledWrite(done == writes.size());
        Finish(false);
        return;
    }
    Finish(ok);
}

// Progress equal to the chunk size means every byte was acknowledged before the cancel.
bool KonfigDownload::WrittenWhole(int result, size_t size) const
{
    // Cancel after every byte was acknowledged: the data are written.
    return result == IHexResult::Ok ||
           (result == IHexResult::Cancelled && m_link.GetProgressPosition() == int32_t(size));
}

// Silent when no clear command went out, since the device's flash is then unchanged.
void KonfigDownload::ReportCancelledWrite(bool complete)
{
    if (!m_flashTouched)
        return;
    m_prompt.Show(LoadResString(complete ? StrId::TheConfigurationWasWrittenCompletelyBut
                                         : StrId::TheDownloadWasCancelledTheFaTs),
                  Box::Ok | Box::IconExclamation);
}

// Sets the result flags before closing, so they hold even when the link is already closed. The
// success message needs both success and a clean close; the dialog is closed in every case.
void KonfigDownload::Finish(bool success)
{
    m_status.SetStatusText(LoadResString(StrId::ClosingTheSerialInterface));
    m_running = false;
    m_succeeded = success;
    m_finished = true;
    if (m_link.IsOpen()) {
        m_link.SetDtr(false);
        if (m_link.Close() == IHexResult::Ok && success)
            m_prompt.Show(LoadResString(StrId::ProgrammingFinishedSuccessfully),
                          Box::Ok | Box::IconInformation);
    }
    m_status.CloseDialog();
}
