/*
 * Implements the shared dialog base. Opening centres the dialog on its opener and keeps it on that
 * display. The button helpers build the stock OK, Cancel, Close and Help buttons with at most one
 * default, and the Help button posts the program's help command to the main window. RefuseField
 * reports a bad entry and puts the focus back on it, and EndRun finishes a dialog whether it runs
 * modal or not.
 */
#include "ui/KestrelDialog.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "res/CommandIds.h"
#include "ui/PopupMenuHook.h"

KestrelDialog::KestrelDialog()
{
    // Bound in the default constructor, which the other constructor delegates to, so both ways of
    // creating the dialog get the Help handler.
    Bind(wxEVT_BUTTON, &KestrelDialog::OnHelpButton, this, wxID_HELP);
}

KestrelDialog::KestrelDialog(wxWindow* parent, wxWindowID id, const wxString& title, long style)
    : KestrelDialog()
{
    Create(parent, id, title, style);
}

bool KestrelDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, long style)
{
    return wxDialog::Create(parent, id, title, wxDefaultPosition, wxDefaultSize, style);
}

bool KestrelDialog::Show(bool show)
{
    // Hiding, or showing a dialog that is already visible, goes straight to wxDialog without
    // moving it.
    if (!show || IsShown())
        return wxDialog::Show(show);
    CentreOnOpener();
    const wxSize placed = GetSize();
    const bool shown = wxDialog::Show(true);
    // The display may give the dialog its final size only as it shows it
    // (GTK applies a control's own font then, and its height grows): it is
    // centred once more at that size.
    if (GetSize() != placed)
        CentreOnOpener();
    return shown;
}

void KestrelDialog::CentreOnOpener()
{
    // The window that opens it is the top-level window of its parent (a
    // dialog may be given a control of that window as parent).
    wxWindow* opener = GetParent() != nullptr ? wxGetTopLevelParent(GetParent()) : nullptr;
    const wxRect area = wxDisplay(opener != nullptr ? opener : this).GetClientArea();
    wxRect onto = opener != nullptr ? opener->GetScreenRect() : area;
    // An opener lying wholly off the display's client area is ignored, and the dialog centres on
    // the area itself.
    if (!onto.Intersects(area))
        onto = area;
    wxRect placed = GetRect().CentreIn(onto);
    // Wholly on the display where it fits, else its title bar at the top left.
    placed.x = std::max(area.x, std::min(placed.x, area.GetRight() + 1 - placed.width));
    placed.y = std::max(area.y, std::min(placed.y, area.GetBottom() + 1 - placed.height));
    Move(placed.GetPosition());
}

void KestrelDialog::RefuseField(wxWindow* field, const wxString& message)
{
    wxWindow* top = field != nullptr ? wxGetTopLevelParent(field) : nullptr;
    wxMessageBox(message, top != nullptr ? top->GetLabel() : wxString(), wxOK | wxICON_EXCLAMATION, top);
    if (field == nullptr)
        return;
    field->SetFocus();
    if (auto* text = dynamic_cast<wxTextCtrl*>(field))
        text->SelectAll();
    else if (auto* combo = dynamic_cast<wxComboBox*>(field))
        combo->SelectAll();
}

void KestrelDialog::RequestProgramHelp()
{
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!top)
        return;
    // Posted rather than sent, so the help command runs later from the event loop, after this
    // handler returns.
    wxCommandEvent event(wxEVT_MENU, Cmd::WxId(Cmd::HelpF1));
    wxPostEvent(top->GetEventHandler(), event);
}

std::vector<wxButton*> KestrelDialog::CreateButtons(long buttons, std::initializer_list<ButtonLabel> labels)
{
    static const struct {
        long flag;
        wxWindowID id;
        const char* label;
    } kButtons[] = {{wxOK, wxID_OK, "OK"},
                    {wxCANCEL, wxID_CANCEL, "Cancel"},
                    {wxCLOSE, wxID_CLOSE, "Close"},
                    {wxHELP, wxID_HELP, "Help"}};
    std::vector<wxButton*> made;
    // wxNO_DEFAULT makes this start as true, so no button becomes the default.
    bool hasDefault = (buttons & wxNO_DEFAULT) != 0;
    for (const auto& b : kButtons) {
        if ((buttons & b.flag) == 0)
            continue;
        wxString label = b.label;
        // If `labels` names the same id twice, the later entry wins, because the loop keeps
        // overwriting.
        for (const ButtonLabel& own : labels)
            if (own.id == b.id)
                label = own.label;
        auto* button = new wxButton(this, b.id, label);
        // Example: wxCLOSE | wxHELP makes Close the default, while wxOK | wxCLOSE makes only OK
        // the default, because OK comes first in the table.
        if (!hasDefault && (b.id == wxID_OK || b.id == wxID_CLOSE)) {
            button->SetDefault();
            hasDefault = true;
        }
        made.push_back(button);
    }
    return made;
}

wxSizer* KestrelDialog::CreateButtonRow(long buttons, std::initializer_list<ButtonLabel> labels)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* button : CreateButtons(buttons, labels))
        row->Add(button, 0, wxALL, 4);
    return row;
}

void KestrelDialog::FitToSizer(wxSizer* sizer)
{
    SetSizerAndFit(sizer);
}

void KestrelDialog::FitWithButtons(wxSizer* content, long buttons, std::initializer_list<ButtonLabel> labels)
{
    content->Add(CreateButtonRow(buttons, labels), 0, wxALIGN_RIGHT | wxALL, 4);
    FitToSizer(content);
}

bool KestrelDialog::DoPopupMenu(wxMenu* menu, int x, int y)
{
    PopupMenuHook* hook = PopupMenuHook::Installed();
    if (hook == nullptr || menu == nullptr)
        return wxDialog::DoPopupMenu(menu, x, y);
    AnswerPopupMenu(*hook, this, *menu);
    return true;
}

void KestrelDialog::OnHelpButton(wxCommandEvent&)
{
    RequestProgramHelp();
}

void EndRun(wxDialog& dialog, int code)
{
    // A modeless dialog is hidden, not destroyed, so the caller can still read the return code
    // afterwards.
    if (dialog.IsModal()) {
        dialog.EndModal(code);
    } else {
        dialog.SetReturnCode(code);
        dialog.Hide();
    }
}
