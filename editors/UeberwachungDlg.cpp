/*
 * Builds the Supervision page: settings controls bound to a UeberwachungModel through their
 * validators, and two charts fed with samples from a SupervisionPoller. The constructor builds the
 * controls and charts and binds the timer and the defaults button. OnInitPage loads the model from
 * the document, shows it, and starts the poller and the 100 ms timer. Each tick takes at most one
 * sample, which ShowSample uses to read back the fields, rescale the charts and add the values.
 * Activation turns the poller's active flag on and off, and m_reporting keeps a refused entry from
 * being reported again on each tick.
 */
#include "editors/UeberwachungDlg.h"

#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valgen.h>

#include "document/KestrelDoc.h"
#include "editors/model/TextEditFields.h"
#include "link/IHex.h"
#include "model/Ueberwachung.h"
#include "res/ResString.h"
#include "ui/IntValidator.h"
#include "ui/MyDiagramCtrl.h"
#include "ui/ParsedTextValidator.h"
#include "ui/WxText.h"

namespace {

// Converts a resource string from Windows-1252 into a wxString for the labels.
wxString Res(StrId id)
{
    return FromCp1252(LoadResString(id));
}

// The value labels beside the charts, in the sample's value order.
constexpr StrId kValueLabels[SupervisionSample::Count] = {StrId::UbIn,   StrId::UbOut,   StrId::GndIn,
                                                          StrId::GndOut, StrId::SioOutA, StrId::SioOutB,
                                                          StrId::SioInA, StrId::SioInB};

// A number of 0 to 255.
ParsedTextValidator<uint8_t> ByteField(uint8_t* value)
{
    // A field's text is parsed by ParseByteField into the uint8_t behind `value`.
    return ParsedTextValidator<uint8_t>(value, ParseByteField);
}

// An option mask: hexadecimal, with or without "0x".
ParsedTextValidator<uint32_t> HexField(uint32_t* value)
{
    // Parsing goes through UeberwachungModel::ParseHex; on failure the error text is set, false is
    // returned and the mask keeps its old value. HexText turns the mask back into the field's
    // text.
    return ParsedTextValidator<uint32_t>(
        value,
        [](const std::string& text, uint32_t& mask, std::string& error) {
            const std::optional<uint32_t> parsed = UeberwachungModel::ParseHex(text);
            if (!parsed) {
                error = "Enter a hexadecimal number.";
                return false;
            }
            mask = *parsed;
            return true;
        },
        [](const uint32_t& mask) { return UeberwachungModel::HexText(mask); });
}

}

// Members are initialised in declaration order, so m_link is set before m_poller is built on
// *m_link. m_scale refers to the object returned by SupervisionScale::Program().
CUeberwachungDlg::CUeberwachungDlg(wxWindow* parent, CKestrelDoc& doc, CIHex* link, int pollIntervalMs)
    : OnyxPage(parent, doc), m_link(link != nullptr ? link : doc.GetLink()),
      m_scale(SupervisionScale::Program()),
      m_poller(std::make_unique<SupervisionPoller>(*m_link, pollIntervalMs)), m_timer(this, kTimerId)
{
    CreateControls();
    CreateCharts();
    // Only timer events with kTimerId reach OnSampleTimer.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnSampleTimer(); }, kTimerId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SetDefaults(); }, IdDefaults);
}

CUeberwachungDlg::~CUeberwachungDlg()
{
    // The timer stops first, so no tick takes a sample while the poller is being stopped.
    m_timer.Stop();
    StopPolling();
}

void CUeberwachungDlg::StopPolling()
{
    // A poller that is not running leaves the link untouched.
    if (!m_poller->IsRunning())
        return;
    wxBusyCursor wait;
    m_poller->Stop(1000);
    // The link is closed only after the poller's Stop has returned, while the busy cursor shows.
    m_link->Close();
}

