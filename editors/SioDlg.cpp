#include "editors/SioDlg.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/KestrelDoc.h"
#include "ui/WxText.h"

namespace {

struct ListControl {
    SioPageModel::List list;
    int id;
    const char* label;
};
constexpr ListControl kLists[] = {
    {SioPageModel::Protocol, CSioDlg::IDC_PROTOCOL, "Protocol"},
    {SioPageModel::Port, CSioDlg::IDC_PORT, "SIO"},
    {SioPageModel::Baud, CSioDlg::IDC_BAUD, "Baud rate"},
    {SioPageModel::Parity, CSioDlg::IDC_PARITY, "Parity"},
    {SioPageModel::DataBits, CSioDlg::IDC_DATA_BITS, "Databits"},
    {SioPageModel::StopBits, CSioDlg::IDC_STOP_BITS, "Stopbits"},
};

}

CSioDlg::CSioDlg(wxWindow* parent, CKestrelDoc& doc) : OnyxPage(parent, doc)
{
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    for (const ListControl& c : kLists) {
        grid->Add(new wxStaticText(this, wxID_ANY, c.label), 0, wxALIGN_CENTER_VERTICAL);
        m_lists[c.list] = new wxChoice(this, c.id, wxDefaultPosition, wxSize(180, -1));
        grid->Add(m_lists[c.list], 0);
    }
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(grid, 0, wxALL, 8);
    SetSizer(all);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ProtocolChanged(); }, IDC_PROTOCOL);
}

void CSioDlg::OnInitPage()
{
    for (const ListControl& c : kLists) {
        wxChoice* choice = m_lists[c.list];
        choice->Clear();
        for (const auto& item : SioPageModel::Items(c.list))
            choice->Append(FromCp1252(item.text));
    }
    m_model.Load(m_doc.Data());
    ShowControls();
}

void CSioDlg::ReadControls()
{
    for (const ListControl& c : kLists)
        m_model.Select(c.list, m_lists[c.list]->GetSelection());
}

void CSioDlg::ShowControls()
{
    for (const ListControl& c : kLists)
        m_lists[c.list]->SetSelection(m_model.Selection(c.list));
}

void CSioDlg::ProtocolChanged()
{
    if (!IsInitialised())
        return;
    ReadControls();
    m_model.ProtocolChanged();
    ShowControls();
}

void CSioDlg::OnOK()
{
    if (!IsInitialised())
        return;
    ReadControls();
    if (m_model.Apply(m_doc.Data()))
        m_doc.SetModifiedFlag(true);
}
