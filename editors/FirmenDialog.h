#pragma once
// The company name and logo dialog: the two idle display lines, the graphic
// logo loaded from a ".fatLogo" file, and a preview of the idle screen.

#include <wx/font.h>

#include "editors/model/CompanyLogoModel.h"
#include "ui/KestrelDialog.h"

class CKestrelDoc;
class CMyPictureCtrl;
class wxTextCtrl;

class CFirmenDialog : public KestrelDialog {
public:
    enum {
        IdPreview1 = 1009,
        IdLine1 = 1010,
        IdLine2 = 1011,
        IdPreview4 = 1012,
        IdLoad = 1281,
        IdRemove = 1282,
    };

    CFirmenDialog(CKestrelDoc& doc, wxWindow* parent);

    // Loads a logo file as the Load button does after its file dialog.
    void LoadLogoFile(const std::string& path);
    const CompanyLogoModel& GetModel() const { return m_model; }
    CMyPictureCtrl* GetPicture() const { return m_picture; }

    // Shows the idle lines and the logo of the project, and the preview
    // with the time the dialog was opened.
    bool TransferDataToWindow() override;
    // Writes the lines, the logo and its file name back.
    bool TransferDataFromWindow() override;

private:
    void CreateControls();
    void OnLoad(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);

    CKestrelDoc& m_doc;
    CompanyLogoModel m_model;
    wxFont m_font;
    wxTextCtrl* m_preview1 = nullptr;
    wxTextCtrl* m_preview4 = nullptr;
    CMyPictureCtrl* m_picture = nullptr;
};

// The "Company name" command: runs the dialog on the document.
int RunCompanyNameDialog(CKestrelDoc& doc, wxWindow* parent);
