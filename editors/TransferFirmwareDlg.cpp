#include "editors/TransferFirmwareDlg.h"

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

void AddRow(wxWindow* parent, wxFlexGridSizer* grid, const char* label, int id, long style = 0)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(parent, id, wxString(), wxDefaultPosition, wxSize(220, -1), style), 1,
              wxEXPAND | wxALIGN_CENTER_VERTICAL);
}

}

CTransferFirmwareDlg::CTransferFirmwareDlg(CKestrelDoc& doc, const std::string& lastDirectory, wxWindow* parent,
                                           CIHex* link)
    : TransferDialogBase(parent, "Download firmware to the FAT", link ? *link : *doc.GetLink()),
      m_doc(doc),
      m_run(m_link, *this),
      m_lastDirectory(lastDirectory)
{
    CreateControls();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, IDC_BROWSE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); }, IDC_START);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnVersion(); }, IDC_VERSION);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelButton(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancelButton(); });
}

void CTransferFirmwareDlg::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_file = new wxTextCtrl(this, IDC_FILE, wxString(), wxDefaultPosition, wxSize(300, -1));
    fileRow->Add(m_file, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    fileRow->Add(new wxButton(this, IDC_BROWSE, "...", wxDefaultPosition, wxSize(40, -1)), 0,
                 wxALIGN_CENTER_VERTICAL);

    auto* fileInfo = new wxFlexGridSizer(2, 4, 8);
    fileInfo->AddGrowableCol(1);
    // The file name keeps its place; a long one is shortened in its middle.
    AddRow(this, fileInfo, "File:", IDC_FILE_NAME, wxST_NO_AUTORESIZE);
    AddRow(this, fileInfo, "Size:", IDC_FILE_SIZE);
    AddRow(this, fileInfo, "Date:", IDC_FILE_DATE);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Device information (System Onyx only)");
    group->GetStaticBox()->SetId(IDC_DEVICE_GROUP);
    auto* device = new wxFlexGridSizer(2, 4, 8);
    device->AddGrowableCol(1);
    wxWindow* box = group->GetStaticBox();
    AddRow(box, device, "Device:", IDC_DEVICE);
    AddRow(box, device, "Bootloader:", IDC_BOOTLOADER);
    AddRow(box, device, "Firmware:", IDC_FIRMWARE_NAME);
    AddRow(box, device, "Version:", IDC_FIRMWARE_VERSION);
    AddRow(box, device, "Date:", IDC_FIRMWARE_DATE);
    group->Add(device, 1, wxEXPAND | wxALL, 4);

    m_status = new wxStaticText(this, IDC_STATUS, wxString(), wxDefaultPosition, wxSize(360, 40));
    m_progress = new wxGauge(this, IDC_PROGRESS, 100, wxDefaultPosition, wxSize(360, -1));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IDC_START, "&Start"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, IDC_VERSION, "&Version"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);

    sizer->Add(fileRow, 0, wxEXPAND | wxALL, 8);
    sizer->Add(fileInfo, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(group, 0, wxEXPAND | wxALL, 8);
    sizer->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(m_progress, 0, wxEXPAND | wxALL, 8);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 4);
    FitToSizer(sizer);
    SetEscapeId(wxID_NONE);
    m_progress->SetValue(0);
    ShowStartLine("Start downloads the firmware file named above into the FAT on " + PortText() + ".");
}

wxString CTransferFirmwareDlg::GetControlText(int id) const
{
    if (id == IDC_FILE)
        return m_file->GetValue();
    wxWindow* w = FindWindow(id);
    return w ? w->GetLabel() : wxString();
}

void CTransferFirmwareDlg::ShowDeviceTexts(const FirmwareDeviceTexts& texts)
{
    // clang-format off
    const std::pair<int, const std::string*> fields[] = {
        {IDC_DEVICE, &texts.DeviceName},         {IDC_BOOTLOADER, &texts.BootloaderVersion},
        {IDC_FIRMWARE_NAME, &texts.FirmwareName}, {IDC_FIRMWARE_VERSION, &texts.FirmwareVersion},
        {IDC_FIRMWARE_DATE, &texts.FirmwareDate},
    };
    // clang-format on
    for (const auto& [id, text] : fields)
        if (wxWindow* w = FindWindow(id))
            w->SetLabel(FromCp1252(*text));
}

void CTransferFirmwareDlg::EnableCancel(bool on)
{
    if (wxWindow* w = FindWindow(wxID_CANCEL))
        w->Enable(on);
}

void CTransferFirmwareDlg::UpdateProgress()
{
    SetProgress(m_run.ProgressPercent());
}

void CTransferFirmwareDlg::EnableInputs(bool on)
{
    for (int id : {int(IDC_START), int(IDC_FILE), int(IDC_BROWSE), int(IDC_VERSION)})
        if (wxWindow* w = FindWindow(id))
            w->Enable(on);
}

void CTransferFirmwareDlg::ShowFileInfo(const std::string& path)
{
    FirmwareFileInfo info;
    if (!ReadFirmwareFileInfo(path, info))
        return;
    // A name wider than its place shows its start and its end with "..."
    // between them; the tool tip holds the whole path.
    auto* name = static_cast<wxStaticText*>(FindWindow(IDC_FILE_NAME));
    wxClientDC dc(name);
    dc.SetFont(name->GetFont());
    name->SetLabelText(wxControl::Ellipsize(FromNativePath(info.Name), dc, wxELLIPSIZE_MIDDLE,
                                            name->GetClientSize().x, wxELLIPSIZE_FLAGS_NONE));
    name->SetToolTip(FromNativePath(path));
    FindWindow(IDC_FILE_SIZE)->SetLabel(FromCp1252(info.Size));
    FindWindow(IDC_FILE_DATE)->SetLabel(FromCp1252(info.Date));
}

void CTransferFirmwareDlg::ChooseFile(const std::string& path)
{
    m_path = path;
    m_file->ChangeValue(FromNativePath(m_path));
    if (path.empty())
        return;
    FindWindow(IDC_START)->SetFocus();
    m_lastDirectory = ReadBack::FolderOf(path);
    ProgramSettings& settings = m_doc.Settings();
    if (m_lastDirectory != settings.Path) {
        settings.Path = m_lastDirectory;
        settings.Dirty = true;
    }
    ShowFileInfo(path);
}

void CTransferFirmwareDlg::OnBrowse()
{
    wxFileDialog dialog(this, FromCp1252(LoadResString(StrId::OpenAFirmwareFile)), FromNativePath(m_lastDirectory), "*.hex",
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
    EnableCancel(true);
    m_run.SetRunning(true);
    ShowFileInfo(m_path);
    m_busy = true;
    m_run.Transfer(m_path);
    m_busy = false;
}

void CTransferFirmwareDlg::OnVersion()
{
    if (m_busy)
        return;
    EnableInputs(false);
    EnableCancel(false);
    m_busy = true;
    m_run.ShowVersion();
    m_busy = false;
    EnableInputs(true);
    EnableCancel(true);
}

void CTransferFirmwareDlg::OnCancelButton()
{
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
    CTransferFirmwareDlg dlg(doc, doc.GetLastPathFirmware(), parent);
    const int result = dlg.ShowModal();
    if (!dlg.GetLastDirectory().empty())
        doc.SetLastFirmwarePath(dlg.GetLastDirectory());
    return result;
}
