/*
 * Builds and runs the firmware download dialog: a file row with a browse button, file information
 * rows, a device information group, a status line, a progress gauge and Start, Version and Cancel
 * buttons. A file comes from ChooseFile (the browse dialog) or from a path typed into the edit;
 * its name, size and date are shown, and Start hands the path to the FirmwareDownload run. While a
 * Start or Version step is on the stack, m_busy makes a second click do nothing and tells Cancel
 * to cancel instead of closing. The chosen folder goes into the program settings and, after the
 * dialog, into the document.
 */
#include "editors/TransferFirmwareDlg.h"

#include <iterator>
#include <utility>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/KestrelDoc.h"
#include "res/ResString.h"
#include "transfer/ReadBack.h"
#include "ui/WxText.h"

namespace {

// One label and value pair of a two-column grid; the value text is returned so later calls can set
// it, and its id lets the tests find it.
wxStaticText* AddRow(wxWindow* parent, wxFlexGridSizer* grid, const char* label, int id, long style = 0)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* text = new wxStaticText(parent, id, wxString(), wxDefaultPosition, wxSize(220, -1), style);
    grid->Add(text, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    return text;
}

}

CTransferFirmwareDlg::CTransferFirmwareDlg(CKestrelDoc& doc, const std::string& lastDirectory,
                                           wxWindow* parent, CIHex* link)
    : TransferDialogBase(parent, "Download firmware to the FAT", link ? *link : *doc.GetLink()), m_doc(doc),
      m_run(m_link, *this, doc.Prompt()), m_lastDirectory(lastDirectory)
{
    // The controls must exist before their buttons are bound.
    CreateControls();
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });
    m_version->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnVersion(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelButton(); }, wxID_CANCEL);
    // Closing the window acts as Cancel does, so it cancels a run rather than ending the dialog
    // under it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancelButton(); });
}

void CTransferFirmwareDlg::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_file = new wxTextCtrl(this, IdFile, wxString(), wxDefaultPosition, wxSize(300, -1));
    fileRow->Add(m_file, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_browse = new wxButton(this, IdBrowse, "...", wxDefaultPosition, wxSize(40, -1));
    fileRow->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL);

    // Two columns; column 1 grows so the value texts take the spare width.
    auto* fileInfo = new wxFlexGridSizer(2, 4, 8);
    fileInfo->AddGrowableCol(1);
    // The file name keeps its place; a long one is shortened in its middle.
    m_fileName = AddRow(this, fileInfo, "File:", IdFileName, wxST_NO_AUTORESIZE);
    m_fileSize = AddRow(this, fileInfo, "Size:", IdFileSize);
    m_fileDate = AddRow(this, fileInfo, "Date:", IdFileDate);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Device information (System Onyx only)");
    auto* device = new wxFlexGridSizer(2, 4, 8);
    device->AddGrowableCol(1);
    wxWindow* box = group->GetStaticBox();
    // The order here must match the fields in ShowDeviceTexts.
    m_deviceTexts[0] = AddRow(box, device, "Device:", IdDevice);
    m_deviceTexts[1] = AddRow(box, device, "Bootloader:", IdBootloader);
    m_deviceTexts[2] = AddRow(box, device, "Firmware:", IdFirmwareName);
    m_deviceTexts[3] = AddRow(box, device, "Version:", IdFirmwareVersion);
    m_deviceTexts[4] = AddRow(box, device, "Date:", IdFirmwareDate);
    group->Add(device, 1, wxEXPAND | wxALL, 4);

    m_status = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(360, 40));
    m_progress = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(360, -1));
    m_start = new wxButton(this, IdStart, "&Start");
    m_version = new wxButton(this, IdVersion, "&Version");
    wxSizer* buttons = ButtonRowWithCancel({m_start, m_version});

    sizer->Add(fileRow, 0, wxEXPAND | wxALL, 8);
    sizer->Add(fileInfo, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(group, 0, wxEXPAND | wxALL, 8);
    sizer->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(m_progress, 0, wxEXPAND | wxALL, 8);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 4);
    FitToSizer(sizer);
    m_progress->SetValue(0);
    // ShowStartLine shows this only until the run has reported something.
    ShowStartLine("Start downloads the firmware file named above into the FAT on " + PortText() + ".");
}

void CTransferFirmwareDlg::ShowDeviceTexts(const FirmwareDeviceTexts& texts)
{
    // Five fields, in the order of m_deviceTexts[0..4].
    const std::string* const fields[] = {&texts.DeviceName, &texts.BootloaderVersion, &texts.FirmwareName,
                                         &texts.FirmwareVersion, &texts.FirmwareDate};
    for (size_t i = 0; i < std::size(fields); ++i)
        m_deviceTexts[i]->SetLabel(FromCp1252(*fields[i]));
}

