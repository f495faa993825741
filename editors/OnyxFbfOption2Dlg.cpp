#include "editors/OnyxFbfOption2Dlg.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "document/KestrelDoc.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "ui/LinkStatic.h"

namespace {

constexpr int kAlwaysEnabled[] = {COnyxFbfOption2Dlg::IDC_USE_PANEL_SIGNALS,
                                  COnyxFbfOption2Dlg::IDC_GROUP_AUDIBLE_KEY,
                                  COnyxFbfOption2Dlg::IDC_LABEL_BEHAVES,
                                  COnyxFbfOption2Dlg::IDC_LABEL_KEY_LED,
                                  1214, 1215, 1217, 1216};

// A label of a radio row: wrapped when long, all of one width so the radios line up.
wxStaticText* Label(wxWindow* parent, int id, const wxString& text)
{
    auto* label = new wxStaticText(parent, id, text);
    label->Wrap(300);
    label->SetMinSize(wxSize(300, -1));
    return label;
}

void EnableTree(wxWindow* parent, bool on)
{
    for (wxWindow* child : parent->GetChildren()) {
        const int id = child->GetId();
        if (std::find(std::begin(kAlwaysEnabled), std::end(kAlwaysEnabled), id) == std::end(kAlwaysEnabled))
            child->Enable(on);
        EnableTree(child, on);
    }
}

}

COnyxFbfOption2Dlg::COnyxFbfOption2Dlg(wxWindow* parent, CKestrelDoc& doc) : OnyxPage(parent, doc)
{
    CreateControls();
}

void COnyxFbfOption2Dlg::CreateControls()
{
    using G = FbfOptionModel;
    auto* all = new wxBoxSizer(wxVERTICAL);
    m_usePanel = new wxCheckBox(this, IDC_USE_PANEL_SIGNALS,
                                "Use signals from fire panels parallel FBP interface (Tessel-FBF exists)");
    all->Add(m_usePanel, 0, wxALL, 4);

    auto radioPair = [this](wxWindow* parent, wxSizer* sizer, int group, const char* first,
                            const char* second, const wxString& label, int labelId = wxID_ANY) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        if (!label.empty())
            row->Add(Label(parent, labelId, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        m_radios[group][0] = new wxRadioButton(parent, kRadioIds[group][0], first, wxDefaultPosition,
                                               wxDefaultSize, wxRB_GROUP);
        m_radios[group][1] = new wxRadioButton(parent, kRadioIds[group][1], second);
        row->Add(m_radios[group][0], 0, wxRIGHT, 8);
        row->Add(m_radios[group][1], 0);
        sizer->Add(row, 0, wxALL, 2);
    };

    auto* leds = new wxStaticBoxSizer(wxVERTICAL, this, "FBF LEDs");
    radioPair(leds->GetStaticBox(), leds, G::Leds, "GND", "UB", "Driving the LEDs is made by switching to:");
    all->Add(leds, 0, wxALL | wxEXPAND, 4);

    auto* keys = new wxStaticBoxSizer(wxVERTICAL, this, "FBF keys");
    wxWindow* kbox = keys->GetStaticBox();
    auto* keysText = new wxStaticText(kbox, wxID_ANY,
                                      "Pressing a key at the FBF shall cause either closing a contact "
                                      "(Normally Open Contact) or opening a contact (Normally Closed "
                                      "Contact). Define this for the individual FBF keys:");
    keysText->Wrap(440);
    keys->Add(keysText, 0, wxALL, 2);
    radioPair(kbox, keys, G::KeyTransmitterOff, "NOC", "NCC", "Key transmitter off");
    radioPair(kbox, keys, G::KeyAudibleOff, "NOC", "NCC", "Key audible alarm device off");
    radioPair(kbox, keys, G::KeyTransmitterTest, "NOC", "NCC", "Key transmitter test");
    radioPair(kbox, keys, G::KeyReset, "NOC", "NCC", "Key reset fire panel");
    radioPair(kbox, keys, G::KeyFireControlsOff, "NOC", "NCC", "Key fire controls off");
    all->Add(keys, 0, wxALL | wxEXPAND, 4);

    auto* audible = new wxStaticBoxSizer(wxVERTICAL, this, "Behavior of key audible alarm device off");
    wxWindow* abox = audible->GetStaticBox();
    abox->SetId(IDC_GROUP_AUDIBLE_KEY);
    radioPair(abox, audible, G::AudibleKeyBehaviour, "a switch", "a pushbutton", "Key behaves like",
              IDC_LABEL_BEHAVES);
    radioPair(abox, audible, G::AudibleKeyLed, "Yes", "No",
              "LED in key audible alarm device off is driven by an output of the panel", IDC_LABEL_KEY_LED);
    all->Add(audible, 0, wxALL | wxEXPAND, 4);

    auto* feedback = new wxStaticBoxSizer(wxVERTICAL, this, "Input transmitter feedback signal");
    wxWindow* fbox = feedback->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Label(fbox, wxID_ANY, "The transmitter feedback signal input is used"), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_feedback[0] = new wxRadioButton(fbox, IDC_FEEDBACK_YES, "Yes", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_feedback[1] = new wxRadioButton(fbox, IDC_FEEDBACK_NO, "No");
    row->Add(m_feedback[0], 0, wxRIGHT, 8);
    row->Add(m_feedback[1], 0);
    feedback->Add(row, 0, wxALL, 2);
    all->Add(feedback, 0, wxALL | wxEXPAND, 4);

    auto* link = new CLinkStatic(this, IDC_NOTE, "Note");
    link->SetTextColor(wxColour(0, 0, 255));
    link->SetStyle(CFontStatic::Underline);
    link->SetTarget(this);
    all->Add(link, 0, wxALL, 6);
    SetSizer(all);

    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); }, IDC_USE_PANEL_SIGNALS);
    Bind(WM_LINKCLICKED, &COnyxFbfOption2Dlg::OnLinkClicked, this);
}

