/*
 * Runs the "Event history" dialog. It fills a list of EventWrapper rows either from a device, read
 * through the CIHex link in ReadDevice, or from an event file. It can save the list back to a
 * file, sort it by any column and open CEventDisplayDlg for one row. The EventTrace is shared
 * across these paths: ReadDevice begins it before reading, SaveEventFile copies it beside a saved
 * file, and OnOpen forgets it. The ResizeManager moves the list and the buttons on every size
 * event, and Alt+D shows the Print button, which starts hidden.
 */
#include "editors/EventMemDlg.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>

#include "document/KestrelDoc.h"
#include "editors/EventDisplayDlg.h"
#include "link/DeviceIdentifier.h"
#include "link/EreignisSpeicher.h"
#include "link/EventFile.h"
#include "link/EventMemoryReader.h"
#include "link/IHex.h"
#include "platform/File.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "ui/IconResource.h"
#include "ui/IhexProgressDlg.h"
#include "ui/ListViewPrint.h"
#include "ui/WxText.h"

namespace {

// Fallbacks for the list's coming and going icons when the program has
// registered none under their ids.
// clang-format off
const char* const kComingXpm[] = {
    "16 16 3 1", "  c None", "x c #000000", "o c #D02020",
    "                ",
    "     xxxxxx     ",
    "    xxooooxx    ",
    "   xoooooooox   ",
    "  xoooooooooox  ",
    " xxooooooooooxx ",
    " xoooooooooooox ",
    " xoooooooooooox ",
    " xoooooooooooox ",
    " xoooooooooooox ",
    " xxooooooooooxx ",
    "  xoooooooooox  ",
    "   xoooooooox   ",
    "    xxooooxx    ",
    "     xxxxxx     ",
    "                ",
};
// clang-format on

// clang-format off
const char* const kGoingXpm[] = {
    "16 16 3 1", "  c None", "x c #000000", "o c #20A020",
    "                ",
    "     xxxxxx     ",
    "    xxooooxx    ",
    "   xoooooooox   ",
    "  xoooooooooox  ",
    " xxooooooooooxx ",
    " xoooooooooooox ",
    " xoooooooooooox ",
    " xoooooooooooox ",
    " xoooooooooooox ",
    " xxooooooooooxx ",
    "  xoooooooooox  ",
    "   xoooooooox   ",
    "    xxooooxx    ",
    "     xxxxxx     ",
    "                ",
};
// clang-format on

constexpr uint8_t kListAnchor = ResizeManager::LeftFixed | ResizeManager::TopFixed |
                                ResizeManager::RightFollows | ResizeManager::BottomFollows;
// Buttons keep their size and follow the right edge, while the list stretches with both the right
// and bottom edges.
constexpr uint8_t kButtonAnchor = ResizeManager::TopFixed | ResizeManager::RightFollows |
                                  ResizeManager::KeepWidth | ResizeManager::KeepHeight;

// Set before the open as the device protocol has always done it; the open
// resets both address bytes, so the reads go out with address 0.
constexpr uint8_t kEventMemoryBank = 4;
// Default type for Message: an OK box with an exclamation icon.
constexpr unsigned kErrorBox = Box::Ok | Box::IconExclamation;

// Uses the registered icon when the resource id has one, else the built-in XPM.
wxIcon IconOr(unsigned id, const char* const* xpm)
{
    wxIcon icon = LoadIconResource(id);
    return icon.IsOk() ? icon : wxIcon(xpm);
}

// A registered icon is copied into a bitmap; otherwise a 16×16 bitmap comes from the wx art
// provider.
wxBitmap BitmapOr(unsigned id, const wxArtID& art)
{
    wxIcon icon = LoadIconResource(id);
    if (icon.IsOk()) {
        wxBitmap bitmap;
        bitmap.CopyFromIcon(icon);
        return bitmap;
    }
    return wxArtProvider::GetBitmap(art, wxART_BUTTON, wxSize(16, 16));
}

void Message(IPrompt& prompt, StrId id, unsigned type = kErrorBox)
{
    prompt.Show(LoadResString(id), type);
}

}

