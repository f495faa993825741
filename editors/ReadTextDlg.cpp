/*
 * Builds the text import dialog: a file list with add and remove buttons, a hint link, two option
 * checks, and four text-position radios, each beside read-only samples of the display lines.
 * Validators bind the checks and radios to m_options, and the list box matches m_paths index for
 * index. On OK, TransferDataFromWindow takes the options, imports every listed file through the
 * readers into the target, and shows the counts through the prompt.
 */
#include "editors/ReadTextDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "editors/model/TextDlgInterface.h"
#include "model/Daten.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "ui/LinkStatic.h"
#include "ui/MultiLineRadioButton.h"
#include "ui/RadioValueValidator.h"
#include "ui/WxText.h"

namespace {

// A sample of the display: shows its text, takes no focus and no input.
wxTextCtrl* Sample(wxWindow* parent, const char* text, int chars)
{
    auto* sample = new wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    sample->SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE)));
    // The width fits `chars` letters 'W' in the fixed-width font, plus 10 pixels.
    sample->SetMinSize(wxSize(sample->GetTextExtent(wxString('W', chars)).x + 10, -1));
    sample->SetCanFocus(false);
    // These empty handlers never call Skip, so keys and clicks are swallowed and the sample never
    // reacts.
    sample->Bind(wxEVT_KEY_DOWN, [](wxKeyEvent&) {});
    sample->Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
        sample->Bind(type, [](wxMouseEvent&) {});
    return sample;
}

}  // namespace

CReadTextDlg::CReadTextDlg(const DlgInfo* info, const std::vector<TextReader*>& readers,
                           TextDlgInterface* target, CDaten* data, wxWindow* parent, IPrompt& prompt)
    : KestrelDialog(parent, wxID_ANY, "Import text data"), m_info(info), m_readers(readers), m_target(target),
      m_data(data), m_prompt(prompt)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* files = new wxBoxSizer(wxHORIZONTAL);
    m_files = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(420, 120), 0, nullptr,
                            wxLB_SINGLE | wxLB_HSCROLL);
    auto* fileButtons = new wxBoxSizer(wxVERTICAL);
    auto* add = new wxButton(this, wxID_ANY, "add");
    auto* remove = new wxButton(this, wxID_ANY, "remove");
    fileButtons->Add(add, 0, wxEXPAND | wxBOTTOM, 4);
    fileButtons->Add(remove, 0, wxEXPAND);
    files->Add(m_files, 1, wxEXPAND | wxRIGHT, 8);
    files->Add(fileButtons);
    top->Add(files, 1, wxEXPAND | wxALL, 8);

    m_hint = new CLinkStatic(this, wxID_ANY, "Hint for reading .xls and .csv files");
    m_hint->SetTextColor(*wxBLUE);
    m_hint->SetTarget(this);
    // Because the dialog is the link's target, the click arrives here as WM_LINKCLICKED.
    Bind(WM_LINKCLICKED, [this](wxCommandEvent&) { ShowHint(); });
    top->Add(m_hint, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    top->Add(new wxCheckBox(this, wxID_ANY, "Import objects which don't contain any text", wxDefaultPosition,
                            wxDefaultSize, 0, wxGenericValidator(&m_options.importEmpty)),
             0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    top->Add(new wxCheckBox(this, wxID_ANY, "Remove already existing text entries in the list",
                            wxDefaultPosition, wxDefaultSize, 0,
                            wxGenericValidator(&m_options.removeExisting)),
             0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    // The text positions, each with its sample of display lines 1 and 2.
    static const char* const kLabels[4] = {"Text in line 2 only", "Text in line 1 - second half and line 2",
                                           "Text in line 1\nand line 2", "No word wrap\n(eg. OPB-A)"};
    auto* grid = new wxFlexGridSizer(2, 8, 12);
    for (int i = 0; i < 4; ++i) {
        // The first button opens the group, and selecting button i stores i as the position index.
        grid->Add(new MultiLineRadioButton(this, wxID_ANY, kLabels[i], i == 0 ? wxRB_GROUP : 0,
                                           RadioValueValidator(&m_options.positionIndex, i)),
                  0, wxALIGN_CENTER_VERTICAL);
        auto* lines = new wxBoxSizer(wxVERTICAL);
        // Position 3 has no line-1 row, so line1 is null there and is used only in cases 0 to 2.
        auto* line1 = i < 3 ? new wxBoxSizer(wxHORIZONTAL) : nullptr;
        switch (i) {
        case 0:
            line1->Add(Sample(this, " GGG/MM", 9));
            line1->Add(Sample(this, "", 11));
            lines->Add(line1);
            lines->Add(Sample(this, "Text", 20), 0, wxEXPAND);
            break;
        case 1:
            line1->Add(Sample(this, " GGG/MM", 9));
            line1->Add(Sample(this, "Text", 11));
            lines->Add(line1);
            lines->Add(Sample(this, "Text", 20), 0, wxEXPAND);
            break;
        case 2:
            line1->Add(Sample(this, "Text", 9));
            line1->Add(Sample(this, "Text", 11));
            lines->Add(line1);
            lines->Add(Sample(this, "Text", 20), 0, wxEXPAND);
            break;
        default: lines->Add(Sample(this, "Text", 20), 0, wxEXPAND); break;
        }
        grid->Add(lines);
    }
    top->Add(grid, 0, wxALL, 8);
    FitWithButtons(top, wxOK | wxCANCEL);
    // This shows the initial values of m_options.
    TransferDataToWindow();

    add->Bind(wxEVT_BUTTON, &CReadTextDlg::OnAdd, this);
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelected(); });
}

