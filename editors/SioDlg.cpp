/*
 * One page of the System Onyx sheet, holding six choice lists laid out as label and list rows from
 * kLists. The constructor binds each list through a validator to the model's selection for that
 * list. OnInitPage fills the items, loads the model from the document and shows its selections. A
 * protocol change reads every list into the model, lets the model react, and shows the result
 * again. ApplyModel writes the model into the data.
 */
#include "editors/SioDlg.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

#include "document/KestrelDoc.h"
#include "ui/WxText.h"

namespace {

struct ListControl {
    SioPageModel::List list;
    int id;
    const char* label;
};
// The array order is the display order; m_lists is indexed by the List value, not by the array
// position.
constexpr ListControl kLists[] = {
    {SioPageModel::Protocol, CSioDlg::IdProtocol, "Protocol"},
    {SioPageModel::Port, CSioDlg::IdPort, "SIO"},
    {SioPageModel::Baud, CSioDlg::IdBaud, "Baud rate"},
    {SioPageModel::Parity, CSioDlg::IdParity, "Parity"},
    {SioPageModel::DataBits, CSioDlg::IdDataBits, "Databits"},
    {SioPageModel::StopBits, CSioDlg::IdStopBits, "Stopbits"},
};

}

CSioDlg::CSioDlg(wxWindow* parent, CKestrelDoc& doc) : OnyxPage(parent, doc)
{
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    for (const ListControl& c : kLists) {
        grid->Add(new wxStaticText(this, wxID_ANY, c.label), 0, wxALIGN_CENTER_VERTICAL);
        m_lists[c.list] = new wxChoice(this, c.id, wxDefaultPosition, wxSize(180, -1));
        // The validator reads and writes the model's selection for this list, so the lists and
        // m_model move together on every transfer.
        m_lists[c.list]->SetValidator(wxGenericValidator(m_model.SelectionOf(c.list)));
        grid->Add(m_lists[c.list], 0);
    }
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(grid, 0, wxALL, 8);
    SetSizer(all);
    m_lists[SioPageModel::Protocol]->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ProtocolChanged(); });
}

void CSioDlg::OnInitPage()
{
    for (const ListControl& c : kLists) {
        wxChoice* choice = m_lists[c.list];
        // Clearing first makes a repeated OnInitPage rebuild the items instead of appending them
        // twice.
        choice->Clear();
        for (const auto& item : SioPageModel::Items(c.list))
            choice->Append(FromCp1252(item.text));
    }
    m_model.Load(m_doc.Data());
    TransferDataToWindow();
}

void CSioDlg::ProtocolChanged()
{
    // Choice events that arrive before the page is initialised are ignored, since the lists and
    // the model are not filled yet.
    if (!IsInitialised())
        return;
    TransferDataFromWindow();
    m_model.ProtocolChanged();
    TransferDataToWindow();
}

bool CSioDlg::ApplyModel(DatenInterface& data)
{
    return m_model.Apply(data);
}
