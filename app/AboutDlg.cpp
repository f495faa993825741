/*
 * Builds the About box in one pass from its constructor. The controls are laid out first; then the
 * version label is filled from the program file's version record and widened for its tabs, the
 * branding file may replace the maker and contact labels, the plug-in folder is scanned into the
 * list, and the dialog is fitted. DateText picks among three date sources, and TabbedTextWidth
 * measures tabbed text the way the platform's static control draws it. Files are read only while
 * the dialog is being built.
 */
#include "app/AboutDlg.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dir.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "document/FileVersionInfo.h"
#include "document/KestrelDoc.h"
#include "platform/DynamicLibrary.h"
#include "platform/LocalTime.h"
#include "platform/PathText.h"
#include "platform/VersionInfo.h"
#include "res/ResString.h"
#include "ui/WxText.h"

#include "res/icons/kestrel.xpm"

namespace {

// Writes day and month with two digits each and the year in full, separated by dots; tm_mon counts
// from zero and tm_year from 1900, hence the two corrections.
std::string FormatDate(const std::tm& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    return text;
}

// The width of the widest line of `text` in `window`'s font, with a tab
// advancing to the next multiple of eight average character widths, as the
// Windows static control draws it. wx measures a tab there as one narrow
// character, and a control sized by that breaks its lines.
int TabbedTextWidth(const wxWindow& window, const wxString& text)
{
    const int tabStop = 8 * window.GetCharWidth();
    int widest = 0;
    // Each line is measured on its own and the widest wins, so both the version line and the date
    // line fit.
    for (const wxString& line : wxSplit(text, '\n', '\0')) {
        int x = 0;
        const wxArrayString parts = wxSplit(line, '\t', '\0');
        for (size_t i = 0; i < parts.size(); ++i) {
            // Every part after the first starts at the next tab stop beyond x. With an average
            // character width of 7 the stop is 56, so x = 0 becomes 56 and x = 60 becomes 112. A
            // zero stop skips the jump rather than dividing by zero.
            if (i > 0 && tabStop > 0)
                x = (x / tabStop + 1) * tabStop;
            x += window.GetTextExtent(parts[i]).x;
        }
        widest = std::max(widest, x);
    }
    return widest;
}

}  // namespace

CAboutDlg::CAboutDlg(CKestrelDoc& doc, wxWindow* parent, const std::string& programPath)
    : KestrelDialog(parent, wxID_ANY, "About Kestrel"), m_doc(doc),
      m_programPath(programPath.empty() ? ProgramPath() : programPath)
{
    // Each pattern gets the platform's library suffix appended; FillPluginList lists the matches
    // pattern by pattern, in this order.
    const std::string suffix = DynamicLibrary::Suffix();
    m_patterns = {"Glean*" + suffix, "Lexor*" + suffix, "Varnex*" + suffix};

    // Controls come first, because the steps below write into m_version, m_maker, m_contact and
    // m_list, which exist only after this call.
    CreateControls();
    const FileVersionInfo info(m_programPath);
    m_versionText = wxString::Format("\tVersion:    %s \n\n\tDatum:     %s", info.GetFileVersionString('.'),
                                     DateText(info.GetFileDate(), m_programPath));
    m_version->SetLabel(m_versionText);
    // Wide enough for the tabs, so that the version stays beside its label
    // and the date line below it.
    const wxSize best = m_version->GetBestSize();
    m_version->SetMinSize(wxSize(std::max(best.x, TabbedTextWidth(*m_version, m_versionText)), best.y));
    ReadBranding();
    FillPluginList();
    // Fitting comes last, so the dialog's size covers the final labels and the filled list.
    FitToSizer(GetSizer());
}

CAboutDlg::~CAboutDlg() = default;

