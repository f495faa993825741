#pragma once
// The read-back dialog: choose the project file to create, read the
// device's configuration into it and offer to open it.

#include <string>

#include "editors/TransferKonfigDlg.h"
#include "transfer/ReadBack.h"

class wxTextCtrl;

class CRueckleseDialog : public TransferDialogBase {
public:
    // `link` replaces the document's link (tests).
    CRueckleseDialog(CKestrelDoc& doc, const std::string& lastDirectory, wxWindow* parent,
                     CIHex* link = nullptr);

    void OnBrowse();
    void OnStart();
    void OnCancelButton();
    // A save-as dialog for the data read, after `failedPath` could not be
    // written.
    bool ChooseSavePath(const std::string& failedPath, std::string& path) override;

    // The folder of the last target, for the document to keep.
    const std::string& GetLastDirectory() const { return m_lastDirectory; }
    ReadBack& GetRun() { return m_run; }
    wxTextCtrl* GetFileEdit() const { return m_file; }
    wxButton* GetStartButton() const { return m_start; }

private:
    void CreateControls();

    TransferDocAdapter m_adapter;
    ReadBack m_run;
    std::string m_lastDirectory;
    wxTextCtrl* m_file = nullptr;
    wxButton* m_browse = nullptr;
    wxButton* m_start = nullptr;
};

// The read-back command (Cmd::UploadConfig): the dialog with the document's last
// read-back folder, which the document keeps afterwards.
int RunRuecklesenDialog(CKestrelDoc& doc, wxWindow* parent);
