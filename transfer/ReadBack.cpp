/*
 * Reads a device's configuration back and turns it into a project saved as a .fat file.
 * RunReadBack connects through ConnectionPhase and then takes one of two paths. An older device
 * has its fixed memory areas read one by one (ReadLegacyBlocks). A customer-data device has its
 * header and record area read and parsed into a KdfImage, any extension-memory texts added, and
 * the image imported into m_read through a protocol interpreter. Both paths end in Finish, which
 * ends communication, fits texts and numbers, saves m_read at m_target and offers to open it;
 * RequestCancel sets m_cancelRequested, which is checked between reads.
 */
#include "transfer/ReadBack.h"

#include <algorithm>
#include <cstring>

#include "contract/IExportImport.h"
#include "link/IHex.h"
#include "model/DNet.h"
#include "model/DatenPath.h"
#include "model/GsmNumberChars.h"
#include "model/TextLineChars.h"
#include "platform/DynamicLibrary.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "transfer/KdfEncoder.h"
#include "transfer/KdfHelper.h"
#include "transfer/KdfImage.h"
#include "transfer/KdfParser.h"
#include "transfer/LegacyAreas.h"

namespace {

// One 64 KiB page: reads are cut so that none crosses a page boundary, and the legacy buffer holds
// one page.
constexpr uint32_t kPage = 0x10000;
// Taken from the shared area table, so that download and read-back agree on the header's place.
constexpr uint32_t kHeaderDataRead = kLegacyHeaderArea.readAddress;
// Memory types 2, 5 and 6 in the upper 16 bits, the same types kLegacyTextTypes downloads to.
constexpr uint32_t kTextReadAddress[3] = {0x20000, 0x50000, 0x60000};

// Accepts both separator kinds; npos when the path has none.
size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

// Cuts a string buffer at its first NUL.
void CutAtNul(std::string* s)
{
    // A null pointer is ignored, and a string without a NUL is left as it is.
    if (s != nullptr) {
        const size_t nul = s->find('\0');
        if (nul != std::string::npos)
            s->resize(nul);
    }
}

}

ReadBack::ReadBack(CIHex& link, ITransferDocument& doc, ITransferStatus& status, IPrompt& prompt)
    : m_link(link), m_doc(doc), m_status(status), m_prompt(prompt), m_connect(link, status, prompt)
{
    // The open document's descriptor goes to m_read, so the project built from the device is of
    // the same kind.
    m_link.Reset();
    m_read.SetDescriptor(doc.GetDescriptor());
}

std::string ReadBack::TargetPath(const std::string& text)
{
    // An empty text stays empty, which SaveReadData takes as no path chosen.
    if (text.empty())
        return text;
    // Only a dot in the file name starts an extension; one in a folder name
    // must not cut the path there.
    const size_t slash = LastSeparator(text);
    const size_t dot = text.rfind('.');
    // Example: "C:\a.b\proj" has its dot before the last separator, so it becomes
    // "C:\a.b\proj.fat"; "proj.xyz" becomes "proj.fat".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return text.substr(0, dot) + ".fat";
    return text + ".fat";
}

