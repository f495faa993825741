/*
 * Runs the company name and logo dialog over a CompanyLogoModel copy of the document's data.
 * TransferDataToWindow fills the two disabled preview lines, loads the model from the document,
 * and then lets the base transfer run the validators, which show the model's two lines and its
 * logo. Load and Remove change the model's logo and then push it into the picture through the
 * picture's validator. On OK the validators write back into the model, and Commit writes the model
 * into the document, which is marked modified only when Commit reports a change.
 */
#include "editors/FirmenDialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/KestrelDoc.h"
#include "editors/LocalTime.h"
#include "editors/TextLineEdit.h"
#include "model/LogoImage.h"
#include "res/ResString.h"
#include "ui/MyPictureCtrl.h"
#include "ui/WxText.h"

namespace {

// The picture shows the logo of the edited copy; Load and Remove change the
// copy, and the picture follows.
class LogoValidator : public wxValidator {
public:
    // Keeps the address of the model's logo bytes, which belong to the dialog's m_model, and reads
    // them at each transfer.
    explicit LogoValidator(const std::vector<uint8_t>* logo) : m_logo(logo) {}
    LogoValidator(const LogoValidator& other) = default;
    wxObject* Clone() const override { return new LogoValidator(*this); }
    bool Validate(wxWindow*) override { return true; }
    // Copies the current logo bytes into the picture; on a window that is not a CMyPictureCtrl
    // nothing is shown, but the transfer still succeeds.
    bool TransferToWindow() override
    {
        if (auto* picture = dynamic_cast<CMyPictureCtrl*>(GetWindow()))
            picture->SetData(*m_logo);
        return true;
    }
    // The picture cannot be edited, so nothing flows back; the logo changes only through the
    // model's LoadLogoFile and RemoveLogo.
    bool TransferFromWindow() override { return true; }

private:
    const std::vector<uint8_t>* m_logo;
};

}

// The font is a fixed-pitch Courier cell of 7 by 15, so every character of a display line takes
// the same width in the edits.
CFirmenDialog::CFirmenDialog(CKestrelDoc& doc, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "Edit company name"), m_doc(doc),
      m_font(wxFontInfo(wxSize(7, 15)).FaceName("Courier New").Family(wxFONTFAMILY_TELETYPE))
{
    // The controls must exist before the Load and Remove buttons' ids are bound to their handlers.
    CreateControls();
    Bind(wxEVT_BUTTON, &CFirmenDialog::OnLoad, this, IdLoad);
    Bind(wxEVT_BUTTON, &CFirmenDialog::OnRemove, this, IdRemove);
}

void CFirmenDialog::CreateControls()
{
    auto* preview = new wxBoxSizer(wxVERTICAL);
    // Each edit is made wide enough for 22 'W' characters plus 12 pixels; in the fixed-pitch font
    // that holds any 22 characters.
    auto addEdit = [&](int id, const wxValidator& validator) {
        auto* edit = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, validator);
        edit->SetFont(m_font);
        edit->SetMinSize(wxSize(edit->GetTextExtent(wxString('W', 22)).x + 12, -1));
        preview->Add(edit, 0, wxEXPAND | wxBOTTOM, 2);
        return edit;
    };
    // The first preview line has no validator, so the base transfers leave it alone; its text is
    // set in TransferDataToWindow.
    m_preview1 = addEdit(IdPreview1, wxDefaultValidator);
    m_preview1->Disable();
    // The idle lines are stored as lines 1 and 2 of a text entry.
    for (wxTextCtrl* line : {addEdit(IdLine1, TextLineValidator(&m_model.line1, DisplayLine::Line1)),
                             addEdit(IdLine2, TextLineValidator(&m_model.line2, DisplayLine::Line2))})
        line->SetMaxLength(CompanyLogoModel::LineLength);
    // The last preview line shows the time line, also set in TransferDataToWindow.
    m_preview4 = addEdit(IdPreview4, wxDefaultValidator);
    m_preview4->Disable();

    auto* text = new wxBoxSizer(wxVERTICAL);
    text->Add(new wxStaticText(this, wxID_ANY, "In normal operation mode "));
    text->Add(new wxStaticText(this, wxID_ANY, "the company logo is shown"));
    text->Add(new wxStaticText(this, wxID_ANY, "in line 2 and 3."));
    text->AddSpacer(8);
    text->Add(new wxStaticText(this, wxID_ANY, "Type company name here:"));

    auto* logo = new wxStaticBoxSizer(wxHORIZONTAL, this, "Grafic FAT logo file");
    wxWindow* lbox = logo->GetStaticBox();
    // The picture and its buttons are children of the static box, as wxStaticBoxSizer expects of
    // the controls it holds.
    m_picture = new CMyPictureCtrl(lbox, wxID_ANY);
    m_picture->SetValidator(LogoValidator(&m_model.logo));
    logo->Add(m_picture, 0, wxALL, 4);
    auto* logoButtons = new wxBoxSizer(wxVERTICAL);
    logoButtons->Add(new wxButton(lbox, IdLoad, "Load"), 0, wxBOTTOM, 4);
    logoButtons->Add(new wxButton(lbox, IdRemove, "Remove"));
    logo->Add(logoButtons, 0, wxALL, 4);

    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    upper->Add(text, 0, wxALL, 6);
    upper->Add(preview, 1, wxALL, 6);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(upper, 0, wxEXPAND);
    all->Add(logo, 0, wxEXPAND | wxALL, 6);
    FitWithButtons(all, wxOK | wxCANCEL | wxHELP);
}