void CUeberwachungDlg::CreateControls()
{
    auto* all = new wxBoxSizer(wxHORIZONTAL);
    auto* settings = new wxBoxSizer(wxVERTICAL);

    m_sioAdOff = new wxCheckBox(this, IdSioAdOff, "SIO AD supervision OFF", wxDefaultPosition, wxDefaultSize,
                                0, wxGenericValidator(&m_model.sioAdOff));
    settings->Add(m_sioAdOff, 0, wxALL, 3);
    // Slots 0 to 2 of m_defaultEdits are these spin edits and slots 3 and 4 the first two text
    // rows, and SetDefaults refreshes all five.
    m_defaultEdits[0] = AddSpinEdit(this, settings, "AD count", IdAdCount, IdAdCountSpin, 0, 255);
    m_defaultEdits[0]->SetValidator(ByteField(&m_model.adCount));
    m_defaultEdits[1] = AddSpinEdit(this, settings, "AD inc", IdAdInc, IdAdIncSpin, 0, 100);
    m_defaultEdits[1]->SetValidator(ByteField(&m_model.adInc));
    m_defaultEdits[2] = AddSpinEdit(this, settings, "AD dec", IdAdDec, IdAdDecSpin, 0, 100);
    m_defaultEdits[2]->SetValidator(ByteField(&m_model.adDec));
    // GND in Offset is kept out of m_defaultEdits, as SetDefaults does not change it.
    AddSpinEdit(this, settings, "GND in Offset", IdGndOffset, IdGndOffsetSpin, 0, 2000, 100)
        ->SetValidator(IntValidator(&m_model.gndInOffset));
    m_keepUbIsolator = new wxCheckBox(this, wxID_ANY, "Don't switch UB isolator", wxDefaultPosition,
                                      wxDefaultSize, 0, wxGenericValidator(&m_model.keepUbIsolator));
    settings->Add(m_keepUbIsolator, 0, wxALL, 3);

    // Two columns, label then edit, so each textRow call fills one row.
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    auto textRow = [&](const char* label, int id, const wxValidator& validator) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(90, -1), 0, validator);
        grid->Add(edit, 0);
        return edit;
    };
    m_defaultEdits[3] = textRow("FAT: Minimum UB", wxID_ANY, IntValidator(&m_model.minimumUb));
    m_defaultEdits[4] = textRow("Tessel: AD drop", wxID_ANY, IntValidator(&m_model.adDrop));
    textRow("Option1 (0x)", IdOption1, HexField(&m_model.option1));
    textRow("Option2 (0x)", IdOption2, HexField(&m_model.option2));
    settings->Add(grid, 0, wxALL, 3);
    settings->Add(new wxButton(this, IdDefaults, "Default values"), 0, wxALL, 3);
    all->Add(settings, 0, wxALL, 4);

    auto* live = new wxBoxSizer(wxVERTICAL);
    // Chart 1 shows the sample's values 0 to 3 and chart 2 values 4 to 7. Index i ties together a
    // label, a static id from kValueIds and an entry of m_valueTexts.
    for (int chart = 1; chart <= 2; ++chart) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* plot = new CMyDiagramCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(300, 130));
        (chart == 1 ? m_chart1 : m_chart2) = plot;
        row->Add(plot, 1, wxEXPAND);
        auto* values = new wxFlexGridSizer(2, 2, 6);
        const int first = chart == 1 ? 0 : 4;
        for (int i = first; i < first + 4; ++i) {
            values->Add(new wxStaticText(this, wxID_ANY, Res(kValueLabels[i])));
            m_valueTexts[i] = new wxStaticText(this, kValueIds[i], "0", wxDefaultPosition, wxSize(50, -1));
            values->Add(m_valueTexts[i]);
        }
        row->Add(values, 0, wxLEFT, 6);
        live->Add(row, 1, wxALL | wxEXPAND, 3);
    }
    all->Add(live, 1, wxALL | wxEXPAND, 4);
    SetSizer(all);
}

void CUeberwachungDlg::CreateCharts()
{
    for (CMyDiagramCtrl* chart : {m_chart1, m_chart2}) {
        // These starting full scales, 30000 for chart 1 and 5000 for chart 2, hold until the scale
        // reports new ones in ShowSample.
        chart->m_fullScale = chart == m_chart1 ? 30000 : 5000;
        chart->m_showFullScale = true;
        chart->m_grid = true;
        chart->m_legend = true;
        chart->m_disabledText = LoadResString(StrId::NoMeasurements);
        // The charts show the "no measurements" text until the first sample enables them.
        chart->m_disabled = true;
        chart->m_messageColour = wxColour(255, 0, 0);
    }
    using C = CMyDiagramCtrl;
    m_sioOutA = m_chart2->AddChannel(LoadResString(StrId::SioOutA), wxColour(80, 250, 80), C::Solid);
    m_sioOutB = m_chart2->AddChannel(LoadResString(StrId::SioOutB), wxColour(255, 250, 80), C::Solid);
    m_sioInA = m_chart2->AddChannel(LoadResString(StrId::SioInA), wxColour(80, 250, 250), C::Solid);
    m_sioInB = m_chart2->AddChannel(LoadResString(StrId::SioInB), wxColour(80, 80, 250), C::Solid);
    m_ubOut = m_chart1->AddChannel(LoadResString(StrId::UbOut), wxColour(234, 181, 78), C::Solid);
    m_ubIn = m_chart1->AddChannel(LoadResString(StrId::UbIn), wxColour(78, 181, 234), C::Solid);
    m_gndOut = m_chart1->AddChannel(LoadResString(StrId::GndOut), wxColour(181, 234, 78), C::Solid);
    m_gndIn = m_chart1->AddChannel(LoadResString(StrId::GndIn), wxColour(234, 78, 181), C::Solid);
    // The markers show in the legends only; their lines stay off.
    m_sioMax = m_chart2->AddCursor(LoadResString(StrId::SioMax), wxColour(255, 60, 60), C::Dotted);
    // Each marker starts at 1 until the scale reports a maximum.
    m_chart2->SetCursorValue(m_sioMax, 1);
    m_ubMax = m_chart1->AddCursor(LoadResString(StrId::UbMax), wxColour(130, 130, 130), C::Dotted);
    m_chart1->SetCursorValue(m_ubMax, 1);
    m_gndMax = m_chart1->AddCursor(LoadResString(StrId::GndMax), wxColour(255, 60, 60), C::Dotted);
    m_chart1->SetCursorValue(m_gndMax, 1);
}

