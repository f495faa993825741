/*
 * A modal dialog for editing the document's comment in a multiline edit. TransferDataToWindow
 * turns the stored comment into edit text through CommentModel and records what the edit then
 * shows. TransferDataFromWindow writes the text back only when the edit differs from that record.
 * The context menu and the "<< date time" button both send their picks through OnMenu to
 * RunMenuCommand, which either runs an edit command or inserts a date/time text at the caret.
 * OnChar limits typing per line through CommentModel::AcceptsTypedChar, and OnText cuts the whole
 * text to CommentModel::MaxLength.
 */
#include "editors/KommentarDlg.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "document/KestrelDoc.h"
#include "editors/LocalTime.h"
#include "editors/model/CommentModel.h"
#include "res/CommandIds.h"
#include "ui/Cp1252TextValidator.h"
#include "ui/WxText.h"

namespace {

// The ids that RunMenuCommand accepts as date/time insertions. The command of a pick is looked up
// in this list.
constexpr int kDateTimeCommands[] = {Cmd::CommentDateTime, Cmd::CommentTimeDate, Cmd::CommentDateOnly,
                                     Cmd::CommentTimeOnly};

// The caller owns the returned menu. CreateControls calls this twice: one copy becomes the context
// menu's submenu and the other is the button's own popup.
wxMenu* NewDateTimeMenu()
{
    auto* menu = new wxMenu;
    menu->Append(Cmd::WxId(Cmd::CommentDateTime), "Date  time");
    menu->Append(Cmd::WxId(Cmd::CommentTimeDate), "Time  date");
    menu->Append(Cmd::WxId(Cmd::CommentDateOnly), "Date only");
    menu->Append(Cmd::WxId(Cmd::CommentTimeOnly), "Time only");
    return menu;
}

}

// CreateControls must run before the bindings, because m_edit is null until then. wxEVT_MENU is
// bound without an id, so every menu pick reaches OnMenu.
CKommentarDlg::CKommentarDlg(CKestrelDoc& doc, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "Edit FAT comment"), m_doc(doc)
{
    CreateControls();
    Bind(wxEVT_CONTEXT_MENU, &CKommentarDlg::OnContextMenu, this);
    Bind(wxEVT_BUTTON, &CKommentarDlg::OnDateTimeButton, this, IdDateTime);
    Bind(wxEVT_MENU, &CKommentarDlg::OnMenu, this);
    // Bound on the edit itself, so each character is seen before the control inserts it. A handler
    // that does not skip drops the key.
    m_edit->Bind(wxEVT_CHAR, &CKommentarDlg::OnChar, this);
    Bind(wxEVT_TEXT, &CKommentarDlg::OnText, this, IdComment);
}

CKommentarDlg::~CKommentarDlg() = default;

void CKommentarDlg::CreateControls()
{
    // The validator binds the edit to m_text, so the base TransferDataToWindow and
    // TransferDataFromWindow calls move the text between the two.
    m_edit = new wxTextCtrl(this, IdComment, wxEmptyString, wxDefaultPosition, wxSize(560, 320),
                            wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL | wxVSCROLL,
                            Cp1252TextValidator(&m_text));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_dateTimeButton = new wxButton(this, IdDateTime, "<< date time");
    buttons->Add(m_dateTimeButton, 0, wxALL, 4);
    buttons->AddStretchSpacer();
    buttons->Add(CreateOkCancelHelp());
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(m_edit, 1, wxEXPAND | wxALL, 6);
    all->Add(buttons, 0, wxEXPAND | wxALL, 2);
    FitToSizer(all);

    // The raw pointer stays valid because AppendSubMenu below hands the menu to m_menu, which then
    // owns it.
    m_dateTimeMenu = NewDateTimeMenu();
    m_buttonMenu.reset(NewDateTimeMenu());
    m_menu = std::make_unique<wxMenu>();
    m_menu->Append(wxID_UNDO, "&Undo");
    m_menu->AppendSeparator();
    m_menu->Append(wxID_CUT, "&Cut");
    m_menu->Append(wxID_COPY, "&Copy");
    m_menu->Append(wxID_PASTE, "&Paste");
    m_menu->Append(wxID_CLEAR, "&Clear");
    m_menu->AppendSeparator();
    m_menu->AppendSubMenu(m_dateTimeMenu, "&Insert date time");
    m_menu->AppendSeparator();
    m_menu->Append(wxID_SELECTALL, "&Select all");
}

// m_text must be set before the base transfer so the validator shows it. m_shown is read after it,
// so it holds the text exactly as the control shows it.
bool CKommentarDlg::TransferDataToWindow()
{
    m_text = CommentModel::ToEditText(*m_doc.Data().GetCommentPtr());
    const bool shown = KestrelDialog::TransferDataToWindow();
    m_shown = m_edit->GetValue();
    return shown;
}