bool CFirmenDialog::TransferDataToWindow()
{
    // ChangeValue sets the text without sending a text event.
    m_preview1->ChangeValue(CompanyLogoModel::PreviewLine1);
    m_preview4->ChangeValue(FromCp1252(CompanyLogoModel::TimeLine(LocalTimeNow())));
    // The model must be loaded before the base transfer, because the validators read their values
    // from it.
    m_model.Load(m_doc.GetDaten());
    return KestrelDialog::TransferDataToWindow();
}

bool CFirmenDialog::TransferDataFromWindow()
{
    // When a validator refuses, nothing is committed and the dialog stays open.
    if (!KestrelDialog::TransferDataFromWindow())
        return false;
    if (m_model.Commit(m_doc.GetDaten()))
        m_doc.SetModifiedFlag(true);
    return true;
}

void CFirmenDialog::LoadLogoFile(const std::string& path)
{
    // NotOpened shows no message; ReadError and TooShort report to the user and leave the logo as
    // it was.
    switch (m_model.LoadLogoFile(path)) {
    case CompanyLogoModel::LoadResult::Loaded: m_picture->GetValidator()->TransferToWindow(); break;
    case CompanyLogoModel::LoadResult::NotOpened: break;
    case CompanyLogoModel::LoadResult::ReadError:
        wxMessageBox(FromCp1252(LoadResString(StrId::ErrorReadFile)), GetTitle(), wxOK | wxICON_ERROR, this);
        break;
    case CompanyLogoModel::LoadResult::TooShort:
        // The message takes the refused file length and CLogoImage::LogoSize, both passed as
        // unsigned long long.
        wxMessageBox(FromCp1252(FormatNewString(LoadResString(StrId::TheLogoFileHoldsBytesA).c_str(),
                                                static_cast<unsigned long long>(m_model.RefusedLength()),
                                                static_cast<unsigned long long>(CLogoImage::LogoSize))),
                     GetTitle(), wxOK | wxICON_EXCLAMATION, this);
        break;
    }
}

void CFirmenDialog::OnLoad(wxCommandEvent&)
{
    wxFileDialog dlg(this, FromCp1252(LoadResString(StrId::LogoDateiLaden)), wxEmptyString, "*.fatLogo",
                     FileDialogFilter(LoadResString(StrId::LogoDatei)), wxFD_OPEN);
    if (dlg.ShowModal() != wxID_OK)
        return;
    wxString path = dlg.GetPath();
    // The default extension, as the classic dialog adds it to a bare name.
    if (!path.empty() && !wxFileName(path).HasExt())
        path += ".fatLogo";
    LoadLogoFile(ToNativePath(path));
}

void CFirmenDialog::OnRemove(wxCommandEvent&)
{
    // The picture is refreshed from the model through its validator, and the dialog is repainted.
    m_model.RemoveLogo();
    m_picture->GetValidator()->TransferToWindow();
    Refresh();
}

int RunCompanyNameDialog(CKestrelDoc& doc, wxWindow* parent)
{
    // Returns the ShowModal result, wxID_OK when the changes were taken.
    CFirmenDialog dlg(doc, parent);
    return dlg.ShowModal();
}
