#pragma once
// The configuration download without its window: the connection loop, the
// customer-data image built from the project and written into the device's
// customer-data area (and its extension memory), the fixed memory areas of
// older devices, and the save-only run that writes the image as a file.

#include <cstdint>
#include <string>
#include <utility>

#include "link/DeviceInfo.h"
#include "res/StrId.h"
#include "transfer/ConnectionPhase.h"
#include "transfer/KdfErrorCodes.h"
#include "transfer/TransferStatus.h"

class CIHex;
class IPrompt;
class KdfImage;

class DatenInterface;

// Adds the empty records that the interpreter's export fills from the
// project: texts (with the idle and protocol-name records), codes, comment
// blocks, supervision, outputs, serial interfaces, GSM, ESPA and system
// addresses. The caller adds character records, the character set and the
// logo record.
void AddProjectRecords(KdfImage& image, DatenInterface& data);

class KonfigDownload : public IFehlerAusgabe {
public:
    // Its messages and questions go through `prompt`.
    KonfigDownload(CIHex& link, ITransferDocument& doc, ITransferStatus& status, IPrompt& prompt);
    virtual ~KonfigDownload() = default;

    void SetWaitFunction(TransferWait wait) { m_connect.SetWaitFunction(std::move(wait)); }

    // Start: connect, then download.
    void DoTransfer();
    // Alt+S: build the image and save it beside the project, no device.
    void SaveOnly();
    // Cancel while running.
    void RequestCancel();
    bool IsRunning() const { return m_running; }
    bool IsCancelRequested() const { return m_cancelRequested; }
    // What the last Finish concluded (tests, the dialog's result).
    bool Succeeded() const { return m_succeeded; }
    bool Finished() const { return m_finished; }

    // Shows the text of a customer-data error code in a box of `type`.
    int Report(int code, int type) override;

    // Steps of the run.
    void DownloadKdf(const PointerList& list, const DeviceInfo& info);
    int ReadDeviceHeader(const PointerList& list, KdfImage& image);
    void PrepareImage(KdfImage& image, uint8_t deviceType);
    void SaveImageFile(const uint8_t* data, size_t size);
    // False when a page could not be cleared and the operator gave up.
    bool ClearPages(StrId textId, uint32_t length, uint32_t address, uint8_t bank);
    bool ClearFlashPage(uint32_t page);
    // False when a write failed (its link result in m_writeResult).
    bool WritePages(StrId textId, const uint8_t* data, size_t size, uint32_t address, uint8_t bank);
    void DownloadLegacy();
    void Finish(bool success);

    // Where the image file went (the last SaveImageFile).
    const std::string& GetImagePath() const { return m_imagePath; }

private:
    // Cancel was pressed (in the dialog or in the progress window).
    bool Cancelled() const;
    // Whether a write that gave `result` put all of its `size` bytes on the
    // device.
    bool WrittenWhole(int result, size_t size) const;
    // After Cancel: tells where the FAT's configuration was left (`complete`:
    // every byte was written), once its flash was touched.
    void ReportCancelledWrite(bool complete);
    // Writes one fixed area from `buffer`; false on a link error (in `error`).
    bool WriteArea(uint16_t memoryType, uint16_t address, const uint8_t* buffer, uint32_t length, int& error);

    CIHex& m_link;
    ITransferDocument& m_doc;
    ITransferStatus& m_status;
    IPrompt& m_prompt;
    ConnectionPhase m_connect;
    bool m_running = false;
    bool m_cancelRequested = false;
    bool m_saveOnly = false;
    bool m_succeeded = false;
    bool m_finished = false;
    // The customer-data download was announced to the device (a device
    // reached anew is announced again).
    bool m_announced = false;
    // The link's result of the customer-data write that failed (WritePages).
    int m_writeResult = 0;
    // A page clear went out since the writing began: the device's data
    // may no longer be what it was.
    bool m_flashTouched = false;
    // The last WritePages wrote every byte it was given.
    bool m_pagesComplete = false;
    std::string m_imagePath;
};
