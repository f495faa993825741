#include "editors/OnyxAnzeigeDlg.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/KestrelDoc.h"
#include "res/ResString.h"
#include "ui/IntValidator.h"
#include "ui/KestrelDialog.h"
#include "ui/WxText.h"

namespace {

constexpr int kSpinIds[3] = {COnyxAnzeigeDlg::IDC_DIGITS_SYSTEM_SPIN, COnyxAnzeigeDlg::IDC_DIGITS_ZONE_SPIN,
                             COnyxAnzeigeDlg::IDC_DIGITS_DETECTOR_SPIN};
constexpr int kEditIds[3] = {COnyxAnzeigeDlg::IDC_DIGITS_SYSTEM, COnyxAnzeigeDlg::IDC_DIGITS_ZONE,
                             COnyxAnzeigeDlg::IDC_DIGITS_DETECTOR};

}

COnyxAnzeigeDlg::COnyxAnzeigeDlg(wxWindow* parent, CKestrelDoc& doc) : OnyxPage(parent, doc)
{
    CreateControls();
}

void COnyxAnzeigeDlg::CreateControls()
{
    auto* all = new wxBoxSizer(wxVERTICAL);
    m_noTakeover = new wxCheckBox(this, IDC_NO_TAKEOVER,
                                  "Don't take over Tessel event representations on this FAT (FATOnyx only)");
    m_show = new wxCheckBox(this, IDC_SHOW_SYSTEM_ADDRESS, "Display system address / fire panel id on the FAT");
    all->Add(m_noTakeover, 0, wxALL, 4);
    all->Add(m_show, 0, wxALL, 4);

    auto* zeros = new wxStaticBoxSizer(wxVERTICAL, this, "Display leading zeros (Tessel-Q7E / -Q7S only)");
    wxWindow* zbox = zeros->GetStaticBox();
    m_zeros = new wxCheckBox(zbox, IDC_LEADING_ZEROS, "Activate leading zeros");
    zeros->Add(m_zeros, 0, wxALL, 3);
    const char* labels[3] = {"System address:", "Zone/Element:", "Detector:"};
    for (int i = 0; i < 3; ++i) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_digits[i] = AddSpinEdit(zbox, row, labels[i], kEditIds[i], kSpinIds[i], 0, DisplayModel::kMaxDigits);
        row->Add(new wxStaticText(zbox, wxID_ANY, "digits"), 0, wxALIGN_CENTER_VERTICAL);
        zeros->Add(row, 0);
    }
    all->Add(zeros, 0, wxALL | wxEXPAND, 4);

    auto* preview = new wxStaticBoxSizer(wxVERTICAL, this, "FAT display preview");
    wxWindow* pbox = preview->GetStaticBox();
    auto* heads = new wxBoxSizer(wxHORIZONTAL);
    heads->Add(new wxStaticText(pbox, wxID_ANY, "Zone/Detector"), 0, wxLEFT, 80);
    heads->Add(new wxStaticText(pbox, wxID_ANY, "Text"), 0, wxLEFT, 30);
    preview->Add(heads, 0);
    const wxFont courier(wxSize(7, 15), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                         false, "Courier New");
    for (auto [id, label, edit] : {std::tuple{int(IDC_PREVIEW_1), "Text row 1:", &m_preview1},
                                   std::tuple{int(IDC_PREVIEW_2), "Text row 2:", &m_preview2}}) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(pbox, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        *edit = new wxTextCtrl(pbox, id, wxEmptyString, wxDefaultPosition, wxSize(200, -1));
        // The toolkit may apply the font only once the control is on screen,
        // and its height would then grow the page: the height is set from
        // the font here, the control's frame around a line of text kept.
        const int frame = (*edit)->GetBestSize().y - (*edit)->GetTextExtent("Wg").y;
        (*edit)->SetFont(courier);
        (*edit)->SetMinSize(wxSize(200, (*edit)->GetTextExtent("Wg").y + frame));
        // The preview only shows: keys and clicks never reach it.
        for (auto type : {wxEVT_KEY_DOWN, wxEVT_CHAR})
            (*edit)->Bind(type, [](wxKeyEvent&) {});
        for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_LEFT_DCLICK})
            (*edit)->Bind(type, [](wxMouseEvent&) {});
        row->Add(*edit, 0);
        preview->Add(row, 0, wxALL, 3);
    }
    all->Add(preview, 0, wxALL | wxEXPAND, 4);

    auto* note = new wxStaticBoxSizer(wxVERTICAL, this, "Note");
    // The note is there from the start, so that the sheet is made tall
    // enough for it.
    auto* noteText = new wxStaticText(note->GetStaticBox(), IDC_NOTE, FromCp1252(LoadResString(StrId::DisplayingTheSystemAddressPanelNumber)));
    noteText->Wrap(420);
    note->Add(noteText, 0, wxALL | wxEXPAND, 3);
    all->Add(note, 0, wxALL | wxEXPAND, 4);
    SetSizer(all);

    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { RefreshPreview(); }, IDC_SHOW_SYSTEM_ADDRESS);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { RefreshPreview(); }, IDC_LEADING_ZEROS);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { if (m_ready) RefreshPreview(); }, IDC_NO_TAKEOVER);
    for (wxTextCtrl* edit : m_digits)
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            e.Skip();
            if (m_ready)
                RefreshPreview();
        });
}

