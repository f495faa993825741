#pragma once
// The document's one view: on screen a short summary of the open project
// (file, panel brand and type, the file's date); it also prints the project
// report, previews it or writes it into a text file, and carries the hidden
// link-test command.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/window.h>

#include "app/PrintProjectDataDlg.h"
#include "document/ProjectReport.h"

class CDaten;
class CKestrelDoc;
class wxDC;
class wxPrintPreviewBase;

class CKestrelView : public wxWindow {
public:
    CKestrelView(CKestrelDoc& doc, wxWindow* parent);
    ~CKestrelView() override;

    // Takes a fresh copy of the document's data and redraws.
    void OnInitialUpdate();
    void OnUpdate();

    // The summary on any DC; nothing without a loaded protocol.
    void OnDraw(wxDC& dc);
    // The summary's label and value pairs (Windows-1252).
    std::vector<std::pair<std::string, std::string>> SummaryLines();

    // Asks for the project data; false on Cancel.
    bool AskProjectData();
    void OnFilePrint();
    void OnFilePrintPreview();
    // Shows the preview in a frame of its own over the main window; a
    // preview that cannot be made (no printer) is deleted and the message
    // says why. False then.
    bool ShowPreview(wxPrintPreviewBase* preview, const wxString& title);
    void OnLinkTest();

    // Writes the report into the text file; false when the file cannot be
    // made (nothing is written then).
    bool WriteTextReport(const std::string& path);
    bool IsTextFileMode() const { return m_textFileMode; }
    const std::string& GetExportPath() const { return m_exportPath; }
    // A report over the view's fresh copy of the data.
    std::shared_ptr<ProjectReport> MakeReport();

private:
    void OnPaint(wxPaintEvent& event);

    CKestrelDoc& m_doc;
    std::shared_ptr<CDaten> m_data;
    // The project data dialog is made anew for every print, so that it
    // opens as every other dialog does, centred on the main window wherever
    // that stands; the view keeps what was typed into it.
    CPrintProjectDataDlg::Entries m_projectEntries;
    ProjectReportData m_reportData;
    bool m_textFileMode = false;
    std::string m_exportPath;
};
