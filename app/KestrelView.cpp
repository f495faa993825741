/*
 * Paints a short summary of the project on a white window and runs the print, preview and
 * text-export commands. The view keeps its own copy of the document's data, refreshed by
 * OnInitialUpdate and again by MakeReport. Each report gets a further copy, so a preview keeps its
 * data while editing goes on. Printing and previewing both pass through AskProjectData first.
 * Printing then either writes the text file or hands the report to the printer, while previewing
 * always builds pages. Text-file errors and a missing printer end in a message through the
 * document's prompt.
 */
#include "app/KestrelView.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "app/PrintProjectDataDlg.h"
#include "app/ReportPrintout.h"
#include "app/TestCommDlg.h"
#include "document/KestrelDoc.h"
#include "model/Daten.h"
#include "model/PanelTypeTable.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "ui/PrintSetup.h"
#include "ui/WxText.h"

CKestrelView::CKestrelView(CKestrelDoc& doc, wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE), m_doc(doc),
      m_data(std::make_shared<CDaten>())
{
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_PAINT, &CKestrelView::OnPaint, this);
    // The data copy and the first redraw happen at once, so the first paint finds the document's
    // current data.
    OnInitialUpdate();
}

// The project-data dialog is a child of the view and goes with it.
CKestrelView::~CKestrelView() = default;

void CKestrelView::OnInitialUpdate()
{
    m_data->CopyFrom(m_doc.GetDaten());
    OnUpdate();
}

void CKestrelView::OnUpdate()
{
    // Refresh only queues a repaint; OnPaint does the drawing.
    Refresh();
}

std::vector<std::pair<std::string, std::string>> CKestrelView::SummaryLines()
{
    DatenInterface& data = m_doc.Data();
    // The protocol number from the configuration record picks both the brand text and the type
    // text.
    const uint8_t protocol = data.GetConfigRecord()->Protocol;
    return {
        // The file system's name as the view's Windows-1252 text, as the
        // messages and the printed report give it.
        {LoadResString(StrId::File40100) + ":", PathToMessageText(data.GetProjectFileName())},
        {LoadResString(StrId::PanelBrand), GetPanelBrand(protocol)},
        {LoadResString(StrId::PanelType), GetPanelTypeText(protocol)},
        {LoadResString(StrId::Created), GetFileDateText(data.GetProjectFileName())},
    };
}

void CKestrelView::OnDraw(wxDC& dc)
{
    // Without a loaded protocol nothing is drawn, and the background stays white.
    if (!m_doc.IsProtocolLoaded())
        return;
    // The map mode, font and pen are saved here and restored at the end, so a DC passed in by a
    // caller is handed back as it came.
    const wxMappingMode previousMode = dc.GetMapMode();
    const wxFont previousFont = dc.GetFont();
    const wxPen previousPen = dc.GetPen();
    // In wxMM_LOMETRIC one logical unit is a tenth of a millimetre, so the offsets below do not
    // depend on the screen's resolution.
    dc.SetMapMode(wxMM_LOMETRIC);

    const wxFont font = CreateReportFont(dc, 3.2, "Arial", wxFONTFAMILY_SWISS);
    if (font.IsOk())
        dc.SetFont(font);
    wxCoord w = 0, h = 0, descent = 0, leading = 0;
    dc.GetTextExtent("W", &w, &h, &descent, &leading);
    // The line pitch is the text height plus leading plus 8 units, and at least 1, so rows never
    // fall onto each other.
    const int lineHeight = std::max(1, h + leading + 8);
    const int charUnit = w + 2;
    const wxSize client = GetClientSize();
    // The client width, converted into logical units, gives the right end of each rule.
    const int right = dc.DeviceToLogicalXRel(client.GetWidth());
    const wxPen pen(*wxBLACK, 5, wxPENSTYLE_SOLID);
    if (pen.IsOk())
        dc.SetPen(pen);

    // Row 1 holds the top rule, rows 2 to 5 the four summary lines, row 6 stays empty, and row 7
    // holds the bottom rule.
    int line = 1;
    auto rule = [&] {
        // Each rule sits half a row below the top of its row and uses up one row; with a pitch of
        // 50, the first rule is at y = 75.
        const int y = line * lineHeight + lineHeight / 2;
        dc.DrawLine(3 * charUnit, y, right - 3 * charUnit, y);
        ++line;
    };
    rule();
    for (const auto& [label, value] : SummaryLines()) {
        dc.DrawText(FromCp1252(label), 3 * charUnit, line * lineHeight);
        // Values start at 12 character units and labels at 3, leaving about nine units for each
        // label.
        dc.DrawText(FromCp1252(value), 12 * charUnit, line * lineHeight);
        ++line;
    }
    ++line;
    rule();

    dc.SetPen(previousPen);
    dc.SetFont(previousFont);
    dc.SetMapMode(previousMode);
}