void CKommentarDlg::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint pos = event.GetPosition();
    // A context menu opened from the keyboard carries wxDefaultPosition. Passed on unchanged, it
    // makes PopupMenu use the mouse position; any other point is converted from screen to client
    // coordinates.
    pos = pos == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(pos);
    PopupMenu(m_menu.get(), pos);
}

// The button's position is relative to the dialog, so the menu opens at the button's top-left
// corner.
void CKommentarDlg::OnDateTimeButton(wxCommandEvent&)
{
    // Its picks reach OnMenu as those of the context menu do.
    PopupMenu(m_buttonMenu.get(), m_dateTimeButton->GetPosition());
}

void CKommentarDlg::OnMenu(wxCommandEvent& event)
{
    RunMenuCommand(event.GetId());
}

// The edit commands are handled directly. Any other id is mapped back with CmdFromWx and acts only
// when it is one of kDateTimeCommands; all remaining ids do nothing.
void CKommentarDlg::RunMenuCommand(int id)
{
    switch (id) {
    case wxID_UNDO: m_edit->Undo(); return;
    case wxID_CUT: m_edit->Cut(); return;
    case wxID_COPY: m_edit->Copy(); return;
    case wxID_PASTE: m_edit->Paste(); return;
    case wxID_CLEAR: {
        long from = 0, to = 0;
        m_edit->GetSelection(&from, &to);
        // Clear removes only the selection; with no selection nothing is removed.
        if (from != to)
            m_edit->Remove(from, to);
        return;
    }
    case wxID_SELECTALL:
        // Passing (-1, -1) selects the whole text; ShowPosition then scrolls to the caret.
        m_edit->SetSelection(-1, -1);
        m_edit->ShowPosition(m_edit->GetInsertionPoint());
        return;
    default: break;
    }
    const int command = Cmd::CmdFromWx(id);
    // The text for the current local time goes through FromCp1252 before it is written at the
    // caret.
    for (int c : kDateTimeCommands)
        if (c == command)
            m_edit->WriteText(FromCp1252(CommentModel::DateTimeText(command, LocalTimeNow())));
}

// Uses the length of the caret's line. When the caret position cannot be mapped to a line, the key
// is accepted, and a negative length counts as 0.
bool CKommentarDlg::AcceptsTypedChar(int key) const
{
    long column = 0, line = 0;
    if (!m_edit->PositionToXY(m_edit->GetInsertionPoint(), &column, &line))
        return true;
    const int length = m_edit->GetLineLength(line);
    return CommentModel::AcceptsTypedChar(key, length < 0 ? 0 : static_cast<size_t>(length));
}

void CKommentarDlg::OnChar(wxKeyEvent& event)
{
    // Only characters that go into the text count; Enter, Backspace and the
    // keys that move the caret always pass.
    const int key = static_cast<int>(event.GetUnicodeKey());
    // Codes below 32 (Enter 13, Backspace 8), WXK_NONE for keys that give no character, and
    // WXK_DELETE are not counted as typed. 'a' (97) is checked against the line length; Enter (13)
    // always passes.
    const bool typed = key != WXK_NONE && key >= 32 && key != WXK_DELETE;
    // Keys with a modifier, such as Ctrl+V, pass unchecked. Returning without Skip swallows the
    // key.
    if (typed && !event.HasAnyModifiers() && !AcceptsTypedChar(key))
        return;
    event.Skip();
}

void CKommentarDlg::OnText(wxCommandEvent&)
{
    // GetLastPosition is a cheap first test before the full string is read. ChangeValue sends no
    // wxEVT_TEXT, so the cut does not call this handler again.
    if (m_edit->GetLastPosition() > static_cast<long>(CommentModel::MaxLength)) {
        const wxString text = m_edit->GetValue();
        if (text.length() > CommentModel::MaxLength)
            m_edit->ChangeValue(text.Left(CommentModel::MaxLength));
    }
}

// The base call runs the validator into m_text first. When it fails, false keeps the dialog open.
bool CKommentarDlg::TransferDataFromWindow()
{
    if (!KestrelDialog::TransferDataFromWindow())
        return false;
    // Nothing typed: the stored comment keeps its own form (its closing
    // empty line, for one, would otherwise get a blank).
    if (m_edit->GetValue() == m_shown)
        return true;
    const std::string text = CommentModel::FromEditText(m_text);
    // The document is marked modified only when Commit reports a change.
    if (CommentModel::Commit(m_doc.Data(), text))
        m_doc.SetModifiedFlag(true);
    return true;
}

// The dialog lives on the stack for the modal run; the caller gets ShowModal's result.
int RunCommentDialog(CKestrelDoc& doc, wxWindow* parent)
{
    CKommentarDlg dlg(doc, parent);
    return dlg.ShowModal();
}