// The default EventTrace writes to the current folder until SetTraceDirectory replaces it.
CEventMemDlg::CEventMemDlg(CKestrelDoc& doc, wxWindow* parent, CIHex* link)
    : m_doc(doc), m_linkOverride(link), m_trace(std::make_unique<EventTrace>())
{
    Create(parent, wxID_ANY, "Event history", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    CreateControls();

    Bind(wxEVT_LIST_COL_CLICK, &CEventMemDlg::OnColumnClick, this, IdList);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CEventMemDlg::OnItemActivated, this, IdList);
    // The char hook reaches the dialog before the focused control, so Alt+D works even while the
    // list has focus.
    Bind(wxEVT_CHAR_HOOK, &CEventMemDlg::OnCharHook, this);
    Bind(wxEVT_SIZE, &CEventMemDlg::OnSize, this);
    // No erase handler: the system leaves the child windows out of the
    // dialog's background already, and on Windows a themed button asks its
    // parent to erase into the button's own device context, which a
    // handler clipping to the dialog's layout would leave black.
}

CEventMemDlg::~CEventMemDlg()
{
    // The window goes with this object: its rows and their records go here.
    RemoveRows();
    // Rows are removed while the list still exists; only then is the list itself destroyed.
    m_list.reset();
}

CIHex& CEventMemDlg::Link()
{
    // Without an override, the document must supply a link, because the result is dereferenced.
    return m_linkOverride ? *m_linkOverride : *m_doc.GetLink();
}

void CEventMemDlg::SetTraceDirectory(const std::string& directory)
{
    // Replaces the whole trace object, so anything the previous one held is dropped.
    m_trace = std::make_unique<EventTrace>(directory);
}

// kExtension includes its leading dot; ChooseEventFile skips that dot with "+ 1" when it adds the
// extension.
wxString CEventMemDlg::FileFilter()
{
    // The MFC form ends in "||"; a wx filter has no terminator.
    return FromCp1252(LoadResString(StrId::EventFile) + " (*" + EventFile::kExtension + ")|*" +
                      EventFile::kExtension);
}

void CEventMemDlg::CreateControls()
{
    // Placed like the dialog template; the resize manager moves them.
    const int buttonX = 516, buttonW = 96, buttonH = 28;
    // The layout is sized to fit: list 8 + 500 plus a gap reaches buttons at 516; 516 + 96 + 8 =
    // 620. Vertically, 8 + 344 + 8 = 360.
    SetClientSize(620, 360);
    m_list = std::make_unique<ObjectList_T<EventWrapper>>(this, IdList, true, wxPoint(8, 8), wxSize(500, 344),
                                                          wxLC_SINGLE_SEL);
    auto* read = new wxButton(this, IdRead, "&Read", wxPoint(buttonX, 8), wxSize(buttonW, buttonH));
    // The base's Close button, in the column of the others; it ends the
    // dialog as OK would.
    wxButton* close = CreateButtons(wxCLOSE, {{wxID_CLOSE, "&Close"}})[0];
    // Moved so that it sits under Read, in the same 96-pixel column.
    close->SetSize(wxRect(wxPoint(buttonX, 44), wxSize(buttonW, buttonH)));
    SetAffirmativeId(wxID_CLOSE);
    m_open = new wxBitmapButton(this, wxID_ANY, BitmapOr(IconOpen, wxART_FILE_OPEN), wxPoint(buttonX, 96),
                                wxSize(44, buttonH));
    // Open sits at 516 and Save at 568; 568 + 44 = 612 lines up with the right edge of the wider
    // buttons.
    m_save = new wxBitmapButton(this, wxID_ANY, BitmapOr(IconSave, wxART_FILE_SAVE),
                                wxPoint(buttonX + 52, 96), wxSize(44, buttonH));
    m_print = new wxButton(this, IdPrint, "Print...", wxPoint(buttonX, 132), wxSize(buttonW, buttonH));
    // Hidden until RevealPrint; it is still registered with the resize manager below, so it moves
    // with the others.
    m_print->Hide();
    read->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ReadDevice(); });
    m_open->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpen(); });
    m_save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSave(); });
    m_print->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrint(); });

    m_list->SetFullRowSelect();
    // The append order sets the image indexes: coming is 0 and going is 1, as
    // EventWrapper::GetImageIndex returns them.
    m_list->AppendIcon(IconOr(IconComing, kComingXpm));
    m_list->AppendIcon(IconOr(IconGoing, kGoingXpm));

    m_resize.Create(this);
    m_resize.AddControl(m_list->GetListCtrl(), kListAnchor, this);
    for (wxWindow* button :
         {static_cast<wxWindow*>(read), static_cast<wxWindow*>(close), static_cast<wxWindow*>(m_open),
          static_cast<wxWindow*>(m_print), static_cast<wxWindow*>(m_save)})
        m_resize.AddControl(button, kButtonAnchor, this);
    SetMinSize(wxSize(kMinTrackWidth, kMinTrackHeight));
    CentreOnParent();
}

