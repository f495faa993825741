#pragma once
// What a transfer run shows while it works, and the document it works on.
// The transfer dialogs implement the first; tests implement both without a
// window, so the sequences run headless against the simulated device.

#include <string>

#include "link/WaitPumping.h"
#include "platform/Event.h"

class DatenInterface;
class IExportImport;
class ITextCatalog;
struct DlgInfo;

class ITransferStatus {
public:
    // The modeless progress window of the connection phase.
    virtual void ShowConnectProgress() {}
    virtual void CloseConnectProgress() {}
    // Status line (Windows-1252): the progress window while it is shown,
    // otherwise the dialog's own status text.
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetProgress(int percent) { (void)percent; }
    // The download's hexadecimal byte counter.
    virtual void SetByteCounterText(const std::string& text) { (void)text; }
    // Timer 1 (100 ms), which moves the progress bar from the link's counters.
    virtual void StartProgressTimer() {}
    virtual void StopProgressTimer() {}
    // The run ended and the dialog closes (OK).
    virtual void CloseDialog() {}
    // Asks the operator for another file to save what was read in, after
    // `failedPath` could not be written; false when the operator declines.
    virtual bool ChooseSavePath(const std::string& failedPath, std::string& path)
    {
        (void)failedPath;
        (void)path;
        return false;
    }

protected:
    ~ITransferStatus() = default;
};

// The parts of the open document a transfer needs.
class ITransferDocument {
public:
    virtual DatenInterface& Data() = 0;
    virtual IExportImport* GetExportImport() = 0;
    // The language plug-in's texts, or null without one.
    virtual ITextCatalog* GetTextInterface() = 0;
    virtual int GetLanguageNumber() = 0;
    // The program's folder with a trailing separator.
    virtual std::string GetExeDir() = 0;
    // The open project's path ("" without a project).
    virtual std::string GetPathName() = 0;
    virtual const DlgInfo* GetDescriptor() = 0;
    virtual void CloseFile() = 0;
    virtual bool OpenPath(const std::string& path) = 0;

protected:
    ~ITransferDocument() = default;
};

// The pause the transfers wait with while the device is awaited.
using TransferWait = CancellableWait;
