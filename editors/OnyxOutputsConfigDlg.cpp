#include "editors/OnyxOutputsConfigDlg.h"

#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "document/KestrelDoc.h"
#include "res/ResString.h"
#include "ui/ChildPropertyPage.h"
#include "ui/WxText.h"

COnyxOutputDlg::COnyxOutputDlg(wxWindow* parent, CKestrelDoc& doc, size_t outputIndex,
                               unsigned captionId, unsigned descriptionId)
    : OnyxPage(parent, doc), m_model(outputIndex), m_descriptionId(descriptionId)
{
    SetName(FromCp1252(LoadResString(captionId)));
    auto* all = new wxBoxSizer(wxVERTICAL);
    auto* logicRow = new wxBoxSizer(wxHORIZONTAL);
    logicRow->Add(new wxStaticText(this, wxID_ANY, "Logic:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_logic = new wxChoice(this, IDC_LOGIC);
    logicRow->Add(m_logic, 0);
    all->Add(logicRow, 0, wxALL, 4);
    all->Add(new wxStaticText(this, wxID_ANY, "Function:"), 0, wxLEFT | wxTOP, 4);
    // A check list keeps its checks from the start: no repair after showing.
    m_functions = new wxCheckListBox(this, IDC_FUNCTIONS, wxDefaultPosition, wxSize(-1, 150));
    all->Add(m_functions, 1, wxALL | wxEXPAND, 4);
    auto* outRow = new wxBoxSizer(wxHORIZONTAL);
    outRow->Add(new wxStaticText(this, wxID_ANY, "Output:"), 0, wxRIGHT, 4);
    m_description = new wxStaticText(this, IDC_DESCRIPTION, wxEmptyString);
    outRow->Add(m_description, 1);
    all->Add(outRow, 0, wxALL | wxEXPAND, 4);
    SetSizer(all);
}

void COnyxOutputDlg::OnInitPage()
{
    m_description->SetLabel(FromCp1252(LoadResString(m_descriptionId)));
    m_model.Load(m_doc.Data());
    m_logic->Clear();
    m_logic->Append("OR");
    m_logic->Append("AND");
    m_logic->SetSelection(m_model.ShownLogic() == OutputTabModel::kLogicAnd ? 1 : 0);
    m_functions->Clear();
    for (const auto& f : OutputTabModel::OfferedFunctions()) {
        const int item = m_functions->Append(FromCp1252(LoadResString(f.textId)));
        m_functions->Check(static_cast<unsigned>(item), (m_model.StoredValue() & f.mask) != 0);
    }
}

void COnyxOutputDlg::OnOK()
{
    if (!IsInitialised())
        return;
    const int sel = m_logic->GetSelection();
    const uint8_t logic = sel == 0 ? OutputTabModel::kLogicOr
                          : sel == 1 ? OutputTabModel::kLogicAnd
                                     : 0;
    uint32_t mask = 0;
    const auto& functions = OutputTabModel::OfferedFunctions();
    for (unsigned i = 0; i < m_functions->GetCount() && i < functions.size(); ++i)
        if (m_functions->IsChecked(i))
            mask |= functions[i].mask;
    if (m_model.Apply(m_doc.Data(), logic, mask))
        m_doc.SetModifiedFlag(true);
}

COnyxOutputsConfigDlg::COnyxOutputsConfigDlg(wxWindow* parent, CKestrelDoc& doc) : OnyxPage(parent, doc)
{
    m_model.Load(doc.Data());

    auto* all = new wxBoxSizer(wxVERTICAL);
    m_useForRt = new wxRadioButton(this, IDC_USE_FOR_RT, "Use Outputs and Inputs for redundant RT",
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    all->Add(m_useForRt, 0, wxALL, 4);
    m_connection = new wxChoice(this, IDC_CONNECTION);
    all->Add(m_connection, 0, wxLEFT | wxEXPAND, 24);
    m_connectionText = new wxStaticText(this, IDC_CONNECTION_TEXT, wxEmptyString, wxDefaultPosition,
                                        wxSize(-1, 48));
    all->Add(m_connectionText, 0, wxLEFT | wxTOP | wxEXPAND, 24);
    m_free = new wxRadioButton(this, IDC_FREE_USAGE, "Free usage of Outputs");
    all->Add(m_free, 0, wxALL, 4);

    auto* frame = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    frame->GetStaticBox()->SetId(IDC_FRAME);
    // The nested sheet with one tab per output fills the frame.
    m_child = new CChildPropertyPage(frame->GetStaticBox(), kChildTemplate,
                                     FromCp1252(LoadResString(StrId::Outputs)));
    for (int i = 0; i < 3; ++i) {
        m_child->AddChildPage(
            [this, i](wxWindow* sheet) {
                return new COnyxOutputDlg(sheet, m_doc, static_cast<size_t>(i), kTabCaptions[i],
                                          kTabDescriptions[i]);
            },
            FromCp1252(LoadResString(kTabCaptions[i])));
    }
    m_child->SetMinSize(wxSize(360, 260));
    frame->Add(m_child, 1, wxALL | wxEXPAND, 4);
    all->Add(frame, 1, wxALL | wxEXPAND, 4);
    SetSizer(all);

    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateEnabling(); }, IDC_USE_FOR_RT);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateEnabling(); }, IDC_FREE_USAGE);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateDescription(); }, IDC_CONNECTION);
}