void CEventMemDlg::ReadDevice()
{
    CIHex& link = Link();
    // The progress window is destroyed on every return path below.
    auto* progress = new CIhexProgressDlg(link, this);
    progress->Create();
    progress->Show();
    auto say = [progress](auto id) { progress->SetText(LoadResString(id)); };

    PointerList pointerList{};
    link.Reset();
    link.SetAddressHigh(0);
    link.SetAddressLow(kEventMemoryBank);

    say(StrId::OpeningTheSerialInterface);
    // A failed open returns without Close, since nothing was opened.
    if (link.Open() != IHexResult::Ok) {
        m_doc.Prompt().Show(link.OpenErrorText(), kErrorBox);
        progress->Destroy();
        return;
    }
    say(StrId::StartingCommunication);
    int result = link.StartCommunication();
    if (result != IHexResult::Ok) {
        // Cancel in the progress window is no error of the device.
        if (result != IHexResult::Cancelled)
            m_doc.Prompt().Show(LoadResString(StrId::ErrorSendingSoc) + ":  " + link.ResultText(result),
                                kErrorBox);
        // Communication was never started here, so only Close is needed.
        link.Close();
        progress->Destroy();
        return;
    }
    say(StrId::TestingTheConnectedDevice);
    DeviceIdentifier identifier(link);
    const int checked = identifier.CheckDevice(pointerList);
    // Cancel is checked before the check result, so a cancelled probe shows no device message.
    if (link.IsCancelled()) {
        link.Close();
        progress->Destroy();
        return;
    }
    switch (checked) {
    case DeviceCheckResult::NoPointerList:
    case DeviceCheckResult::ProbeRefused:
    case DeviceCheckResult::NotRecognised:
        Message(m_doc.Prompt(), StrId::ReadingOutTheEventHinstoryIs);
        link.Close();
        progress->Destroy();
        return;
    case DeviceCheckResult::Bootloader:
        Message(m_doc.Prompt(), StrId::ToReadOutTheEventHistory);
        link.Close();
        progress->Destroy();
        return;
    // Any other check result goes on to identification and reading.
    default: break;
    }
    m_deviceInfo = identifier.IdentifyDevice(pointerList);
    m_deviceIdentified = true;

    say(StrId::ReadingStateMem);
    // The flag is set just above, so Begin always receives the device info at this point.
    m_trace->Begin(m_deviceIdentified ? &m_deviceInfo : nullptr);
    EreignisSpeicher memory;
    // After Cancel during the identification nothing more is read.
    EventMemoryReader::Result read;
    // The Cancelled preset keeps the final error message silent when reading is skipped.
    read.linkResult = IHexResult::Cancelled;
    if (!link.IsCancelled())
        read = EventMemoryReader::Read(link, pointerList, memory, m_trace.get(), say);
    // Results are looked at only after a successful read. If nothing was parsed, or the read
    // failed, the list keeps its earlier rows.
    if (read.linkResult == IHexResult::Ok) {
        if (read.damagedHeader)
            Message(m_doc.Prompt(), StrId::TheEventMemoryHeaderOfThe);
        else if (read.empty)
            Message(m_doc.Prompt(), StrId::ThereAreNoEventsInThe, Box::Ok | Box::IconInformation);
        else if (read.parsed)
            FillList(memory);
    }

    // The ending steps run after every read, whether it failed or not, once communication has
    // started.
    say(StrId::FinishingCommunication);
    link.EndCommunication();
    say(StrId::ClosingTheSerialInterface);
    link.Close();
    progress->Destroy();

    // Shown after the progress window is gone, and not for a cancel.
    if (read.linkResult != IHexResult::Ok && read.linkResult != IHexResult::Cancelled)
        Message(m_doc.Prompt(), StrId::ErrorReadingTheEventHistory);
}

void CEventMemDlg::RemoveRows()
{
    if (!m_list)
        return;
    // Removing index 0 until the count reaches zero empties the list from the front.
    while (m_list->GetCount() > 0)
        m_list->Remove(0);
}

void CEventMemDlg::FillList(const EreignisSpeicher& memory)
{
    wxListCtrl* ctrl = m_list->GetListCtrl();
    // Freezing spares a repaint for each removed row; the list is thawed again before new rows
    // arrive.
    if (ctrl)
        ctrl->Freeze();
    RemoveRows();
    if (ctrl)
        ctrl->Thaw();
    // Each row gets its own copy of the record and its position in the memory, which is shown as
    // position + 1.
    for (size_t i = 0; i < memory.GetEventCount(); ++i)
        m_list->Add(std::make_unique<EventWrapper>(m_doc, std::make_unique<EventRecord>(memory.GetEvent(i)),
                                                   static_cast<int>(i)));
    m_list->AutoSizeColumns(-1);
}

