#pragma once
// The project data asked for before every print, preview or text export of
// the project report: project and customer name, address and city, the panel
// brand, type and save date of the open project, and whether the report goes
// into a text file instead. The view keeps the entries, so that they are
// offered again at the next print.

#include <string>

#include "document/ProjectReport.h"
#include "ui/KestrelDialog.h"

class CKestrelDoc;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;
class wxButton;

class CPrintProjectDataDlg : public KestrelDialog {
public:
    enum {
        IdProjectName = 1069,
        IdProjectAddress = 6002,
        IdProjectCity = 6003,
        IdCustomerName = 6004,
        IdCustomerAddress = 6005,
        IdCustomerCity = 6006,
        IdPanelBrand = 1066,
        IdTextFile = 1070,
        IdBrowse = 1071,
        IdPath = 1072,
    };

    CPrintProjectDataDlg(CKestrelDoc& doc, wxWindow* parent);

    // Fills brand, type and date anew and shows the kept entries. OK
    // refuses the text file box without a path.
    bool TransferDataToWindow() override;

    // What the person typed and chose, offered again at the next print.
    struct Entries {
        std::string project[3];
        std::string customer[3];
        bool textFile = false;
        std::string path;
    };
    Entries GetEntries() const;
    void SetEntries(const Entries& entries);

    bool IsTextFileMode() const { return m_textFile; }
    const std::string& GetTextFilePath() const { return m_path; }  // native path
    // The title page's and footer's data (Windows-1252 bytes).
    ProjectReportData GetReportData() const;

    // A name chosen without an extension gets ".txt".
    static wxString WithTextExtension(const wxString& path);

protected:
    // The save-as file dialog; false on Cancel. `path` starts as the edit's.
    virtual bool ChooseTextFile(wxString& path);

private:
    void CreateControls();
    void InitFromDocument();
    void UpdatePathEnabling();
    void OnTextFileBox(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);

    CKestrelDoc& m_doc;
    // Windows-1252 text, as the report prints it.
    std::string m_project[3];
    std::string m_customer[3];
    std::string m_brand, m_type, m_date;
    bool m_textFile = false;
    std::string m_path;

    wxStaticText* m_brandText = nullptr;
    wxStaticText* m_typeText = nullptr;
    wxStaticText* m_dateText = nullptr;
    wxCheckBox* m_textFileBox = nullptr;
    wxTextCtrl* m_pathEdit = nullptr;
    wxButton* m_browse = nullptr;
};