void CUeberwachungDlg::OnInitPage()
{
    // The model is loaded before TransferDataToWindow so the fields show the document's values
    // before polling begins.
    m_model.Load(m_doc.Data().GetSupervision());
    TransferDataToWindow();
    m_poller->Start();
    m_timer.Start(100);
}

void CUeberwachungDlg::OnSetActive()
{
    m_poller->SetActive(true);
    // On the first activation OnInitPage has just filled the fields, so they are filled here only
    // on later activations.
    if (!m_firstActivation)
        TransferDataToWindow();
    m_firstActivation = false;
}

bool CUeberwachungDlg::OnKillActive()
{
    m_poller->SetActive(false);
    // The page can be left only if the entries validate and are read into the model.
    if (Validate() && TransferDataFromWindow())
        return true;
    // The page stays the active page, and so goes on polling.
    m_poller->SetActive(true);
    return false;
}

bool CUeberwachungDlg::Validate()
{
    // A rejected entry is reported in a modal loop in which timer 1 goes on:
    // while the report is open no sample is shown, so it is not reported again.
    if (m_reporting)
        return false;
    // While the base Validate shows its report, any nested call, such as one from a tick during
    // the modal loop, returns false at once.
    m_reporting = true;
    const bool valid = OnyxPage::Validate();
    m_reporting = false;
    return valid;
}

void CUeberwachungDlg::SetDefaults()
{
    // Only the fields with defaults change; what is typed elsewhere stays.
    UeberwachungModel defaults;
    // A fresh model supplies the defaults. Only seven fields are copied, so the option masks and
    // the GND offset keep what was entered.
    defaults.SetDefaults();
    m_model.keepUbIsolator = defaults.keepUbIsolator;
    m_model.sioAdOff = defaults.sioAdOff;
    m_model.adDrop = defaults.adDrop;
    m_model.adCount = defaults.adCount;
    m_model.adInc = defaults.adInc;
    m_model.adDec = defaults.adDec;
    m_model.minimumUb = defaults.minimumUb;
    // The check boxes are refreshed through their validators and the five number edits through
    // ShowNumber.
    m_sioAdOff->GetValidator()->TransferToWindow();
    m_keepUbIsolator->GetValidator()->TransferToWindow();
    for (wxTextCtrl* edit : m_defaultEdits)
        ShowNumber(edit);
}

void CUeberwachungDlg::OnSampleTimer()
{
    SupervisionSample sample;
    // While a report is open, no sample is taken from the poller.
    if (!m_reporting && m_poller->TakeSample(sample))
        ShowSample(sample);
}

void CUeberwachungDlg::ShowSample(const SupervisionSample& s)
{
    if (m_reporting)
        return;
    for (CMyDiagramCtrl* chart : {m_chart1, m_chart2}) {
        // The first sample clears the disabled state and the message of both charts.
        chart->m_disabled = false;
        chart->m_showMessage = false;
        chart->Refresh();
    }
    // Valid entries are read into the model. An invalid one leaves the model as it was, and the
    // TransferDataToWindow at the end puts the model's value back into that field.
    if (Validate())
        TransferDataFromWindow();

    // Only the parts of the update that are present change a full scale or a marker.
    const SupervisionScale::Update u = m_scale.Take(s);
    if (u.fullScale1)
        m_chart1->m_fullScale = *u.fullScale1;
    if (u.fullScale2)
        m_chart2->m_fullScale = *u.fullScale2;
    if (u.ubMax)
        m_chart1->SetCursorValue(m_ubMax, *u.ubMax);
    if (u.gndMax)
        m_chart1->SetCursorValue(m_gndMax, *u.gndMax);
    if (u.sioMax)
        m_chart2->SetCursorValue(m_sioMax, *u.sioMax);

    using V = SupervisionSample;
    for (int i = 0; i < V::Count; ++i) {
        // m_values keeps the last sample, and each static shows its value in decimal.
        m_values[i] = s.values[size_t(i)];
        m_valueTexts[i]->SetLabel(wxString::Format("%d", m_values[i]));
    }
    // Each value goes to the channel created for it in CreateCharts.
    m_chart1->AddValue(m_ubOut, s[V::UbOut]);
    m_chart1->AddValue(m_ubIn, s[V::UbIn]);
    m_chart1->AddValue(m_gndOut, s[V::GndOut]);
    m_chart1->AddValue(m_gndIn, s[V::GndIn]);
    m_chart2->AddValue(m_sioOutA, s[V::SioOutA]);
    m_chart2->AddValue(m_sioOutB, s[V::SioOutB]);
    m_chart2->AddValue(m_sioInA, s[V::SioInA]);
    m_chart2->AddValue(m_sioInB, s[V::SioInB]);
    TransferDataToWindow();
}

bool CUeberwachungDlg::ApplyModel(DatenInterface& data)
{
    // Writes the model into the project data and passes on Apply's result.
    return m_model.Apply(data);
}
