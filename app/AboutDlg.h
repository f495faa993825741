#pragma once
// The About box: the program's version and date, two lines of maker and
// contact information that the branding file "Kestrel.ltf" beside the
// program may replace, and the plug-in modules found in the program folder
// with their versions.

#include <memory>
#include <string>
#include <vector>

#include "ui/KestrelDialog.h"
#include "ui/ObjectAdapter.h"
#include "ui/ObjectList.h"

class CKestrelDoc;
class wxStaticText;

class CAboutDlg : public KestrelDialog {
public:
    enum { IdVersion = 1146, IdMaker = 1058, IdContact = 1059 };

    // `programPath`: the file whose version is shown; empty: the running
    // program.
    CAboutDlg(CKestrelDoc& doc, wxWindow* parent, const std::string& programPath = {});
    ~CAboutDlg() override;

    const wxString& GetVersionText() const { return m_versionText; }
    ObjectList_T<ObjectAdapter>* GetPluginList() const { return m_list.get(); }
    // The file patterns of the plug-in list, in the order listed.
    const std::vector<std::string>& GetPatterns() const { return m_patterns; }

    // The date text: the version record's date, else the file's
    // modification date (UTC), else a fixed text.
    static std::string DateText(uint64_t versionDate, const std::string& programPath);

private:
    void CreateControls();
    void ReadBranding();
    void FillPluginList();

    CKestrelDoc& m_doc;
    std::string m_programPath;
    std::unique_ptr<ObjectList_T<ObjectAdapter>> m_list;
    std::vector<std::string> m_patterns;
    wxString m_versionText;
    wxStaticText* m_version = nullptr;
    wxStaticText* m_maker = nullptr;
    wxStaticText* m_contact = nullptr;
};
