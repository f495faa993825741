/*
 * Builds the ESPA dialog on the framework's validators instead of hand-written transfers. Each
 * check box carries a FlagValidator tied to one flag bit of m_model. Each number edit carries an
 * IntValidator tied to one int member, with the range and name EspaModel gives for its field
 * index. The base transfers move every value between controls and model. The overrides add the
 * sample line on the way in and StoreFields on the way out, and ticking a box pushes its bit at
 * once so the sample follows before OK.
 */
#include "editors/EspaKonfigDlg.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/KestrelDoc.h"
#include "ui/IntValidator.h"
#include "ui/WxText.h"

namespace {

// A check box that shows one flag bit of the section copy.
class FlagValidator : public wxValidator {
public:
    // The model pointer targets the dialog's own member, which lives as long as the dialog and its
    // check boxes.
    FlagValidator(EspaModel* model, unsigned bit) : m_model(model), m_bit(bit) {}
    FlagValidator(const FlagValidator& other) = default;
    // A control keeps a clone of the validator it is given, so the copy must carry the same model
    // and bit.
    wxObject* Clone() const override { return new FlagValidator(*this); }
    // A check box cannot hold an invalid state, so there is nothing to refuse.
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override
    {
        // Attached to anything but a check box, the transfer does nothing and still reports
        // success.
        if (auto* check = dynamic_cast<wxCheckBox*>(GetWindow()))
            check->SetValue(m_model->Flag(m_bit));
        return true;
    }
    bool TransferFromWindow() override
    {
        if (auto* check = dynamic_cast<wxCheckBox*>(GetWindow()))
            m_model->SetFlag(m_bit, check->GetValue());
        return true;
    }

private:
    EspaModel* m_model;
    unsigned m_bit;
};

// An entry of digits only, from 0 to the field's maximum; a refusal names
// the field (an empty entry holds no number and is refused too).
wxTextCtrl* NumberEdit(wxWindow* parent, int id, int* value, int field)
{
    // field selects the limits and the name: 0 own address, 1 remote station, 2 max wait, 3 min
    // delay, as CreateControls passes them.
    return new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(60, -1), 0,
                          IntValidator(value, 0, EspaModel::FieldMaximum(field), wxFILTER_DIGITS)
                              .Named(EspaModel::FieldName(field)));
}

}

CEspaKonfigDlg::CEspaKonfigDlg(const CEspaKonfig& konfig, wxWindow* parent)
    : KestrelDialog(parent, wxID_ANY, "ESPA"), m_model(konfig)
{
    CreateControls();
    Bind(wxEVT_CHECKBOX, &CEspaKonfigDlg::OnCheck, this);
}

void CEspaKonfigDlg::CreateControls()
{
    // Every check box gets its validator here. Boxes made with wxID_ANY still transfer, because a
    // validator works on the window it is attached to, not on its id.
    auto check = [this](wxWindow* parent, int id, unsigned bit, const wxString& label) {
        return new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0,
                              FlagValidator(&m_model, bit));
    };
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(check(this, IdActive, EspaModel::Active, "Activate ESPA (FAT Vela)"), 0, wxALL, 6);
    all->Add(check(this, wxID_ANY, EspaModel::Supervision, "Switch on ESPA supervision"), 0, wxALL, 6);

    auto* transfer = new wxStaticBoxSizer(wxVERTICAL, this, "Transfer of default text information");
    wxWindow* tbox = transfer->GetStaticBox();
    transfer->Add(check(tbox, IdHideGroup, EspaModel::HideGroupInfo, "Hide group/detector information"), 0,
                  wxALL, 4);
    transfer->Add(check(tbox, IdHideCode, EspaModel::HideEventCode, "Hide event code"), 0, wxALL, 4);
    transfer->Add(
        new wxStaticText(tbox, wxID_ANY, "Sample: event fire, group 4, detector 1, text floor 1 storeroom"),
        0, wxALL, 4);
    m_sample = new wxTextCtrl(tbox, IdSample, wxEmptyString, wxDefaultPosition, wxSize(300, -1),
                              wxTE_READONLY);
    transfer->Add(m_sample, 0, wxEXPAND | wxALL, 4);
    all->Add(transfer, 0, wxEXPAND | wxALL, 6);

    auto* expert = new wxStaticBoxSizer(wxVERTICAL, this, "Expert settings");
    wxWindow* ebox = expert->GetStaticBox();
    auto* addresses = new wxFlexGridSizer(2, 4, 6);
    addresses->Add(new wxStaticText(ebox, wxID_ANY, "Own address:"), 0, wxALIGN_CENTER_VERTICAL);
    addresses->Add(NumberEdit(ebox, IdOwnAddress, &m_model.ownAddress, 0));
    addresses->Add(new wxStaticText(ebox, wxID_ANY, "ESPA remote station:"), 0, wxALIGN_CENTER_VERTICAL);
    addresses->Add(NumberEdit(ebox, IdRemote, &m_model.remoteStation, 1));
    expert->Add(addresses, 0, wxALL, 4);
    expert->Add(check(ebox, wxID_ANY, EspaModel::WaitForText,
                      "Wait until the panel text is available. The maximum delay is:"),
                0, wxALL, 4);
    auto* wait = new wxBoxSizer(wxHORIZONTAL);
    wait->Add(NumberEdit(ebox, IdMaxWait, &m_model.maxWaitSeconds, 2));
    wait->Add(new wxStaticText(ebox, wxID_ANY, "seconds"), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
    expert->Add(wait, 0, wxLEFT | wxBOTTOM, 24);
    expert->Add(new wxStaticText(ebox, wxID_ANY, "The minimum delay between transmitted ESPA messages is:"),
                0, wxALL, 4);
    auto* delay = new wxBoxSizer(wxHORIZONTAL);
    delay->Add(NumberEdit(ebox, IdMinDelay, &m_model.minDelay, 3));
    delay->Add(new wxStaticText(ebox, wxID_ANY, "milliseconds"), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
    expert->Add(delay, 0, wxLEFT | wxBOTTOM, 24);
    all->Add(expert, 0, wxEXPAND | wxALL, 6);

    FitWithButtons(all, wxOK | wxCANCEL | wxHELP);
}

void CEspaKonfigDlg::ShowSample()
{
    m_sample->ChangeValue(FromCp1252(m_model.SampleLine()));
}

bool CEspaKonfigDlg::TransferDataToWindow()
{
    // The sample is computed from the model alone, so it can be drawn before the validators fill
    // the controls.
    ShowSample();
    return KestrelDialog::TransferDataToWindow();
}

bool CEspaKonfigDlg::TransferDataFromWindow()
{
    // If any validator's transfer fails, StoreFields is skipped and false is returned.
    if (!KestrelDialog::TransferDataFromWindow())
        return false;
    m_model.StoreFields();
    return true;
}

void CEspaKonfigDlg::OnCheck(wxCommandEvent& event)
{
    // The box's validator takes its bit into the copy, as OK does.
    if (auto* box = dynamic_cast<wxWindow*>(event.GetEventObject()))
        if (wxValidator* validator = box->GetValidator())
            validator->TransferFromWindow();
    ShowSample();
}

int RunEspaDialog(CKestrelDoc& doc, wxWindow* parent)
{
    // Only a wxID_OK result reaches the document; Cancel leaves it untouched.
    CEspaKonfigDlg dlg(doc.EspaCopyForDialog(), parent);
    const int result = dlg.ShowModal();
    if (result == wxID_OK)
        doc.ApplyEspaResult(dlg.GetKonfig());
    return result;
}
