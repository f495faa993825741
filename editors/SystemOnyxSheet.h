#pragma once
// The "System Onyx" command's sheet: system addresses, display, FBF serial
// options, outputs, the second serial interface and the supervision page.
// Each page reads its data when first shown; OK checks and takes the data of
// every page, then each page writes its part into the project. After OK the
// command gives the text entries the system address when that is set.

#include "link/SupervisionPoller.h"
#include "ui/MyPropertySheet.h"

class CIHex;
class CKestrelDoc;
class COnyxAnzeigeDlg;
class COnyxBmzTableDlg;
class COnyxFbfOption2Dlg;
class COnyxOutputsConfigDlg;
class CSioDlg;
class CUeberwachungDlg;

class SystemOnyxSheet : public CMyPropertySheet {
public:
    enum Page { SystemAddresses, Display, FbfSerial, Outputs, Sio, Supervision, PageCount };

    // `link` replaces the document's link for the supervision page (tests).
    SystemOnyxSheet(CKestrelDoc& doc, wxWindow* parent, CIHex* link = nullptr,
                    int pollIntervalMs = SupervisionPoller::kPollIntervalMs);

    COnyxBmzTableDlg* GetAddressPage() const { return m_addresses; }
    COnyxAnzeigeDlg* GetDisplayPage() const { return m_display; }
    COnyxFbfOption2Dlg* GetFbfPage() const { return m_fbf; }
    COnyxOutputsConfigDlg* GetOutputsPage() const { return m_outputs; }
    CSioDlg* GetSioPage() const { return m_sio; }
    CUeberwachungDlg* GetSupervisionPage() const { return m_supervision; }

    // Takes the data of every page; then the pages write it into the
    // project, in page order (a page never shown writes nothing).
    bool TransferDataFromWindow() override;

private:
    COnyxBmzTableDlg* m_addresses;
    COnyxAnzeigeDlg* m_display;
    COnyxFbfOption2Dlg* m_fbf;
    COnyxOutputsConfigDlg* m_outputs;
    CSioDlg* m_sio;
    CUeberwachungDlg* m_supervision;
};

// The command (Cmd::SystemOnyx): runs the sheet modally; after OK the texts get the
// system address when the section asks for it. Returns the sheet's answer.
int RunSystemOnyxSheet(CKestrelDoc& doc, wxWindow* parent);