std::string ReadBack::FolderOf(const std::string& path)
{
    const size_t slash = LastSeparator(path);
    // Keeps the trailing separator: "dir/x.fat" gives "dir/"; a bare name gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int ReadBack::Report(int code, int type)
{
    return KdfErrorReporter(m_prompt).Show(code, type);
}

void ReadBack::RequestCancel()
{
    // Ignored when no run is in progress.
    if (!m_running)
        return;
    m_link.Cancel();
    m_cancelRequested = true;
    m_prompt.Show(LoadResString(StrId::DataTransferAborted), Box::Ok);
}

void ReadBack::RunReadBack(const std::string& target)
{
    m_target = target;
    m_running = true;
    m_finished = false;
    m_succeeded = false;
    // The result flags are reset first, so Succeeded and Finished describe only this run.
    PointerList list{};
    DeviceInfo info;
    switch (m_connect.ConnectLoop(list, info, false, *this)) {
    // Nothing was connected, so no end-of-communication is sent.
    case ConnectionPhase::Outcome::NotConnected: Finish(false, false); break;
    case ConnectionPhase::Outcome::Legacy:
        m_status.StartProgressTimer();
        ReadLegacyBlocks();
        break;
    case ConnectionPhase::Outcome::CustomerData:
        m_status.StartProgressTimer();
        ReadCustomerData(list);
        break;
    // Any other outcome ends the communication and fails the run.
    default: Finish(false, true); break;
    }
}

// Reads in order the header area, the fixed areas, the three text pages and, with a GSM module,
// the GSM area. `last` keeps the first link error; from then on every later read is skipped, and
// only a run where every read gave Ok and Cancel was not pressed ends as a success.
void ReadBack::ReadLegacyBlocks()
{
    if (!m_connect.RestartCommunication()) {
        m_status.StopProgressTimer();
        Finish(false, true);
        return;
    }
    std::vector<uint8_t> buffer(kPage);
    int last = IHexResult::Ok;
    if (!m_cancelRequested) {
        // Each read starts on a zeroed buffer, so a read that stops early leaves zeros behind its
        // bytes.
        std::fill(buffer.begin(), buffer.end(), uint8_t(0));
        m_status.SetStatusText(LoadResString(kLegacyHeaderArea.texts.read));
        m_link.SetFillDetection(true, 1, 0xFF);
        size_t length = kLegacyHeaderArea.readLength;
        last = m_link.ReadMemoryAt(kHeaderDataRead, buffer.data(), length);
        if (last == IHexResult::Ok) {
            // A header read that returns no bytes gives the project a fixed blank comment instead
            // of an empty section image.
            if (length == 0)
                m_read.SetComment("  \n  \n");
            else
                m_read.SetSectionImage(SectionId::Comment, buffer.data(), uint32_t(length));
        }
    }

    // The device keeps no LED list of its own: the open project's goes along.
    m_status.SetStatusText(LoadResString(kLegacyLedText.read));
    DatenInterface& open = m_doc.Data();
    const uint32_t leds = open.CountUsedLeds();
    // The bound is inclusive, so leds = 3 copies entries 0 to 3; the 0xFFFF cap keeps the index
    // within uint16_t.
    for (uint32_t i = 0; i <= leds && i <= 0xFFFF; ++i)
        m_read.SetLedEntry(uint16_t(i), open.GetLedEntry(uint16_t(i)));

    // Filled from the Config area (64 bytes) so that HasGsmModule can test byte 50 after the loop;
    // if that area is never read, it stays zero and no GSM area is read.
    uint8_t config[64] = {};
    for (const LegacyArea& a : kLegacyAreas) {
        if (m_cancelRequested || last != IHexResult::Ok)
            break;
        std::fill(buffer.begin(), buffer.end(), uint8_t(0));
        m_status.SetStatusText(LoadResString(a.texts.read));
        m_link.SetFillDetection(a.readFill, 1, 0xFF);
        size_t length = a.readLength;
        last = m_link.ReadMemoryAt(a.readAddress, buffer.data(), length);
        if (last != IHexResult::Ok)
            break;
        if (a.section == SectionId::Config)
            std::memcpy(config, buffer.data(), sizeof config);
        // Class texts are read but not stored: SectionId 5 has no section to take them.
        if (a.section == kClassTextArea)
            continue;
        const bool taken = m_read.SetSectionImage(a.section, buffer.data(), uint32_t(length));
        // Only a refused Config or Code image stops the sequence; other refused images are
        // dropped.
        if (!taken && (a.section == SectionId::Config || a.section == SectionId::Code))
            last = IHexResult::DataFault;
    }
    const bool gsm = HasGsmModule(config);

    if (!m_cancelRequested && last == IHexResult::Ok) {
        // The pages are joined back to back: each read advances `joined` by the length it
        // returned, so a page ended early by fill detection is followed directly by the next.
        std::vector<uint8_t> texts(3 * kLegacyTextPage, 0);
        size_t joined = 0;
        m_link.SetFillDetection(true, kLegacyTextFillRecords, 0xFF);
        for (int n = 0; n < 3 && last == IHexResult::Ok && !m_cancelRequested; ++n) {
            m_status.SetStatusText(LoadResString(kLegacyTextText.read) + " " + std::to_string(n + 1));
            // With a GSM module the third page is read only up to kLegacyTextPageWithGsm bytes.
            size_t length = (n == 2 && gsm) ? kLegacyTextPageWithGsm : kLegacyTextPage;
            last = m_link.ReadMemoryAt(kTextReadAddress[n], texts.data() + joined, length);
            if (last == IHexResult::Ok)
                joined += length;
        }
        if (last == IHexResult::Ok && !m_cancelRequested)
            m_read.SetSectionImage(SectionId::Text, texts.data(), uint32_t(joined));
    }
    if (gsm && !m_cancelRequested && last == IHexResult::Ok) {
        std::fill(buffer.begin(), buffer.end(), uint8_t(0));
        m_status.SetStatusText(LoadResString(kLegacyGsmText.read));
        m_link.SetFillDetection(false, 1, 0xFF);
        size_t length = kLegacyGsmReadLength;
        last = m_link.ReadMemoryAt(kLegacyGsmRead, buffer.data(), length);
        if (last == IHexResult::Ok)
            m_read.SetSectionImage(SectionId::DNet, buffer.data(), uint32_t(length));
    }
    m_status.StopProgressTimer();
    // Communication is ended on this path even after a link error.
    Finish(last == IHexResult::Ok && !m_cancelRequested, true);
}

// Reads `length` bytes from `address` in pieces that never cross a 64 KiB boundary; `room` gives
// the destination of each piece, and on return `length` holds the bytes read. Example: address
// 0x1FFF0 and 0x30 bytes give a piece of 0x10 up to 0x20000, then one of 0x20.
int ReadBack::ReadPieces(StrId textId, size_t& length, uint32_t address, const PieceRoom& room)
{
    const size_t wanted = length;
    length = 0;
    if (wanted == 0)
        return IHexResult::Ok;
    const std::string format = LoadResString(textId);
    const int total = int(wanted / kPage + 1);
    int step = 0;
    while (length < wanted) {
        ++step;
        m_status.SetStatusText(FormatNewString(format.c_str(), step, total));
        size_t chunk = std::min<size_t>(kPage - (address & 0xFFFF), wanted - length);
        m_link.SetFillDetection(false, 1, 0xFF);
        // ReadMemoryAt lowers `chunk` to the bytes it actually delivered.
        const int result = m_link.ReadMemoryAt(address, room(length, chunk), chunk);
        if (result != IHexResult::Ok)
            return result;
        // A read that delivers nothing ends the loop, so it cannot spin; `length` then stays short
        // of `wanted`.
        if (chunk == 0)
            break;
        length += chunk;
        address += uint32_t(chunk);
    }
    return IHexResult::Ok;
}

int ReadBack::ReadInPages(StrId textId, uint8_t* buffer, size_t length, uint32_t address)
{
    // The caller's buffer must hold `length` bytes; no memory is taken here.
    return ReadPieces(textId, length, address, [buffer](size_t offset, size_t) { return buffer + offset; });
}

int ReadBack::ReadInPages(StrId textId, std::vector<uint8_t>& area, size_t length, uint32_t address)
{
    // The length comes from the device: memory is taken a piece at a time as
    // the bytes come, so a damaged length costs no more than what arrives.
    area.clear();
    const int result = ReadPieces(textId, length, address, [&area](size_t offset, size_t size) {
        area.resize(offset + size);
        return area.data() + offset;
    });
    // On failure the vector is emptied; on success it is trimmed to the bytes read, which can be
    // fewer than asked.
    area.resize(result == IHexResult::Ok ? length : 0);
    return result;
}

// Read failures are reported here, except after Cancel; what the parser makes of the bytes is its
// own result.
std::unique_ptr<KdfImage> ReadBack::ReadAndParse(uint32_t dataLength, const std::vector<uint8_t>& header,
                                                 uint32_t address)
{
    std::vector<uint8_t> area;
    const int read = ReadInPages(StrId::ReadingCustomerDataPage, area, RecordAreaLength(header, dataLength),
                                 address);
    if (read != IHexResult::Ok) {
        if (!m_cancelRequested)
            m_connect.ReportFailure(*this, KdfErrorCodes::ReadError, read);
        return nullptr;
    }
    KdfParser parser(header.data(), header.size(), area.data(), area.size(), m_prompt);
    return parser.Parse();
}

size_t ReadBack::RecordAreaLength(const std::vector<uint8_t>& header, uint32_t dataLength) const
{
    return KdfParser::RecordAreaLength(header, dataLength);
}

bool ReadBack::ReadExtension(const PointerList& list, KdfImage& image)
{
    auto readFailed = [this](int result) {
        if (!m_cancelRequested)
            m_prompt.Show(m_connect.FailureText(LoadResString(StrId::ErrorReadingExtensionMemory), result),
                          Box::Ok | Box::IconExclamation);
        return false;
    };
    // The extension bank is selected by the low address; its header is read at offset 0 and the
    // records directly behind it.
    m_link.SetAddressLow(PointerListField::ExtBank(list));
    KdfExtensionHeader head{};
    uint8_t bytes[sizeof head] = {};
    if (const int read = ReadInPages(StrId::ReadingExtensionMemoryPage, bytes, sizeof bytes, 0);
        read != IHexResult::Ok)
        return readFailed(read);
    std::memcpy(&head, bytes, sizeof head);
    // Any other version is refused without a message.
    if (uint32_t(head.version) != 1)
        return false;
    const uint64_t recordSize = uint32_t(head.recordSize);
    // Multiplied in 64 bits: 0x10000 records of 0x10000 bytes make 2^32, which would wrap to 0 in
    // 32 bits and pass the capacity test.
    const uint64_t length = uint64_t(uint32_t(head.count)) * recordSize;
    // The header comes from the device: records that the extension memory
    // cannot hold, or too short for a text record, are refused unread.
    if (recordSize < TKDText::Layout::kSize || length + sizeof head > PointerListField::ExtCapacity(list))
        return false;
    std::vector<uint8_t> records;
    m_link.SetAddressLow(PointerListField::ExtBank(list));
    if (const int read = ReadInPages(StrId::ReadingExtensionMemoryPage, records, size_t(length), sizeof head);
        read != IHexResult::Ok)
        return readFailed(read);
    KdfImage second;
    // Bytes at the end too few for a whole record are ignored; one record that cannot be decoded
    // fails the whole extension.
    for (size_t at = 0; at + recordSize <= records.size(); at += size_t(recordSize))
        if (!KdfParser::DecodeRecord(second, 'T', records.data() + at, size_t(recordSize)))
            return false;
    // Texts are moved into `image` only after every record decoded, so a failure leaves `image` as
    // it was.
    for (TKDText& t : second.m_texts)
        image.m_texts.push_back(std::move(t));
    return true;
}

void ReadBack::ReadCustomerData(const PointerList& list)
{
    using namespace PointerListField;
    // A zero header length means the device holds no customer data.
    if (HeaderLength(list) == 0) {
        Report(KdfErrorCodes::NoCustomerData, KdfBoxType::Warning);
        m_status.StopProgressTimer();
        Finish(false, true);
        return;
    }
    m_status.SetStatusText(LoadResString(StrId::ReadingCustomerDataHeader));
    std::vector<uint8_t> header;
    KdfHelper helper(m_link, *this);
    if (helper.ReadHeader(list, header) != 0) {
        m_status.StopProgressTimer();
        Finish(false, true);
        return;
    }
    // The records follow the header in the data bank (the connection phase
    // has made sure that they lie in it).
    const uint32_t recordsAt = DataAddress(list) + HeaderLength(list);
    std::unique_ptr<KdfImage> image = ReadAndParse(DataLength(list), header, recordsAt);
    // The extension is read only when the device has one; a failure there fails the whole run.
    if (!image || (KdfHelper::HasExtensionMemory(list) && !ReadExtension(list, *image))) {
        m_status.StopProgressTimer();
        Finish(false, true);
        return;
    }
    m_status.SetStatusText(LoadResString(StrId::ReadingSuccessful));
    const bool converted = ConvertWithInterpreter(*image);
    m_status.StopProgressTimer();
    Finish(converted, true);
}

bool ReadBack::ConvertWithInterpreter(KdfImage& image)
{
    IExportImport* interpreter = nullptr;
    DynamicLibrary library;
    const ConfigRecord* open = m_doc.Data().GetConfigRecord();
    const uint8_t protocol = image.GetProtocolNumber();
    // The document's own interpreter serves when the open project uses the same protocol number as
    // the image.
    if (open != nullptr && open->Protocol == protocol && m_doc.GetExportImport() != nullptr) {
        interpreter = m_doc.GetExportImport();
    } else {
        // Plug-ins are taken from the program's folder only.
        const std::string path = m_doc.GetExeDir() + FormatNewString("Varnex%.2d", protocol) +
                                 DynamicLibrary::Suffix();
        ExemplarFunction exemplar = nullptr;
        if (library.Load(path))
            exemplar = reinterpret_cast<ExemplarFunction>(library.GetSymbol(kExemplarSymbol));
        if (exemplar == nullptr || (interpreter = exemplar()) == nullptr) {
            Report(KdfErrorCodes::InterpreterMissing, KdfBoxType::Warning);
            return false;
        }
    }
    ImportImage(*interpreter, m_read, image);
    // Only a plug-in loaded here is released and freed; the document's interpreter is left alone.
    if (library.IsLoaded()) {
        auto release = reinterpret_cast<LoescheExemplarFunction>(library.GetSymbol(kLoescheExemplarSymbol));
        if (release != nullptr)
            release();
        library.Free();
    }
    return true;
}

bool ReadBack::ImportImage(IExportImport& interpreter, DatenInterface& data, KdfImage& image)
{
    // Texts are converted to PC characters only when the image carries its own character records.
    if (!image.m_chars.empty())
        image.TextsToPcChars();
    // The interpreter writes into these strings, so they are pre-sized with NULs: 20 bytes per
    // idle line and 80 per info block (3 blocks give 240); afterwards each is cut at its first
    // NUL.
    data.GetIdleLine1Ptr()->resize(20, '\0');
    data.GetIdleLine2Ptr()->resize(20, '\0');
    data.GetCommentPtr()->resize(80 * image.m_infos.size(), '\0');
    const bool imported = interpreter.Import(&data, &image);
    CutAtNul(data.GetIdleLine1Ptr());
    CutAtNul(data.GetIdleLine2Ptr());
    CutAtNul(data.GetCommentPtr());
    return imported;
}

std::string ReadBack::SaveFailureText(const std::string& path, int cause)
{
    // A cause not listed keeps the general file-error text; the chosen text is formatted with the
    // cause number.
    StrId why = StrId::FileError;
    switch (cause) {
    case FileCause::FileNotFound:
    case FileCause::BadPath: why = StrId::TheFolderDoesNotExist31128; break;
    case FileCause::AccessDenied:
    case FileCause::SharingViolation:
    case FileCause::LockViolation: why = StrId::YouMayNotWriteThereOr; break;
    case FileCause::DiskFull:
    case FileCause::DirectoryFull: why = StrId::TheDiskIsFull31130; break;
    case FileCause::Generic: {
        // The file was written under a temporary name, and taking the
        // target's name failed, which gives no cause of its own: what
        // stands at that name is why.
        IFileSystem& fs = GetFileSystem();
        if (IsFolder(path))
            why = StrId::ThereIsAFolderOfThat;
        else if (fs.Exists(path) && !fs.CanOpenReadWrite(path))
            why = StrId::TheFileThereIsWriteProtected;
        break;
    }
    default: break;
    }
    return FormatNewString(LoadResString(StrId::TheConfigurationReadFromTheFatCould).c_str(), path.c_str(),
                           FormatNewString(LoadResString(why).c_str(), cause).c_str());
}

bool ReadBack::SaveReadData()
{
    // What was read exists nowhere else: a file that cannot be written is
    // said so, and the operator chooses another, until it is saved or he
    // lets it go knowingly.
    for (;;) {
        if (m_read.SaveProject(m_target)) {
            // A save may succeed and still have something to say (no backup).
            ShowMessages(m_prompt, m_read.GetFileMessages());
            return true;
        }
        // The temporary file the save wrote holds nothing the operator is
        // told of: what was read is still here, to be saved elsewhere or
        // given up.
        const std::string temporary = ReplaceExtension(ChosenSavePath(m_target), ".$$$");
        if (m_read.GetProjectFileName() == temporary)
            GetFileSystem().Remove(temporary);
        // A failed save is said once, with its cause; what the save itself
        // has to say about it would only say it again.
        m_prompt.Show(SaveFailureText(m_target, m_read.GetSaveFailureCause()),
                      Box::Ok | Box::IconExclamation);
        std::string other;
        // A chosen path is forced to the .fat extension and saving starts over; an empty choice
        // goes to the give-up question.
        if (m_status.ChooseSavePath(m_target, other) && !TargetPath(other).empty()) {
            m_target = TargetPath(other);
            continue;
        }
        // Answering No returns to saving at the same target.
        if (m_prompt.Show(LoadResString(StrId::TheConfigurationReadFromTheFatHas),
                          Box::YesNo | Box::IconQuestion) == Answer::Yes)
            return false;
    }
}

void ReadBack::Finish(bool success, bool endCommunication)
{
    if (endCommunication) {
        const int result = m_link.EndCommunication();
        // A line that failed and was named already is not named again.
        // Cancel pressed while the answer was awaited is no fault of the line.
        if (result != IHexResult::Ok && result != IHexResult::Cancelled &&
            !(m_link.LineFailed(result) && m_connect.LineNamed()))
            m_prompt.Show(LoadResString(StrId::ErrorSendingEoc) + ":  " + m_link.ResultText(result), Box::Ok);
    }
    // The line is closed on every path, with or without an end-of-communication.
    m_link.SetDtr(false);
    m_link.Close();
    m_finished = true;
    // Cancel overrides any success the caller reports.
    m_succeeded = success && !m_cancelRequested;
    if (m_succeeded) {
        // A device or its image may hold texts and telephone numbers that
        // the project file cannot carry; saved as they are they would be cut
        // or lost on the next load.
        std::string fitted;
        // The counts of replaced and removed characters are joined on two lines of the status
        // text.
        if (const size_t replaced = ReplaceUnfitTexts(m_read))
            fitted = FormatNewString(LoadResString(StrId::CharactersATextCannotHoldReplaced).c_str(),
                                     int(replaced));
        if (const size_t removed = FitGsmNumbers(m_read))
            fitted += (fitted.empty() ? "" : "\n") +
                      FormatNewString(LoadResString(StrId::CharactersATelephoneNumberCannotHold).c_str(),
                                      int(removed));
        if (!fitted.empty())
            m_status.SetStatusText(fitted);
        // A project keeps 16 destinations; what the device holds beyond them
        // is lost, and the operator is told how much.
        if (m_read.GetGsmEntryCount() > uint32_t(CDNet::MaxEntries)) {
            // Example: with 18 entries on the device and a limit of 16, two are lost and the
            // plural text is shown.
            const int lost = int(m_read.GetGsmEntryCount() - uint32_t(CDNet::MaxEntries));
            const StrId text = lost == 1 ? StrId::TheFatHoldsMoreGsmDestinationsThan
                                         : StrId::TheFatHoldsMoreGsmDestinations;
            m_prompt.Show(FormatNewString(LoadResString(text).c_str(), lost), Box::Ok | Box::IconExclamation);
        }
        // A save that fails or is given up turns the run into a failure; Ok reopens the saved file
        // in the document.
        if (SaveReadData()) {
            m_status.SetProgress(100);
            if (m_prompt.Show(LoadResString(StrId::DataWasTransferedAndSavedSuccessfully),
                              Box::OkCancel | Box::IconQuestion) == Answer::Ok) {
                m_doc.CloseFile();
                m_doc.OpenPath(m_target);
            }
        } else {
            m_succeeded = false;
        }
    } else if (!m_cancelRequested && !m_link.IsCancelled()) {
        m_prompt.Show(LoadResString(StrId::FailedToReadingBackTheConfiguration),
                      Box::Ok | Box::IconExclamation);
    }
    // The dialog is closed on every path.
    m_status.CloseDialog();
}