bool CEventMemDlg::OpenEventFile(const std::string& path)
{
    EreignisSpeicher memory;
    // A successful read replaces all rows. On any failure the list is left as it was.
    switch (EventFile::Read(path, memory)) {
    case EventFile::ReadResult::Ok: FillList(memory); return true;
    case EventFile::ReadResult::Invalid:
        Message(m_doc.Prompt(), StrId::ThisEventHistoryFileIsInvalid);
        return false;
    default: return false;  // file errors pass without a message
    }
}

bool CEventMemDlg::SaveEventFile(const std::string& path)
{
    // An empty list writes no file and reports false.
    if (!m_list || m_list->GetCount() == 0)
        return false;
    // Number order, whatever column the list was sorted by.
    m_list->Sort(2);
    m_list->Sort(0);
    // Rows without a record are left out of the file.
    std::vector<const EventRecord*> records;
    for (int i = 0; i < m_list->GetCount(); ++i)
        if (const EventWrapper* row = m_list->GetAt(i); row && row->GetRecord())
            records.push_back(row->GetRecord());
    try {
        EventFile::Write(path, records);
    } catch (const FileException&) {
        // On a file error no trace is copied.
        return false;
    }
    m_trace->CopyBeside(path);
    return true;
}

// Virtual, so a subclass can supply a path without showing a dialog.
bool CEventMemDlg::ChooseEventFile(bool save, std::string& path)
{
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxString(), wxString(), FileFilter(),
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    wxFileName name(dialog.GetPath());
    // The default extension, as the dialog would add it.
    if (save && !name.HasExt())
        name.SetExt(wxString(EventFile::kExtension + 1));
    path = ToNativePath(name.GetFullPath());
    return true;
}

void CEventMemDlg::OnOpen()
{
    // This runs even when the file dialog is then cancelled.
    m_trace->Forget();
    std::string path;
    if (ChooseEventFile(false, path))
        OpenEventFile(path);
}

void CEventMemDlg::OnSave()
{
    // With no rows, no file dialog opens.
    if (!m_list || m_list->GetCount() == 0)
        return;
    std::string path;
    if (ChooseEventFile(true, path))
        SaveEventFile(path);
}

void CEventMemDlg::OnPrint()
{
    CListViewPrint print;
    print.Print(FromCp1252(LoadResString(StrId::Kestrel3)), FromCp1252(LoadResString(StrId::EventFile)),
                wxString(), m_list->GetListCtrl());
}

void CEventMemDlg::ShowDetail(int row)
{
    // Nothing happens when there is no row at that index or the row has no record.
    const EventWrapper* wrapper = m_list ? m_list->GetAt(row) : nullptr;
    if (!wrapper || !wrapper->GetRecord())
        return;
    // The title suffix is column 0, the 1-based event number. The modal dialog only borrows the
    // record, and the row outlives it.
    CEventDisplayDlg detail(wrapper->GetRecord(), wrapper->CellText(0), this);
    detail.ShowModal();
}

void CEventMemDlg::RevealPrint()
{
    m_print->Show();
}

void CEventMemDlg::OnColumnClick(wxListEvent& event)
{
    // A negative column, from a click outside the headers, is ignored.
    if (event.GetColumn() >= 0)
        m_list->Sort(event.GetColumn());
}

void CEventMemDlg::OnItemActivated(wxListEvent&)
{
    // Opens the selected row, not necessarily the row carried by the event.
    ShowDetail(m_list->GetSelectedIndex());
}

void CEventMemDlg::OnCharHook(wxKeyEvent& event)
{
    // Alt+D in either case is handled here; all other keys go on through Skip.
    if (event.AltDown() && (event.GetKeyCode() == 'D' || event.GetKeyCode() == 'd')) {
        RevealPrint();
        return;
    }
    event.Skip();
}

void CEventMemDlg::OnSize(wxSizeEvent& event)
{
    // Skip lets the base handling of the size event run as well.
    m_resize.MoveControls(GetClientSize());
    event.Skip();
}

// Returns ShowModal's result. Close counts as the affirmative button.
int RunEventMemDialog(CKestrelDoc& doc, wxWindow* parent)
{
    CEventMemDlg dialog(doc, parent);
    return dialog.ShowModal();
}