void COnyxAnzeigeDlg::OnInitPage()
{
    m_model.Load(m_doc.Data());
    ShowControls();
    Layout();
    m_ready = true;
    RefreshPreview();
}

void COnyxAnzeigeDlg::ShowControls()
{
    m_noTakeover->SetValue(m_model.noTakeover);
    m_show->SetValue(m_model.showSystemAddress);
    m_zeros->SetValue(m_model.leadingZeros);
    for (int i = 0; i < 3; ++i)
        ShowNumber(kEditIds[i], kSpinIds[i], m_model.digits[i]);
}

bool COnyxAnzeigeDlg::ReadControls(bool report)
{
    int32_t digits[3];
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        if (!IntValidator::Parse(m_digits[i]->GetValue(), value)) {
            if (report)
                KestrelDialog::RefuseField(m_digits[i], "Enter an integer.");
            return false;
        }
        digits[i] = static_cast<int32_t>(value);
    }
    m_model.noTakeover = m_noTakeover->GetValue();
    m_model.showSystemAddress = m_show->GetValue();
    m_model.leadingZeros = m_zeros->GetValue();
    std::copy(digits, digits + 3, m_model.digits);
    return true;
}

void COnyxAnzeigeDlg::RefreshPreview()
{
    // While a count is being typed it may not be a number yet: no message
    // then, the preview just waits.
    if (!ReadControls(false))
        return;
    const int32_t before[3] = {m_model.digits[0], m_model.digits[1], m_model.digits[2]};
    m_model.ClampDigits();
    const std::string tmpl = m_doc.CodeText(m_model.showSystemAddress ? 147 : 10);
    m_preview1->ChangeValue(FromCp1252(m_model.PreviewLine1(tmpl, m_doc.CodeTextAlt(1))));
    m_preview2->ChangeValue(FromCp1252(LoadResString(StrId::StoreRoom1stFloor)));
    for (int i = 0; i < 3; ++i) {
        if (before[i] != m_model.digits[i])
            ShowNumber(kEditIds[i], kSpinIds[i], m_model.digits[i]);
        m_digits[i]->Enable(m_model.leadingZeros);
        if (auto* spin = FindWindow(kSpinIds[i]))
            spin->Enable(m_model.leadingZeros);
    }
}

bool COnyxAnzeigeDlg::TransferDataFromWindow()
{
    if (!IsInitialised())
        return true;
    if (!ReadControls(true))
        return false;
    m_model.ClampDigits();
    return true;
}

void COnyxAnzeigeDlg::OnOK()
{
    if (!IsInitialised())
        return;
    if (m_model.Apply(m_doc.Data()))
        m_doc.SetModifiedFlag(true);
}