void CKestrelView::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    OnDraw(dc);
}

bool CKestrelView::AskProjectData()
{
    // The dialog is made anew each time and gets the last entries back, so what was typed survives
    // from one print to the next.
    CPrintProjectDataDlg dlg(m_doc, this);
    dlg.SetEntries(m_projectEntries);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // Results are taken only on OK; Cancel leaves the previous entries, mode and path untouched.
    m_projectEntries = dlg.GetEntries();
    m_reportData = dlg.GetReportData();
    m_textFileMode = dlg.IsTextFileMode();
    m_exportPath = dlg.GetTextFilePath();
    return true;
}

std::shared_ptr<ProjectReport> CKestrelView::MakeReport()
{
    // The view's copy is refreshed first, so the report reflects the document as it stands now.
    m_data->CopyFrom(m_doc.GetDaten());
    // The run keeps its own data: a preview may outlive later edits.
    auto data = std::make_shared<CDaten>();
    data->CopyFrom(*m_data);
    return std::make_shared<ProjectReport>(std::shared_ptr<DatenInterface>(data), *m_doc.GetDlgInfoCopy(),
                                           m_doc.Data().GetProjectFileName(), m_reportData);
}

bool CKestrelView::WriteTextReport(const std::string& path)
{
    const std::string text = MakeReport()->TextReport();
    try {
        // The file is created for writing and the whole text goes out in one write. Failures
        // arrive as FileException, and each known cause becomes a resource text below.
        std::unique_ptr<CFile> file = GetFileSystem().Open(path, FileMode::CreateWrite);
        file->Write(text.data(), text.size());
        file->Close();
    } catch (const FileException& e) {
        // Say why, so that the operator can choose another place.
        std::string reason;
        switch (e.Cause()) {
        case FileCause::FileNotFound:
        case FileCause::BadPath: reason = LoadResString(StrId::TheFolderDoesNotExist); break;
        case FileCause::AccessDenied: reason = LoadResString(StrId::AccessIsDenied); break;
        case FileCause::DiskFull: reason = LoadResString(StrId::TheDiskIsFull); break;
        // A cause without a text of its own is shown by its number.
        default: reason = FormatNewString("Error: %d!", e.Cause()); break;
        }
        m_doc.Prompt().Show(FormatNewString(LoadResString(StrId::TheTextReportCouldNotBe).c_str(),
                                            PathToMessageText(path).c_str()) +
                                "\n" + reason,
                            Box::Ok | Box::IconError);
        return false;
    }
    return true;
}

void CKestrelView::OnFilePrint()
{
    if (!AskProjectData())
        return;
    if (m_textFileMode) {
        // A file that cannot be made ends the run; the message says why.
        WriteTextReport(m_exportPath);
        return;
    }
    wxPrintDialogData dialogData = PrintDialogDataForRun();
    wxPrinter printer(&dialogData);
    ReportPrintout printout(MakeReport(), FromNativePath(m_doc.GetTitle()));
    // Prints with its own dialog; the chosen settings are kept only when Print returns true, so a
    // cancelled run leaves the previous ones.
    if (printer.Print(this, &printout, true))
        KeepPrintData(printer.GetPrintDialogData());
}

void CKestrelView::OnFilePrintPreview()
{
    if (!AskProjectData())
        return;
    // The preview always shows the printed pages.
    m_textFileMode = false;
    std::shared_ptr<ProjectReport> report = MakeReport();
    const wxString title = FromNativePath(m_doc.GetTitle());
    wxPrintDialogData data = PrintDialogDataForRun();
    // wxPrintPreview takes two printouts: one for the pages shown and one for printing from the
    // preview. Both share one report, so they show the same data.
    ShowPreview(
        new wxPrintPreview(new ReportPrintout(report, title), new ReportPrintout(report, title), &data),
        title);
}

bool CKestrelView::ShowPreview(wxPrintPreviewBase* preview, const wxString& title)
{
    // The preview lays its pages out for the printer; without one (none
    // installed, or the chosen one gone) there is nothing to show.
    if (!preview->IsOk()) {
        delete preview;
        m_doc.Prompt().Show(LoadResString(StrId::ThePrintPreviewNeedsAPrinter),
                            Box::Ok | Box::IconExclamation);
        return false;
    }
    // The preview frame takes the preview over and opens over the top-level window; Initialize
    // must run before Show to build its controls.
    auto* frame = new wxPreviewFrame(preview, wxGetTopLevelParent(this), title);
    frame->Initialize();
    frame->Show();
    return true;
}

void CKestrelView::OnLinkTest()
{
    // A modal dialog on the stack, gone once it closes.
    CTestCommDlg dlg(this);
    dlg.ShowModal();
}
