/*
 * A property page that edits an FbfOptionModel: a checkbox for using panel signals, and pairs of
 * radio buttons. Each radio's validator writes its own value into one int of the model when that
 * radio is checked. UpdateEnabling enables or disables every window under the page to match the
 * checkbox, except the windows kept in m_alwaysEnabled. The "Note" link shows an information
 * prompt.
 */
#include "editors/OnyxFbfOption2Dlg.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

#include "document/KestrelDoc.h"
#include "platform/Prompt.h"
#include "res/ResString.h"
#include "ui/LinkStatic.h"
#include "ui/RadioValueValidator.h"

namespace {

// A label of a radio row: wrapped when long, all of one width so the radios line up.
wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    // 300 pixels serve both as the wrap width and the minimum width.
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    label->Wrap(300);
    label->SetMinSize(wxSize(300, -1));
    return label;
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
    m_usePanel = new wxCheckBox(this, IdUsePanelSignals,
                                "Use signals from fire panels parallel FBP interface (Tessel-FBF exists)");
    // The checkbox is kept always enabled, so the user can always turn it back on.
    m_usePanel->SetValidator(wxGenericValidator(&m_model.usePanelSignals));
    m_alwaysEnabled.push_back(m_usePanel);
    all->Add(m_usePanel, 0, wxALL, 4);

    // A row of two radio buttons that stand for `values` of `*value`, behind
    // `label` (none when empty); with `alwaysEnabled` the row is enabled
    // whatever the check says.
    auto radioRow = [this](wxWindow* parent, wxSizer* sizer, const int ids[2], int* value,
                           const int values[2], const char* first, const char* second, const wxString& label,
                           bool alwaysEnabled) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        if (!label.empty()) {
            wxStaticText* text = Label(parent, label);
            row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
            if (alwaysEnabled)
                m_alwaysEnabled.push_back(text);
        }
        const char* labels[2] = {first, second};
        for (int i = 0; i < 2; ++i) {
            // wxRB_GROUP on each row's first radio starts a new group, so the two radios of a row
            // exclude only each other.
            auto* radio = new wxRadioButton(parent, ids[i], labels[i], wxDefaultPosition, wxDefaultSize,
                                            i == 0 ? wxRB_GROUP : 0);
            // Radio i is checked when *value equals values[i], and checking it stores values[i].
            radio->SetValidator(RadioValueValidator(value, values[i]));
            row->Add(radio, 0, i == 0 ? wxRIGHT : 0, 8);
            if (alwaysEnabled)
                m_alwaysEnabled.push_back(radio);
        }
        sizer->Add(row, 0, wxALL, 2);
    };
    // A plain pair stores the index of the chosen radio: 0 for the first, 1 for the second.
    static constexpr int kFirstSecond[2] = {0, 1};
    auto radioPair = [&](wxWindow* parent, wxSizer* sizer, int group, const char* first, const char* second,
                         const wxString& label, bool alwaysEnabled = false) {
        // kRadioIds[group] gives the pair's two ids, and m_model.radio[group] holds the value.
        radioRow(parent, sizer, kRadioIds[group], &m_model.radio[size_t(group)], kFirstSecond, first, second,
                 label, alwaysEnabled);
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
    // The box is always enabled, together with its rows passed with true, so this section stays
    // usable when the checkbox is off.
    m_alwaysEnabled.push_back(abox);
    radioPair(abox, audible, G::AudibleKeyBehaviour, "a switch", "a pushbutton", "Key behaves like", true);
    radioPair(abox, audible, G::AudibleKeyLed, "Yes", "No",
              "LED in key audible alarm device off is driven by an output of the panel", true);
    all->Add(audible, 0, wxALL | wxEXPAND, 4);

    auto* feedback = new wxStaticBoxSizer(wxVERTICAL, this, "Input transmitter feedback signal");
    static constexpr int kFeedbackIds[2] = {IdFeedbackYes, IdFeedbackNo};
    // This pair stores G::Set or G::Clear instead of 0 or 1.
    static constexpr int kFeedbackValues[2] = {G::Set, G::Clear};
    radioRow(feedback->GetStaticBox(), feedback, kFeedbackIds, &m_model.feedbackRadio, kFeedbackValues, "Yes",
             "No", "The transmitter feedback signal input is used", false);
    all->Add(feedback, 0, wxALL | wxEXPAND, 4);

    // A blue underlined link; SetTarget makes its clicks reach this page as WM_LINKCLICKED.
    auto* link = new CLinkStatic(this, IdNote, "Note");
    link->SetTextColor(wxColour(0, 0, 255));
    link->SetStyle(CFontStatic::Underline);
    link->SetTarget(this);
    all->Add(link, 0, wxALL, 6);
    SetSizer(all);

    m_usePanel->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); });
    Bind(WM_LINKCLICKED, &COnyxFbfOption2Dlg::OnLinkClicked, this);
}

// The enabling is set after the transfer, so it follows the loaded checkbox value.
void COnyxFbfOption2Dlg::OnInitPage()
{
    m_model.Load(m_doc.Data());
    TransferDataToWindow();
    UpdateEnabling();
}

void COnyxFbfOption2Dlg::UpdateEnabling()
{
    EnableTree(this, m_usePanel->GetValue());
}

// Visits every descendant, including the windows in m_alwaysEnabled. A listed window keeps its
// state, but its own children still follow on unless they are listed too.
void COnyxFbfOption2Dlg::EnableTree(wxWindow* parent, bool on)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (std::find(m_alwaysEnabled.begin(), m_alwaysEnabled.end(), child) == m_alwaysEnabled.end())
            child->Enable(on);
        EnableTree(child, on);
    }
}

void COnyxFbfOption2Dlg::OnLinkClicked(wxCommandEvent&)
{
    // Shows the note as an information prompt with an OK button through the document.
    m_doc.Prompt().Show(LoadResString(StrId::Note42120), Box::Ok | Box::IconInformation);
}

// Writes m_model into data and returns the result of Apply.
bool COnyxFbfOption2Dlg::ApplyModel(DatenInterface& data)
{
    return m_model.Apply(data);
}