void COnyxOutputsConfigDlg::OnInitPage()
{
    const uint8_t stored = m_model.StoredByte();
    (OutputsConfigModel::RadioOf(stored) == OutputsConfigModel::UseForRt ? m_useForRt : m_free)->SetValue(true);
    Layout();
    m_child->InitPage();
    if (wxNotebook* tabs = m_child->GetNestedSheet())
        TrackPageActivation(tabs);
    m_connection->Clear();
    for (unsigned id : OutputsConfigModel::kComboTextIds)
        m_connection->Append(FromCp1252(LoadResString(id)));
    m_connection->SetSelection(OutputsConfigModel::ComboOf(stored));
    UpdateEnabling();
    UpdateDescription();
}

int COnyxOutputsConfigDlg::GetRadio() const
{
    return m_useForRt->GetValue() ? OutputsConfigModel::UseForRt : OutputsConfigModel::FreeUsage;
}

int COnyxOutputsConfigDlg::GetCombo() const
{
    return m_connection->GetSelection();
}

COnyxOutputDlg* COnyxOutputsConfigDlg::GetTab(int index) const
{
    wxNotebook* tabs = m_child->GetNestedSheet();
    if (tabs == nullptr || index < 0 || static_cast<size_t>(index) >= tabs->GetPageCount())
        return nullptr;
    return dynamic_cast<COnyxOutputDlg*>(tabs->GetPage(static_cast<size_t>(index)));
}

void COnyxOutputsConfigDlg::UpdateEnabling()
{
    const bool free = GetRadio() == OutputsConfigModel::FreeUsage;
    m_child->Enable(free);
    m_connection->Enable(!free);
    m_connectionText->Enable(!free);
}

void COnyxOutputsConfigDlg::UpdateDescription()
{
    const int combo = GetCombo();
    if (combo >= 0 && combo < 3)
        m_connectionText->SetLabel(FromCp1252(LoadResString(OutputsConfigModel::kDescriptionIds[combo])));
    m_connectionText->Wrap(m_connection->GetSize().x > 50 ? m_connection->GetSize().x : 320);
}

bool COnyxOutputsConfigDlg::Validate()
{
    return !IsInitialised() || m_child->Validate();
}

bool COnyxOutputsConfigDlg::TransferDataFromWindow()
{
    return !IsInitialised() || m_child->TransferDataFromWindow();
}

void COnyxOutputsConfigDlg::OnOK()
{
    if (!IsInitialised())
        return;
    // The tabs write the outputs section first.
    m_child->OnOK();
    if (m_model.Apply(m_doc.Data(), GetRadio(), GetCombo()))
        m_doc.SetModifiedFlag(true);
}

void COnyxOutputsConfigDlg::OnCancel()
{
    if (IsInitialised())
        m_child->OnCancel();
}