void COnyxFbfOption2Dlg::OnInitPage()
{
    m_model.Load(m_doc.Data());
    ShowControls();
    UpdateEnabling();
}

void COnyxFbfOption2Dlg::ShowControls()
{
    m_usePanel->SetValue(m_model.usePanelSignals);
    for (int g = 0; g < FbfOptionModel::GroupCount; ++g)
        m_radios[g][m_model.radio[size_t(g)] == 0 ? 0 : 1]->SetValue(true);
    m_feedback[m_model.feedbackRadio == FbfOptionModel::Set ? 0 : 1]->SetValue(true);
}

void COnyxFbfOption2Dlg::ReadControls()
{
    m_model.usePanelSignals = m_usePanel->GetValue();
    for (int g = 0; g < FbfOptionModel::GroupCount; ++g)
        m_model.radio[size_t(g)] = m_radios[g][0]->GetValue() ? 0 : 1;
    m_model.feedbackRadio = m_feedback[0]->GetValue() ? FbfOptionModel::Set : FbfOptionModel::Clear;
}

void COnyxFbfOption2Dlg::UpdateEnabling()
{
    EnableTree(this, m_usePanel->GetValue());
}

void COnyxFbfOption2Dlg::OnLinkClicked(wxCommandEvent&)
{
    m_doc.Prompt().Show(LoadResString(StrId::Note42120), Box::Ok | Box::IconInformation);
}

bool COnyxFbfOption2Dlg::TransferDataFromWindow()
{
    if (IsInitialised())
        ReadControls();
    return true;
}

void COnyxFbfOption2Dlg::OnOK()
{
    if (!IsInitialised())
        return;
    ReadControls();
    if (m_model.Apply(m_doc.Data()))
        m_doc.SetModifiedFlag(true);
}
