/*
 * Builds the "Outputs" page and the tabs of its nested sheet. The outer page reads the stored byte
 * at construction and shows it as a radio pair (redundant RT or free usage) plus a connection
 * choice; free usage enables the nested sheet and disables the connection controls. Each tab is
 * built by a factory of the nested sheet and loads its own output's logic and function mask the
 * first time it is activated. On apply, every shown tab writes its output first, then the outer
 * model writes the radio and connection values.
 */
#include "editors/OnyxOutputsConfigDlg.h"

#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

#include "document/KestrelDoc.h"
#include "res/ResString.h"
#include "ui/ChildPropertyPage.h"
#include "ui/RadioValueValidator.h"
#include "ui/WxText.h"

COnyxOutputDlg::COnyxOutputDlg(wxWindow* parent, CKestrelDoc& doc, size_t outputIndex, StrId caption,
                               StrId description)
    : OnyxPage(parent, doc), m_model(outputIndex), m_description(description)
{
    SetName(FromCp1252(LoadResString(caption)));
    auto* all = new wxBoxSizer(wxVERTICAL);
    auto* logicRow = new wxBoxSizer(wxHORIZONTAL);
    logicRow->Add(new wxStaticText(this, wxID_ANY, "Logic:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_logic = new wxChoice(this, wxID_ANY);
    // The choice's selection and m_logicItem meet only through TransferDataToWindow and
    // TransferDataFromWindow.
    m_logic->SetValidator(wxGenericValidator(&m_logicItem));
    logicRow->Add(m_logic, 0);
    all->Add(logicRow, 0, wxALL, 4);
    all->Add(new wxStaticText(this, wxID_ANY, "Function:"), 0, wxLEFT | wxTOP, 4);
    // A check list keeps its checks from the start: no repair after showing.
    m_functions = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 150));
    // The check list and m_checkedFunctions exchange the indices of checked items, not masks.
    m_functions->SetValidator(wxGenericValidator(&m_checkedFunctions));
    all->Add(m_functions, 1, wxALL | wxEXPAND, 4);
    auto* outRow = new wxBoxSizer(wxHORIZONTAL);
    outRow->Add(new wxStaticText(this, wxID_ANY, "Output:"), 0, wxRIGHT, 4);
    m_descriptionText = new wxStaticText(this, wxID_ANY, wxEmptyString);
    outRow->Add(m_descriptionText, 1);
    all->Add(outRow, 0, wxALL | wxEXPAND, 4);
    SetSizer(all);
}

void COnyxOutputDlg::OnInitPage()
{
    m_descriptionText->SetLabel(FromCp1252(LoadResString(m_description)));
    // The document is read here rather than in the constructor, so a tab that is never shown reads
    // nothing and, through OnyxPage::Apply, writes nothing.
    m_model.Load(m_doc.Data());
    m_logic->Clear();
    m_logic->Append("OR");
    m_logic->Append("AND");
    // Any stored logic other than AND is shown as "OR" (item 0).
    m_logicItem = m_model.ShownLogic() == OutputTabModel::kLogicAnd ? 1 : 0;
    m_functions->Clear();
    m_checkedFunctions.clear();
    // Items are appended in OfferedFunctions order, so an item index is also an index into that
    // list; ApplyModel relies on this. For example, if the stored value has the masks of functions
    // 0 and 2 set, items 0 and 2 are checked.
    for (const auto& f : OutputTabModel::OfferedFunctions()) {
        const int item = m_functions->Append(FromCp1252(LoadResString(f.textId)));
        if ((m_model.StoredValue() & f.mask) != 0)
            m_checkedFunctions.push_back(item);
    }
    // Activate sets the initialised flag before calling OnInitPage, so this transfer passes
    // OnyxPage's guard.
    TransferDataToWindow();
}

bool COnyxOutputDlg::ApplyModel(DatenInterface& data)
{
    // Any other item, such as -1 when nothing is selected, gives a logic of 0.
    const uint8_t logic = m_logicItem == 0   ? OutputTabModel::kLogicOr
                          : m_logicItem == 1 ? OutputTabModel::kLogicAnd
                                             : 0;
    uint32_t mask = 0;
    const auto& functions = OutputTabModel::OfferedFunctions();
    // Indices outside the offered list are skipped. The mask is the OR of the masks of the checked
    // functions.
    for (int item : m_checkedFunctions)
        if (item >= 0 && static_cast<size_t>(item) < functions.size())
            mask |= functions[static_cast<size_t>(item)].mask;
    return m_model.Apply(data, logic, mask);
}

