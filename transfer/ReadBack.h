#pragma once
// The configuration read-back without its window: the connection loop, the
// fixed memory areas of an older device or the customer-data image of a
// current one (with its extension memory), the interpreter's import into a
// configuration of its own, saved as a project file and offered to the
// document.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/DeviceInfo.h"
#include "model/Daten.h"
#include "res/StrId.h"
#include "transfer/ConnectionPhase.h"
#include "transfer/KdfErrorCodes.h"
#include "transfer/TransferStatus.h"

class CIHex;
class DatenInterface;
class IExportImport;
class IPrompt;
class KdfImage;

class ReadBack : public IFehlerAusgabe {
public:
    // Its messages and questions go through `prompt`.
    ReadBack(CIHex& link, ITransferDocument& doc, ITransferStatus& status, IPrompt& prompt);
    virtual ~ReadBack() = default;

    void SetWaitFunction(TransferWait wait) { m_connect.SetWaitFunction(std::move(wait)); }

    // The target path of the edit's text: an extension of the file name is
    // replaced by ".fat". Empty for an empty text.
    static std::string TargetPath(const std::string& text);
    // The folder part of a path, with its trailing separator.
    static std::string FolderOf(const std::string& path);

    // Start: runs the whole read-back into `target`.
    void RunReadBack(const std::string& target);
    // Cancel while running: cancels the link and tells the operator at once.
    void RequestCancel();
    bool IsRunning() const { return m_running; }
    bool IsCancelRequested() const { return m_cancelRequested; }
    bool Succeeded() const { return m_succeeded; }
    bool Finished() const { return m_finished; }
    CDaten& GetReadData() { return m_read; }

    int Report(int code, int type) override;

    // Steps of the run.
    void ReadLegacyBlocks();
    void ReadCustomerData(const PointerList& list);
    // Reads `length` bytes from `address` of the link's bank in pieces that
    // end at page boundaries, each announced with the text `textId`: into
    // `buffer`, or into `area`, which grows with the bytes as they arrive
    // and ends up holding what was read (nothing after a failure).
    int ReadInPages(StrId textId, uint8_t* buffer, size_t length, uint32_t address);
    int ReadInPages(StrId textId, std::vector<uint8_t>& area, size_t length, uint32_t address);
    // Reads the records that `header` describes from `address` (at most
    // `dataLength` bytes, the device's record area) and parses them.
    std::unique_ptr<KdfImage> ReadAndParse(uint32_t dataLength, const std::vector<uint8_t>& header,
                                           uint32_t address);
    bool ReadExtension(const PointerList& list, KdfImage& image);
    bool ConvertWithInterpreter(KdfImage& image);
    // The import of a customer-data image as the device returned it: its
    // texts' characters mapped back to the PC's, the buffers the interpreter
    // fills given the sizes it expects (20 characters per idle line, 80 per
    // information line), the import, then each buffer cut at its first NUL.
    // Returns the interpreter's answer.
    static bool ImportImage(IExportImport& interpreter, DatenInterface& data, KdfImage& image);
    void Finish(bool success, bool endCommunication);
    // The message for a target that could not be written (FileCause `cause`;
    // without a cause of its own, what stands at the target's place).
    static std::string SaveFailureText(const std::string& path, int cause);
    // The project file the read-back was saved as (the operator may have
    // chosen another after a failed save).
    const std::string& GetTarget() const { return m_target; }

protected:
    // How many bytes of the record area to read: from its start to the end
    // of the furthest record the header's directory describes, within the
    // device's `dataLength`. The rest of the area holds nothing the parser
    // looks at.
    virtual size_t RecordAreaLength(const std::vector<uint8_t>& header, uint32_t dataLength) const;

private:
    // Where the next piece of `size` bytes goes, `offset` bytes in.
    using PieceRoom = std::function<uint8_t*(size_t offset, size_t size)>;
    // The loop of both ReadInPages; `length` becomes the number read.
    int ReadPieces(StrId textId, size_t& length, uint32_t address, const PieceRoom& room);
    // Saves the read configuration as the target, asking for another file
    // while that fails; false when the operator gave it up.
    bool SaveReadData();

    CIHex& m_link;
    ITransferDocument& m_doc;
    ITransferStatus& m_status;
    IPrompt& m_prompt;
    ConnectionPhase m_connect;
    CDaten m_read;
    std::string m_target;
    bool m_running = false;
    bool m_cancelRequested = false;
    bool m_succeeded = false;
    bool m_finished = false;
};