std::string CAboutDlg::DateText(uint64_t versionDate, const std::string& programPath)
{
    // A zero version date means the record has none. A date that the local-time conversion rejects
    // also falls through to the file's modification time.
    if (versionDate != 0) {
        const std::time_t t = static_cast<std::time_t>(versionDate);
        if (std::tm local{}; LocalTime(t, local))
            return FormatDate(local);
    }
    int64_t modified = 0;
    // The modification time is formatted in UTC, while the version date above is shown in local
    // time.
    if (FileModificationTime(programPath, modified)) {
        const std::time_t t = static_cast<std::time_t>(modified);
        if (const std::tm* utc = std::gmtime(&t))
            return FormatDate(*utc);
    }
    // When neither source gives a date, a fixed text is returned, so the label is never empty.
    return "Oct 18 2016";
}

void CAboutDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(kestrel_app_xpm)), 0, wxALL, 8);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(new wxStaticText(this, wxID_ANY, DocumentString(DocumentPart::WindowTitle)), 0, wxBOTTOM, 4);
    // Created empty; the constructor sets its text once the version record has been read.
    m_version = new wxStaticText(this, IdVersion, wxString());
    texts->Add(m_version, 0, wxBOTTOM, 6);
    m_maker = new wxStaticText(this, IdMaker, "Norvik");
    texts->Add(m_maker, 0, wxBOTTOM, 2);
    m_contact = new wxStaticText(this, IdContact, "Configuration of FAT indicator panels");
    texts->Add(m_contact, 0, wxBOTTOM, 2);
    texts->Add(new wxStaticText(this, wxID_ANY, "Plug-in modules in the program folder:"), 0, wxTOP, 6);
    head->Add(texts, 1, wxEXPAND | wxALL, 8);
    top->Add(head, 0, wxEXPAND);

    m_list = std::make_unique<ObjectList_T<ObjectAdapter>>(this, wxID_ANY, false, wxDefaultPosition,
                                                           wxSize(380, 140));
    wxListCtrl* ctrl = m_list->GetListCtrl();
    // The list is painted in the system's button-face and button-text colours.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    ctrl->SetBackgroundColour(face);
    ctrl->SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    top->Add(ctrl, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(CreateButtonRow(wxOK), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizer(top);
}

void CAboutDlg::ReadBranding()
{
    // The file lies in the program folder; if it is missing or unreadable, the built-in labels
    // stay.
    std::ifstream file(PathFromString(m_doc.GetExeDir() + "Kestrel.ltf"), std::ios::binary);
    if (!file)
        return;
    // Reads one line and drops a trailing carriage return, so a file with Windows line ends gives
    // the same text on every platform.
    auto next = [&file](std::string& line) {
        if (!std::getline(file, line))
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    };
    std::string line;
    // Line one names the maker and line two the contact; a file that ends early keeps the default
    // text on every label not yet reached.
    if (!next(line))
        return;
    m_maker->SetLabel(FromCp1252(line));
    if (!next(line))
        return;
    m_contact->SetLabel(FromCp1252(line));
    // A non-empty third line replaces the second line's text on the contact label; an empty or
    // missing third line leaves it as it is.
    if (next(line) && !line.empty())
        m_contact->SetLabel(FromCp1252(line));
}

void CAboutDlg::FillPluginList()
{
    // If the program folder cannot be opened, the list stays empty.
    wxDir dir(FromNativePath(m_doc.GetExeDir()));
    if (!dir.IsOpened())
        return;
    // Numbers start at 0 and run on across all patterns, so each row has its own number in display
    // order.
    int number = 0;
    for (const std::string& pattern : m_patterns) {
        std::vector<wxString> names;
        wxString name;
        for (bool more = dir.GetFirst(&name, FromNativePath(pattern), wxDIR_FILES); more;
             more = dir.GetNext(&name))
            names.push_back(name);
        // The folder's own order is arbitrary here: list by name.
        std::sort(names.begin(), names.end());
        for (const wxString& file : names) {
            // Each file's version is read from its own version record, found by the folder path
            // plus the file name.
            const FileVersionInfo info(m_doc.GetExeDir() + ToNativePath(file));
            m_list->Add(
                std::make_unique<ObjectAdapter>(number++, file, FromCp1252(info.GetFileVersionString('.'))));
        }
    }
    // Columns are sized once, after every row is in.
    m_list->AutoSizeColumns();
}
