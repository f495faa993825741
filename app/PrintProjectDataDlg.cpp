/*
 * Collects project and customer name, address and city for a project data report, shows the panel
 * brand, panel type and file date taken from the document, and offers an optional text file as
 * output. The controls are bound by validators to member strings and flags, so values reach the
 * members only through the transfer calls. TransferDataToWindow refreshes the document facts and
 * lets the validators fill the controls. GetEntries and SetEntries copy the editable values out
 * and in, and GetReportData joins them with the document facts. The path field and browse button
 * follow the text file check box.
 */
#include "app/PrintProjectDataDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "document/KestrelDoc.h"
#include "model/PanelTypeTable.h"
#include "res/ResString.h"
#include "ui/Cp1252TextValidator.h"
#include "ui/PathTextValidator.h"
#include "ui/WxText.h"

CPrintProjectDataDlg::CPrintProjectDataDlg(CKestrelDoc& doc, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "Project data"), m_doc(doc)
{
    CreateControls();
    // Sets the enabling from the box as created; TransferDataToWindow repeats it once the
    // validator has set the box.
    UpdatePathEnabling();
    Bind(wxEVT_CHECKBOX, &CPrintProjectDataDlg::OnTextFileBox, this, IdTextFile);
    Bind(wxEVT_BUTTON, &CPrintProjectDataDlg::OnBrowse, this, IdBrowse);
}

void CPrintProjectDataDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The first index is the group (0 project, 1 customer), the second the field (0 name, 1
    // address, 2 city), the same order GetReportData reads.
    const int editIds[2][3] = {{IdProjectName, IdProjectAddress, IdProjectCity},
                               {IdCustomerName, IdCustomerAddress, IdCustomerCity}};
    const char* labels[3] = {"Name:", "Address", "City:"};
    const char* groups[2] = {"Project", "Customer"};
    for (int g = 0; g < 2; ++g) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, groups[g]);
        auto* grid = new wxFlexGridSizer(2, wxSize(8, 4));
        grid->AddGrowableCol(1);
        for (int k = 0; k < 3; ++k) {
            // Labels and edits are children of the static box, as wxStaticBoxSizer expects of the
            // controls it holds.
            grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, labels[k]), 0, wxALIGN_CENTER_VERTICAL);
            // Points at element k of the group's string array; the validator reads and writes that
            // string on each transfer.
            std::string* value = &(g == 0 ? m_project : m_customer)[k];
            grid->Add(new wxTextCtrl(box->GetStaticBox(), editIds[g][k], wxString(), wxDefaultPosition,
                                     wxSize(280, -1), 0, Cp1252TextValidator(value)),
                      1, wxEXPAND);
        }
        box->Add(grid, 1, wxEXPAND | wxALL, 4);
        top->Add(box, 0, wxEXPAND | wxALL, 6);
    }

    auto* info = new wxFlexGridSizer(2, wxSize(8, 4));
    const StrId infoLabels[3] = {StrId::PanelBrand, StrId::PanelType, StrId::Created};
    // Holds the addresses of the member pointers, so the loop stores each created text in its
    // member. Only the brand text gets its own id.
    wxStaticText** infoTexts[3] = {&m_brandText, &m_typeText, &m_dateText};
    const int infoIds[3] = {IdPanelBrand, wxID_ANY, wxID_ANY};
    for (int k = 0; k < 3; ++k) {
        info->Add(new wxStaticText(this, wxID_ANY, FromCp1252(LoadResString(infoLabels[k]))));
        *infoTexts[k] = new wxStaticText(this, infoIds[k], wxString());
        info->Add(*infoTexts[k]);
    }
    top->Add(info, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    m_textFileBox = new wxCheckBox(this, IdTextFile, "Output to text file", wxDefaultPosition, wxDefaultSize,
                                   0, wxGenericValidator(&m_textFile));
    top->Add(m_textFileBox, 0, wxALL, 8);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    // Enabled with the text file box only.
    const wxString noPath = FromCp1252(LoadResString(StrId::YouHaveToGiveAFile));
    // The path validator gets the "you have to give a file" text for its required check.
    m_pathEdit = new wxTextCtrl(this, IdPath, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                PathTextValidator(&m_path).Required(noPath));
    m_browse = new wxButton(this, IdBrowse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    pathRow->Add(m_pathEdit, 1, wxEXPAND | wxRIGHT, 4);
    pathRow->Add(m_browse, 0);
    top->Add(pathRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    FitWithButtons(top, wxOK | wxCANCEL);
}

void CPrintProjectDataDlg::InitFromDocument()
{
    DatenInterface& data = m_doc.Data();
    // The configuration record's protocol byte selects both the brand and the type text.
    const uint8_t protocol = data.GetConfigRecord()->Protocol;
    m_brand = GetPanelBrand(protocol);
    m_type = GetPanelTypeText(protocol);
    m_date = GetFileDateText(data.GetProjectFileName());
}

bool CPrintProjectDataDlg::TransferDataToWindow()
{
    // The document facts are read again on every transfer, so the labels match the document as it
    // is now.
    InitFromDocument();
    m_brandText->SetLabel(FromCp1252(m_brand));
    m_typeText->SetLabel(FromCp1252(m_type));
    m_dateText->SetLabel(FromCp1252(m_date));
    // The base transfer runs the validators, which set the check box from m_textFile; the enabling
    // is updated only after that.
    const bool shown = KestrelDialog::TransferDataToWindow();
    UpdatePathEnabling();
    return shown;
}

void CPrintProjectDataDlg::UpdatePathEnabling()
{
    const bool on = m_textFileBox->GetValue();
    m_pathEdit->Enable(on);
    m_browse->Enable(on);
}

void CPrintProjectDataDlg::OnTextFileBox(wxCommandEvent&)
{
    UpdatePathEnabling();
}

bool CPrintProjectDataDlg::ChooseTextFile(wxString& path)
{
    // The dialog starts from the current edit text and asks before overwriting an existing file.
    wxFileDialog dlg(this, FromCp1252(LoadResString(StrId::PrintToTextFile)), wxString(), path,
                     FileDialogFilter(LoadResString(StrId::TextFile)), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // The path is changed only when the dialog ends with OK, so a cancelled browse leaves the edit
    // as it was.
    path = dlg.GetPath();
    return true;
}

wxString CPrintProjectDataDlg::WithTextExtension(const wxString& path)
{
    // An empty path is returned unchanged, without any extension.
    if (path.empty())
        return path;
    wxFileName name(path);
    // "report" becomes "report.txt", while "report.csv" keeps its own extension.
    if (!name.HasExt())
        name.SetExt("txt");
    return name.GetFullPath();
}

void CPrintProjectDataDlg::OnBrowse(wxCommandEvent&)
{
    wxString path = m_pathEdit->GetValue();
    if (ChooseTextFile(path))
        m_pathEdit->ChangeValue(WithTextExtension(path));
}

// Returns the member values, which follow the controls only after a validator transfer, not edit
// by edit.
CPrintProjectDataDlg::Entries CPrintProjectDataDlg::GetEntries() const
{
    Entries e;
    for (int k = 0; k < 3; ++k) {
        e.project[k] = m_project[k];
        e.customer[k] = m_customer[k];
    }
    e.textFile = m_textFile;
    e.path = m_path;
    return e;
}

void CPrintProjectDataDlg::SetEntries(const Entries& entries)
{
    for (int k = 0; k < 3; ++k) {
        m_project[k] = entries.project[k];
        m_customer[k] = entries.customer[k];
    }
    m_textFile = entries.textFile;
    m_path = entries.path;
}

// Brand, type and date are whatever InitFromDocument last stored, which TransferDataToWindow
// calls.
ProjectReportData CPrintProjectDataDlg::GetReportData() const
{
    ProjectReportData d;
    d.projectName = m_project[0];
    d.projectAddress = m_project[1];
    d.projectCity = m_project[2];
    d.customerName = m_customer[0];
    d.customerAddress = m_customer[1];
    d.customerCity = m_customer[2];
    d.panelBrand = m_brand;
    d.panelType = m_type;
    d.saveDate = m_date;
    return d;
}