void CReadTextDlg::AddFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        const wxString text = FromNativePath(path);
        // Paths are compared without regard to letter case, against m_paths as it grows. A second
        // spelling of a path already listed, or one repeated in the same call, is skipped.
        const bool listed = std::any_of(m_paths.begin(), m_paths.end(),
                                        [&text](const std::string& listedPath) {
                                            return FromNativePath(listedPath).IsSameAs(text, false);
                                        });
        if (listed)
            continue;
        m_paths.push_back(ToNativePath(text));
        m_files->Append(text);
    }
}

void CReadTextDlg::RemoveSelected()
{
    const int selected = m_files->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    // m_paths and the list box share indices, so the same index removes the entry from both.
    m_paths.erase(m_paths.begin() + selected);
    m_files->Delete(static_cast<unsigned>(selected));
}

int CReadTextDlg::Import()
{
    // Without a descriptor or a target nothing is read, no message is shown, and 0 is returned.
    if (m_info == nullptr || m_target == nullptr)
        return 0;
    int replaced = 0;
    int leftOut = 0;
    std::vector<ImportedFile> read;
    // ImportTextFiles also fills in the replaced count, the files read and the left-out count, all
    // of which go into the message.
    const int count = ImportTextFiles(m_paths, m_options, m_readers, *m_info, *m_target, m_data, &replaced,
                                      &read, &leftOut);
    m_prompt.Show(ImportCountMessage(count, replaced, read, leftOut), Box::Ok);
    return count;
}

void CReadTextDlg::ShowHint()
{
    m_prompt.Show(LoadResString(StrId::Note44120), Box::Ok | Box::IconInformation);
}

void CReadTextDlg::OnAdd(wxCommandEvent&)
{
    wxFileDialog dialog(this, FromCp1252(LoadResString(StrId::OpenTextFile)), wxString(), wxString(),
                        FileDialogFilter(TextReaderFilter(m_readers)),
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxArrayString paths;
    dialog.GetPaths(paths);
    std::vector<std::string> chosen;
    for (const wxString& path : paths)
        chosen.push_back(ToNativePath(path));
    AddFiles(chosen);
}

bool CReadTextDlg::TransferDataFromWindow()
{
    // If a validator fails, the dialog stays open and nothing is imported.
    if (!KestrelDialog::TransferDataFromWindow())
        return false;
    // The count is not checked; OK closes the dialog even when no row was added.
    Import();
    return true;
}
