#include "editors/TextDisplayDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

int LineStart(const DlgInfo* info)
{
    return info == nullptr ? 10 : std::clamp<int>(info->Line1TextStart, 1, 21);
}

void Setup(wxTextCtrl* edit, const wxFont& font, int limit)
{
    // Called before Create, the edits are still null and are skipped.
    if (edit == nullptr)
        return;
    edit->SetFont(font);
    edit->SetMaxLength(static_cast<unsigned long>(std::max(limit, 0)));
    // Wide enough for its characters in the fixed-width font.
    const int width = edit->GetTextExtent(wxString('W', std::max(limit, 1))).x + 12;
    edit->SetMinSize(wxSize(width, -1));
}

}  // namespace

TextDisplayDlgBase::TextDisplayDlgBase(ITextDisplayHost* host, wxWindow* parent)
    : ITextDisplayDlg(host), m_parentWindow(parent)
{
}

bool TextDisplayDlgBase::Create()
{
    if (!wxPanel::Create(m_parentWindow, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL))
        return false;
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    // The controls are children of the static box rather than of the panel.
    wxWindow* boxParent = box->GetStaticBox();

    auto* labels = new wxBoxSizer(wxHORIZONTAL);
    auto* zoneDetLabel = new wxStaticText(boxParent, wxID_ANY, "Zone/Det");
    auto* textLabel = new wxStaticText(boxParent, wxID_ANY, IsThreeLine() ? "Code" : "Text");
    m_zoneDet = new wxTextCtrl(boxParent, TextDisplayId::ZoneDetEdit, wxString(), wxDefaultPosition,
                               wxDefaultSize, IsThreeLine() ? wxTE_READONLY : 0);
    m_line1 = new wxTextCtrl(boxParent, TextDisplayId::Line1Edit);
    m_line2 = new wxTextCtrl(boxParent, TextDisplayId::Line2Edit);
    m_zoneDetCheck = new wxCheckBox(boxParent, TextDisplayId::ZoneDetCheck, "Z/D >>");

    auto* line1 = new wxBoxSizer(wxHORIZONTAL);
    line1->Add(m_zoneDet, 0, wxRIGHT, 2);
    if (IsThreeLine()) {
        // Line 1 of the three-line display is written by the device; the
        // edit beside the zone/detector part is never filled.
        line1->Add(
            new wxTextCtrl(boxParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY),
            1);
        // The check box is still added to the sizer below; hidden, it takes no space there.
        m_zoneDetCheck->Hide();
        labels->Add(zoneDetLabel, 1);
    } else {
        line1->Add(m_line1, 1);
        labels->Add(zoneDetLabel, 0, wxRIGHT, 8);
        labels->Add(textLabel, 1);
    }
    box->Add(labels, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    box->Add(line1, 0, wxEXPAND | wxALL, 2);
    if (IsThreeLine()) {
        box->Add(textLabel, 0, wxLEFT, 4);
        box->Add(m_line1, 0, wxEXPAND | wxALL, 2);
    }
    box->Add(m_line2, 0, wxEXPAND | wxALL, 2);
    box->Add(m_zoneDetCheck, 0, wxALL, 2);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(box, 1, wxEXPAND);
    SetSizer(top);

    // wxEVT_TEXT also comes from SetValue, so the host hears programmatic changes too, though not
    // those made with ChangeValue.
    m_zoneDet->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_host->OnAddressPartChange(); });
    m_line1->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_host->OnLine1TextChange(); });
    m_line2->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_host->OnLine2Change(); });
    m_line1->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        // Skip lets the default focus handling run as well as the host's.
        e.Skip();
        m_host->OnLine1TextKillFocus();
    });
    m_zoneDet->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        m_host->OnAddressPartSetFocus();
    });
    m_zoneDetCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_host->OnAddressEditToggle(); });
    // All four controls send their key-down events to OnKeyDown.
    for (wxWindow* w : {static_cast<wxWindow*>(m_zoneDet), static_cast<wxWindow*>(m_line1),
                        static_cast<wxWindow*>(m_line2), static_cast<wxWindow*>(m_zoneDetCheck)})
        w->Bind(wxEVT_KEY_DOWN, &TextDisplayDlgBase::OnKeyDown, this);
    return true;
}

void TextDisplayDlgBase::OnKeyDown(wxKeyEvent& event)
{
    // The usual key handling goes on unless the host took the key (Up and
    // Down in an edit move the editor's selection).
    auto* target = dynamic_cast<wxWindow*>(event.GetEventObject());
    const int key = event.GetKeyCode();
    // The host sees every key before the decision below; the key code is cut to 16 bits.
    m_host->OnDisplayKeyDown(target, m_zoneDet, static_cast<uint16_t>(key), event.GetRawKeyFlags());
    const bool inEdit = target == m_zoneDet || target == m_line1 || target == m_line2;
    // Up and Down in one of the three edits are not skipped, so the edit does not also move its
    // caret; any other key, and any key on the check box, goes on as usual.
    if (!(inEdit && (key == WXK_UP || key == WXK_DOWN)))
        event.Skip();
}

bool TextDisplayDlgBase::Destroy()
{
    return wxPanel::Destroy();
}

void TextDisplayDlgBase::ShowImportButton(bool show)
{
    // Does nothing while there is no import button.
    if (m_importButton != nullptr)
        m_importButton->Show(show);
}

wxWindow* TextDisplayDlgBase::GetItem(int id)
{
    switch (id) {
    case TextDisplayId::ZoneDetCheck: return m_zoneDetCheck;
    case TextDisplayId::ZoneDetEdit: return m_zoneDet;
    case TextDisplayId::Line1Edit: return m_line1;
    case TextDisplayId::Line2Edit: return m_line2;
    case TextDisplayId::ImportButton: return m_importButton;
    // Any other id, including an unknown one, gives null.
    default: return nullptr;
    }
}

void CTextDisplayNormalDlg::SetupEdits(const DlgInfo* info, const wxFont& font)
{
    const int start = LineStart(info);
    Setup(m_line1, font, 21 - start);
    Setup(m_line2, font, 20);
    Setup(m_zoneDet, font, start - 1);
    Layout();
}

int CTextDisplayNormalDlg::GetLine1TextLength(const DlgInfo* info)
{
    return 21 - LineStart(info);
}

int CTextDisplayNormalDlg::GetAddressPartLength(const DlgInfo* info)
{
    return LineStart(info) - 1;
}

void CTextDisplay3Z2Fat::SetupEdits(const DlgInfo* info, const wxFont& font)
{
    // Both text lines hold a full 20 characters here, whatever the start.
    Setup(m_line1, font, 20);
    Setup(m_line2, font, 20);
    // The read-only zone/detector edit is still sized to start - 1 characters.
    Setup(m_zoneDet, font, LineStart(info) - 1);
    Layout();
}

int CTextDisplay3Z2Fat::GetLine1TextLength(const DlgInfo*)
{
    return 20;
}

int CTextDisplay3Z2Fat::GetAddressPartLength(const DlgInfo*)
{
    // The zone/detector part is never typed on this display, so it takes no characters.
    return 0;
}