int CTransferFirmwareDlg::ProgressPercent() const
{
    // The run's own percentage, not the base class's count from the link.
    return m_run.ProgressPercent();
}

void CTransferFirmwareDlg::EnableInputs(bool on)
{
    // Cancel is not among these; EnableCancel handles it on its own.
    TransferDialogBase::EnableInputs({m_start, m_file, m_browse, m_version}, on);
}

void CTransferFirmwareDlg::ShowFileInfo(const std::string& path)
{
    FirmwareFileInfo info;
    // For a file that cannot be read, the labels keep what they showed before.
    if (!ReadFirmwareFileInfo(path, info))
        return;
    // A name wider than its place shows its start and its end with "..."
    // between them; the tool tip holds the whole path.
    wxStaticText* name = m_fileName;
    wxClientDC dc(name);
    dc.SetFont(name->GetFont());
    // The width available is the label's client width at this moment.
    name->SetLabelText(wxControl::Ellipsize(FromNativePath(info.Name), dc, wxELLIPSIZE_MIDDLE,
                                            name->GetClientSize().x, wxELLIPSIZE_FLAGS_NONE));
    name->SetToolTip(FromNativePath(path));
    m_fileSize->SetLabel(FromCp1252(info.Size));
    m_fileDate->SetLabel(FromCp1252(info.Date));
}

void CTransferFirmwareDlg::ChooseFile(const std::string& path)
{
    m_path = path;
    // ChangeValue sends no text event. An empty path (the file dialog cancelled) clears the edit
    // and keeps the last folder.
    m_file->ChangeValue(FromNativePath(m_path));
    if (path.empty())
        return;
    m_start->SetFocus();
    m_lastDirectory = ReadBack::FolderOf(path);
    ProgramSettings& settings = m_doc.Settings();
    // The settings are marked dirty only when the folder actually changed.
    if (m_lastDirectory != settings.Path) {
        settings.Path = m_lastDirectory;
        settings.Dirty = true;
    }
    ShowFileInfo(path);
}

void CTransferFirmwareDlg::OnBrowse()
{
    wxFileDialog dialog(this, FromCp1252(LoadResString(StrId::OpenAFirmwareFile)),
                        FromNativePath(m_lastDirectory), "*.hex",
                        FileDialogFilter(LoadResString(StrId::HexFile)), wxFD_OPEN);
    ChooseFile(dialog.ShowModal() == wxID_OK ? ToNativePath(dialog.GetPath()) : std::string());
}

void CTransferFirmwareDlg::OnStart()
{
    if (m_busy)
        return;
    // The edit may hold a typed path.
    m_path = ToNativePath(m_file->GetValue());
    if (m_path.empty()) {
        RefuseField(m_file, FromCp1252(LoadResString(StrId::PleaseChooseAFileToLoad)));
        return;
    }
    EnableInputs(false);
    // Cancel stays enabled during the transfer so it can ask the run to stop.
    EnableCancel(true);
    // The run is marked running before Transfer, so a Cancel during it takes the first branch of
    // OnCancelButton.
    m_run.SetRunning(true);
    ShowFileInfo(m_path);
    m_busy = true;
    // Transfer returns only when the run is over, and m_busy is cleared then.
    m_run.Transfer(m_path);
    m_busy = false;
}

void CTransferFirmwareDlg::OnVersion()
{
    if (m_busy)
        return;
    EnableInputs(false);
    // Cancel is off while the version is read; the inputs and Cancel are both enabled again
    // afterwards, whatever the outcome.
    EnableCancel(false);
    m_busy = true;
    m_run.ShowVersion();
    m_busy = false;
    EnableInputs(true);
    EnableCancel(true);
}

void CTransferFirmwareDlg::OnCancelButton()
{
    // Order matters: a running transfer is asked to stop, a busy step cancels the link, and only
    // an idle dialog closes.
    if (m_run.IsRunning()) {
        m_run.RequestCancel();
        return;
    }
    if (m_busy) {
        // Connecting for the Version button: only the link can be cancelled.
        m_link.Cancel();
        return;
    }
    EndRun(*this, wxID_CANCEL);
}

int RunTransferFirmwareDialog(CKestrelDoc& doc, wxWindow* parent)
{
    // The dialog starts in the document's last firmware folder, and only a non-empty folder is
    // stored back.
    CTransferFirmwareDlg dlg(doc, doc.GetLastPathFirmware(), parent);
    const int result = dlg.ShowModal();
    if (!dlg.GetLastDirectory().empty())
        doc.SetLastFirmwarePath(dlg.GetLastDirectory());
    return result;
}