COnyxOutputsConfigDlg::COnyxOutputsConfigDlg(wxWindow* parent, CKestrelDoc& doc) : OnyxPage(parent, doc)
{
    // Unlike the tabs, the outer model loads when the page is built.
    m_model.Load(doc.Data());

    auto* all = new wxBoxSizer(wxVERTICAL);
    m_useForRt = new wxRadioButton(this, wxID_ANY, "Use Outputs and Inputs for redundant RT",
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_useForRt->SetValidator(RadioValueValidator(&m_radio, OutputsConfigModel::UseForRt));
    all->Add(m_useForRt, 0, wxALL, 4);
    m_connection = new wxChoice(this, IdConnection);
    m_connection->SetValidator(wxGenericValidator(&m_combo));
    all->Add(m_connection, 0, wxLEFT | wxEXPAND, 24);
    m_connectionText = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 48));
    all->Add(m_connectionText, 0, wxLEFT | wxTOP | wxEXPAND, 24);
    m_free = new wxRadioButton(this, IdFreeUsage, "Free usage of Outputs");
    m_free->SetValidator(RadioValueValidator(&m_radio, OutputsConfigModel::FreeUsage));
    all->Add(m_free, 0, wxALL, 4);

    auto* frame = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    // The nested sheet with one tab per output fills the frame.
    m_child = new CChildPropertyPage(frame->GetStaticBox(), FromCp1252(LoadResString(StrId::Outputs)));
    // There are three tabs. The factory captures i by value, so each tab gets its own output
    // index, caption and description.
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

    // A choice is taken at once, so that the page follows it.
    for (wxRadioButton* radio : {m_useForRt, m_free})
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            // The radio pair is taken into m_radio at once, so UpdateEnabling sees the new choice
            // without waiting for OK.
            for (wxRadioButton* r : {m_useForRt, m_free})
                r->GetValidator()->TransferFromWindow();
            UpdateEnabling();
        });
    m_connection->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_connection->GetValidator()->TransferFromWindow();
        UpdateDescription();
    });
}

void COnyxOutputsConfigDlg::OnInitPage()
{
    const uint8_t stored = m_model.StoredByte();
    // Both the radio value and the connection item are derived from one stored byte.
    m_radio = OutputsConfigModel::RadioOf(stored);
    m_combo = OutputsConfigModel::ComboOf(stored);
    Layout();
    m_child->InitPage();
    // When the nested sheet exists, its tabs get Activate and Deactivate calls; without it, no tab
    // is ever initialised.
    if (wxNotebook* tabs = m_child->GetNestedSheet())
        TrackPageActivation(tabs);
    // The choice is refilled before the transfer, so m_combo selects an item that exists.
    m_connection->Clear();
    for (StrId text : OutputsConfigModel::kComboTextIds)
        m_connection->Append(FromCp1252(LoadResString(text)));
    TransferDataToWindow();
    UpdateEnabling();
    UpdateDescription();
}

int COnyxOutputsConfigDlg::GetRadio() const
{
    return m_radio;
}

int COnyxOutputsConfigDlg::GetCombo() const
{
    return m_combo;
}

COnyxOutputDlg* COnyxOutputsConfigDlg::GetTab(int index) const
{
    wxNotebook* tabs = m_child->GetNestedSheet();
    // Returns null for a negative index, an index past the page count, or a missing sheet.
    if (tabs == nullptr || index < 0 || static_cast<size_t>(index) >= tabs->GetPageCount())
        return nullptr;
    return dynamic_cast<COnyxOutputDlg*>(tabs->GetPage(static_cast<size_t>(index)));
}

void COnyxOutputsConfigDlg::UpdateEnabling()
{
    const bool free = GetRadio() == OutputsConfigModel::FreeUsage;
    // FreeUsage enables the tabs and disables the connection choice and its text; any other radio
    // value does the reverse.
    m_child->Enable(free);
    m_connection->Enable(!free);
    m_connectionText->Enable(!free);
}

void COnyxOutputsConfigDlg::UpdateDescription()
{
    const int combo = GetCombo();
    // Only items 0 to 2 have a description. Any other value, such as -1, keeps the previous label.
    if (combo >= 0 && combo < 3)
        m_connectionText->SetLabel(FromCp1252(LoadResString(OutputsConfigModel::kDescriptionIds[combo])));
    // The text wraps to the choice's width once that is over 50 pixels; otherwise, for example
    // before layout, it wraps at 320.
    m_connectionText->Wrap(m_connection->GetSize().x > 50 ? m_connection->GetSize().x : 320);
}

bool COnyxOutputsConfigDlg::ApplyModel(DatenInterface& data)
{
    // The loop stops at the first index for which GetTab returns null. Each tab marks the document
    // itself, and tabs that were never shown write nothing.
    for (int i = 0; COnyxOutputDlg* tab = GetTab(i); ++i)
        tab->Apply();
    return m_model.Apply(data, m_radio, m_combo);
}
