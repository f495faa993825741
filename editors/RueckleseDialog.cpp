/*
 * Reads the device's configuration over a link into a project file, inside a modal dialog. The
 * constructor builds the controls and binds the buttons. Start turns the file field into a target
 * path, locks the inputs and hands the target to the ReadBack run, which calls back into
 * ChooseSavePath when the file cannot be written. Cancel and closing the window both go to
 * OnCancelButton: while a run is active it only asks the run to stop. The folder of the last
 * target is kept so that RunRuecklesenDialog can store it in the document.
 */
#include "editors/RueckleseDialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/KestrelDoc.h"
#include "res/ResString.h"
#include "ui/WxText.h"

CRueckleseDialog::CRueckleseDialog(CKestrelDoc& doc, const std::string& lastDirectory, wxWindow* parent,
                                   CIHex* link)
    : TransferDialogBase(parent, "Upload configuration from FAT/Tessel", link ? *link : *doc.GetLink()),
      m_adapter(doc), m_run(m_link, m_adapter, *this, doc.Prompt()), m_lastDirectory(lastDirectory)
{
    CreateControls();
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelButton(); }, wxID_CANCEL);
    // Closing the window goes to the same handler as Cancel, so the title-bar close cannot end the
    // dialog while a transfer is still running.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancelButton(); });
}

void CRueckleseDialog::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_file = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, -1));
    m_browse = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxSize(40, -1));
    fileRow->Add(m_file, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    fileRow->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL);
    m_status = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(360, 40));
    m_progress = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(360, -1));
    m_start = new wxButton(this, wxID_ANY, "&Start");
    wxSizer* buttons = ButtonRowWithCancel({m_start});
    sizer->Add(fileRow, 0, wxEXPAND | wxALL, 8);
    sizer->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(m_progress, 0, wxEXPAND | wxALL, 8);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 4);
    FitToSizer(sizer);
    m_progress->SetValue(0);
    ShowStartLine("Start reads the configuration of the FAT on " + PortText() +
                  " and saves it as the project file named above.");
}

void CRueckleseDialog::OnBrowse()
{
    wxFileDialog dialog(
        this, FromCp1252(LoadResString(StrId::SaveToFatFile)), FromNativePath(m_lastDirectory), "*.fat",
        FileDialogFilter(LoadResString(StrId::FatFile39002)), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    std::string target;
    if (dialog.ShowModal() == wxID_OK) {
        // Focus moves to Start only when a file was chosen.
        target = ToNativePath(dialog.GetPath());
        m_start->SetFocus();
    }
    // This runs on both outcomes: a cancelled file dialog leaves target empty, so the field is
    // cleared. ChangeValue, unlike SetValue, sends no text-change event.
    m_file->ChangeValue(FromNativePath(target));
}

bool CRueckleseDialog::ChooseSavePath(const std::string& failedPath, std::string& path)
{
    const std::string folder = ReadBack::FolderOf(failedPath);
    // The name is whatever follows the first folder.size() characters of failedPath, so the dialog
    // opens in the same folder with the same name preset.
    const std::string name = failedPath.substr(folder.size());
    wxFileDialog dialog(this, FromCp1252(LoadResString(StrId::SaveToFatFile)), FromNativePath(folder),
                        FromNativePath(name), FileDialogFilter(LoadResString(StrId::FatFile39002)),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = ToNativePath(dialog.GetPath());
    m_file->ChangeValue(FromNativePath(path));
    // The new folder also becomes the one the document keeps after the dialog.
    m_lastDirectory = ReadBack::FolderOf(path);
    return true;
}

void CRueckleseDialog::OnStart()
{
    // m_busy is true only while RunReadBack runs inside this call, so a Start that arrives during
    // that time returns at once.
    if (m_busy)
        return;
    // An empty result means there is no usable name, and the field is refused without starting
    // anything.
    const std::string target = ReadBack::TargetPath(ToNativePath(m_file->GetValue()));
    if (target.empty()) {
        RefuseField(m_file, FromCp1252(LoadResString(StrId::PleaseChooseAFileForStoring)));
        return;
    }
    // The inputs are locked before the run so the target cannot change while data is read.
    EnableInputs({m_start, m_file, m_browse}, false);
    m_lastDirectory = ReadBack::FolderOf(target);
    m_busy = true;
    m_run.RunReadBack(target);
    m_busy = false;
}

void CRueckleseDialog::OnCancelButton()
{
    // While a run is active and not finished, Cancel only requests cancellation, and only once.
    // The dialog stays open until a later Cancel or Close.
    if (m_run.IsRunning() && !m_run.Finished()) {
        if (!m_run.IsCancelRequested())
            m_run.RequestCancel();
        return;
    }
    EndRun(*this, wxID_CANCEL);
}

int RunRuecklesenDialog(CKestrelDoc& doc, wxWindow* parent)
{
    CRueckleseDialog dlg(doc, doc.GetLastPathKonfig(), parent);
    const int result = dlg.ShowModal();
    // An empty folder means no target was ever taken, and the document's stored path is then left
    // as it was.
    if (!dlg.GetLastDirectory().empty())
        doc.SetLastConfigPath(dlg.GetLastDirectory());
    return result;
}
