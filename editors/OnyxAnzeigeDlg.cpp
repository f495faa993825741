/*
 * A property page that edits a DisplayModel: two checkboxes, a leading-zeros checkbox with three
 * digit counts, and a two-row preview. Validators tie each control to a field of m_model.
 * OnInitPage loads the model from the document and fills the controls. Each change then calls
 * RefreshPreview, which reads the controls back into the model, clamps the counts, rebuilds the
 * preview and enables the count edits only when leading zeros are on. ApplyModel clamps once more
 * and writes the model to the document data.
 */
#include "editors/OnyxAnzeigeDlg.h"

#include <type_traits>

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "document/KestrelDoc.h"
#include "res/ResString.h"
#include "ui/IntValidator.h"
#include "ui/WxText.h"

namespace {

// Index i of this array, of kEditIds, of m_digits and of m_model.digits all refer to the same
// count: system address, zone/element, detector.
constexpr int kSpinIds[3] = {COnyxAnzeigeDlg::IdDigitsSystemSpin, COnyxAnzeigeDlg::IdDigitsZoneSpin,
                             COnyxAnzeigeDlg::IdDigitsDetectorSpin};
constexpr int kEditIds[3] = {COnyxAnzeigeDlg::IdDigitsSystem, COnyxAnzeigeDlg::IdDigitsZone,
                             COnyxAnzeigeDlg::IdDigitsDetector};
// The digit counts are edited as ints.
static_assert(std::is_same_v<int32_t, int>);

}

COnyxAnzeigeDlg::COnyxAnzeigeDlg(wxWindow* parent, CKestrelDoc& doc) : OnyxPage(parent, doc)
{
    CreateControls();
}

void COnyxAnzeigeDlg::CreateControls()
{
    auto* all = new wxBoxSizer(wxVERTICAL);
    // Each checkbox's validator reads and writes its own field of m_model.
    m_noTakeover = new wxCheckBox(this, wxID_ANY,
                                  "Don't take over Tessel event representations on this FAT (FATOnyx only)");
    m_show = new wxCheckBox(this, wxID_ANY, "Display system address / fire panel id on the FAT");
    m_noTakeover->SetValidator(wxGenericValidator(&m_model.noTakeover));
    m_show->SetValidator(wxGenericValidator(&m_model.showSystemAddress));
    all->Add(m_noTakeover, 0, wxALL, 4);
    all->Add(m_show, 0, wxALL, 4);

    auto* zeros = new wxStaticBoxSizer(wxVERTICAL, this, "Display leading zeros (Tessel-Q7E / -Q7S only)");
    wxWindow* zbox = zeros->GetStaticBox();
    // The box's controls are created as children of the static box itself.
    m_zeros = new wxCheckBox(zbox, IdLeadingZeros, "Activate leading zeros");
    m_zeros->SetValidator(wxGenericValidator(&m_model.leadingZeros));
    zeros->Add(m_zeros, 0, wxALL, 3);
    const char* labels[3] = {"System address:", "Zone/Element:", "Detector:"};
    for (int i = 0; i < 3; ++i) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // AddSpinEdit limits the spin to 0..DisplayModel::kMaxDigits and returns the edit; the
        // spin is reached later through SpinOf.
        m_digits[i] = AddSpinEdit(zbox, row, labels[i], kEditIds[i], kSpinIds[i], 0,
                                  DisplayModel::kMaxDigits);
        // Any integer is taken (and then clamped); a count that is no
        // number is refused.
        m_digits[i]->SetValidator(IntValidator(&m_model.digits[i]));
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
    // A fixed-pitch font sized in pixels, so the preview columns line up.
    const wxFont courier(wxSize(7, 15), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                         "Courier New");
    // edit points to a member pointer, so assigning through it fills m_preview1 or m_preview2.
    for (auto [id, label, edit] : {std::tuple{int(IdPreview1), "Text row 1:", &m_preview1},
                                   std::tuple{int(IdPreview2), "Text row 2:", &m_preview2}}) {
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
    auto* noteText = new wxStaticText(
        note->GetStaticBox(), IdNote,
        FromCp1252(LoadResString(StrId::DisplayingTheSystemAddressPanelNumber)));
    // Wrapped at 420 pixels, so the note's height is known before layout.
    noteText->Wrap(420);
    note->Add(noteText, 0, wxALL | wxEXPAND, 3);
    all->Add(note, 0, wxALL | wxEXPAND, 4);
    SetSizer(all);

    // The digit edits send wxEVT_TEXT while TransferDataToWindow fills them in OnInitPage. m_ready
    // keeps those and the takeover check out of RefreshPreview until the page is set up.
    m_show->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { RefreshPreview(); });
    m_zeros->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { RefreshPreview(); });
    m_noTakeover->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (m_ready)
            RefreshPreview();
    });
    for (wxTextCtrl* edit : m_digits)
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            // Skipped, so the edit's default handling of the event still runs.
            e.Skip();
            if (m_ready)
                RefreshPreview();
        });
}

// The order matters: load, fill the controls, lay out, and only then allow refreshes and draw the
// first preview.
void COnyxAnzeigeDlg::OnInitPage()
{
    m_model.Load(m_doc.Data());
    TransferDataToWindow();
    Layout();
    m_ready = true;
    RefreshPreview();
}

void COnyxAnzeigeDlg::RefreshPreview()
{
    // While a count is being typed it may not be a number yet: no message
    // then, the preview just waits.
    if (!CPropertyPage::TransferDataFromWindow())
        return;
    // The values before clamping are kept so that only a count the clamp changed is written back
    // to its edit. A typed count above kMaxDigits differs after ClampDigits, and ShowNumber shows
    // the clamped number.
    const int32_t before[3] = {m_model.digits[0], m_model.digits[1], m_model.digits[2]};
    m_model.ClampDigits();
    // The language text used as the first row's template depends on showSystemAddress.
    const std::string tmpl = m_doc.CodeText(m_model.showSystemAddress ? 147 : 10);
    m_preview1->ChangeValue(FromCp1252(m_model.PreviewLine1(tmpl, m_doc.CodeTextAlt(1))));
    // The second row always shows the same resource text.
    m_preview2->ChangeValue(FromCp1252(LoadResString(StrId::StoreRoom1stFloor)));
    for (int i = 0; i < 3; ++i) {
        if (before[i] != m_model.digits[i])
            ShowNumber(m_digits[i]);
        // The count edits and their spins are usable only while leading zeros are on.
        m_digits[i]->Enable(m_model.leadingZeros);
        SpinOf(m_digits[i])->Enable(m_model.leadingZeros);
    }
}

// Clamped here too, so the stored counts are in range whatever path last filled the model.
bool COnyxAnzeigeDlg::ApplyModel(DatenInterface& data)
{
    m_model.ClampDigits();
    return m_model.Apply(data);
}
